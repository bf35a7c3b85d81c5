#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class CZelCom;
class TerminalUi;

enum ExitCode { kExitDone = 0, kExitFailed = 1, kExitUsage = 2 };

// What a command works with: the device link, the terminal and its own
// arguments (the words after the command's name).
struct CliContext {
    CZelCom& com;
    TerminalUi& ui;
    std::vector<std::string> args;
    std::FILE* out = stdout;
    // Where result lines go instead of `out` (one device of several: its
    // lines are prefixed and written whole).
    std::function<void(const std::string& utf8)> resultLine{};
    // Where the device's own texts among them go, as CP932 bytes (--json).
    std::function<void(const std::string& cp932)> deviceResult{};
};

// One line of results on stdout; `cp932` is converted to UTF-8. Control
// characters in it are shown as "\xNN" (TerminalUi::VisibleControls).
void PrintResult(CliContext& ctx, const std::string& cp932);
// The same for a UTF-8 text (a path, a port's device file).
void PrintLine(CliContext& ctx, const std::string& utf8);
// Discovery (or the --port probe); false after its message was shown.
bool Discover(CliContext& ctx);
// Discovery, then the device's table into its copy, taken only when two
// reads agree (one read with --no-verify); false after its message.
bool ReadDeviceTable(CliContext& ctx);
// A UTF-8 argument as the CP932 bytes the device takes; false (with a
// message) when it has characters CP932 cannot hold.
bool ArgumentToCp932(CliContext& ctx, const std::string& utf8, std::string& cp932);

// True for a regular file that exists and can be read; otherwise says why.
bool RequireReadableFile(CliContext& ctx, const std::string& path);

// commands_device.cpp
int CmdPorts(CliContext& ctx);
int CmdFind(CliContext& ctx);
int CmdVersion(CliContext& ctx);
int CmdClockSet(CliContext& ctx);
int CmdClockGet(CliContext& ctx);
int CmdErase(CliContext& ctx);
int CmdFormat(CliContext& ctx);
int CmdSerialGet(CliContext& ctx);
int CmdSerialSet(CliContext& ctx);

// commands_settings.cpp
int CmdSettingsDump(CliContext& ctx);
int CmdSettingsRead(CliContext& ctx);
int CmdSettingsWrite(CliContext& ctx);
int CmdSettingsDiff(CliContext& ctx);
int CmdSettingsBackups(CliContext& ctx);
int CmdSettingsRestore(CliContext& ctx);

// commands_firmware.cpp
int CmdFirmware(CliContext& ctx);

// commands_log.cpp
int CmdSyslog(CliContext& ctx);
int CmdRescue(CliContext& ctx);
int CmdDecode(CliContext& ctx);

// commands_testmail.cpp
int CmdTestMail(CliContext& ctx);

// commands_console.cpp
int CmdConsole(CliContext& ctx);
