#pragma once
#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/device/item_index.h"

// --json: one JSON document on standard output (UTF-8) in place of the
// result lines. Keys and an example of each document are in ovractl(1).

// A JSON string of UTF-8 text; a byte that is not part of UTF-8 (a path may
// hold any) is written as the text "\xNN".
std::string JsonString(const std::string& utf8);
// A JSON string of device or file text (CP932): converted to UTF-8, each
// byte that does not convert written as the text "\xNN".
std::string JsonCp932(const std::string& cp932);
// "[a,b]" of ready JSON values.
std::string JsonArray(const std::vector<std::string>& values);

// The commands that have a JSON document of their own.
bool HasJsonForm(const std::string& commandName);

// Runs the command and gives its document: the result, or for a failure
// {"error":{"exit":N,"messages":[...]}} with the messages the caller
// collected meanwhile (they also go to the error stream as usual). Returns
// the command's exit status.
int RunForJson(const std::string& commandName, int (*run)(CliContext&), CliContext& ctx,
               const std::vector<std::string>& messages, std::string& document);
// The error document.
std::string JsonError(int exitStatus, const std::vector<std::string>& messages);

// "settings diff": what writing `next` would change on the connected device,
// as {"port":...,"changes":[...]}, and how many; the exit status as diff gives it.
int JsonDiff(CliContext& ctx, const Table& next, std::string& document, int& count);
