// --json: the documents of the commands that give results.
#include "cli/json.h"

#include <cstdio>
#include <cstdlib>

#include "cli/terminal_ui.h"
#include "core/device/zel_com.h"
#include "core/platform/codepage.h"
#include "core/settings/item_table.h"
#include "core/settings/settings_file_ops.h"
#include "core/settings/table_diff.h"

namespace {

// Builds the escape for one byte that could not be shown as text. The backslash is doubled so that
// a JSON reader decodes it to the four characters \xNN. For example, byte 0x81 is written as \\x81
// in the document and read back as \x81. The buffer of 8 holds those six characters and the
// terminating NUL.
std::string ByteText(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "\\\\x%02x", byte); // the JSON of the text \xNN
    return text;
}

// UTF-8 with JSON's escapes; a byte that starts no well-formed sequence
// becomes the text \xNN.
std::string Escaped(const std::string& utf8) {
    // Walks byte by byte. ASCII is handled directly, and each byte of 0x80 or above is either
    // copied with the rest of its UTF-8 sequence or replaced by ByteText.
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // JSON requires a backslash before a quote and before a backslash inside a string.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char text[8];
            std::snprintf(text, sizeof text, "\\u%04x", c);
            out += text;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // A length of 0 means no well-formed sequence starts at this byte. Any other length is
            // the size of the whole character to copy.
            const std::size_t n = platform::Utf8CharacterLength(utf8, i);
            if (n == 0) {
                out += ByteText(c);
            } else {
                out.append(utf8, i, n);
                // Skips the rest of the sequence; the loop's ++i supplies the last step. A 3-byte
                // character at i=4 leaves i at 6, and the next pass reads i=7.
                i += n - 1;
            }
        }
    }
    return out;
}

// Port names are put through the CP932 path, like other text from the device or a file.
std::string Port(const CliContext& ctx) { return JsonCp932(ctx.com.m_portName); }

// The one device text a query printed; none when it printed none.
std::string Only(const std::vector<std::string>& texts) { return texts.empty() ? std::string() : texts[0]; }

// The named item's section or key, null for a slot without a name.
std::string NameOf(int index, bool section) {
    // Returns the JSON literal null, unquoted, so an unnamed slot has no string for its section or
    // key.
    if (!settings::IsNamedItem(index)) return "null";
    const auto& n = settings::ItemNameOf(index);
    return JsonCp932(section ? n.section : n.key);
}

// For an unnamed index N this gives "index":N,"section":null,"key":null. It has no braces, so
// callers can append more members before closing the object.
std::string ItemHead(int index) {
    return "\"index\":" + std::to_string(index) + ",\"section\":" + NameOf(index, true) +
           ",\"key\":" + NameOf(index, false);
}

} // namespace

std::string JsonString(const std::string& utf8) { return "\"" + Escaped(utf8) + "\""; }

// Decodes one CP932 character at a time: a lead byte together with its trail byte, or a single
// byte. Each character is converted separately, so one bad byte costs only that character.
std::string JsonCp932(const std::string& cp932) {
    std::string out;
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        const auto c = static_cast<unsigned char>(cp932[i]);
        // A lead byte is paired with the next byte only when that byte is a valid trail byte. A
        // lead byte at the end of the text, or before a non-trail byte, is tried alone.
        std::string character(1, static_cast<char>(c));
        if (platform::IsCp932LeadByte(c) && i + 1 < cp932.size() &&
            platform::IsCp932TrailByte(static_cast<unsigned char>(cp932[i + 1])))
            character += cp932[i + 1];
        // ASCII is the same in CP932 and UTF-8, so it only needs JSON escaping.
        if (c < 0x80) {
            out += Escaped(character);
            continue;
        }
        const std::string utf8 = platform::Cp932ToUtf8(character);
        // A '?' in the converted text is taken as a failed conversion. That cannot hide a real
        // question mark, because ASCII never reaches this point.
        if (utf8.find('?') != std::string::npos || !platform::IsValidUtf8(utf8)) {
            out += ByteText(c); // the trail byte, if any, is looked at on its own next
            continue;
        }
        out += Escaped(utf8);
        // Moves past the trail byte when a two-byte character converted.
        i += character.size() - 1;
    }
    return "\"" + out + "\"";
}

std::string JsonArray(const std::vector<std::string>& values) {
    std::string out = "[";
    // Elements must already be JSON values; only a comma goes between them, none before the first.
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + values[i];
    return out + "]";
}

std::string JsonError(int exitStatus, const std::vector<std::string>& messages) {
    std::vector<std::string> texts;
    for (const auto& m : messages) texts.push_back(JsonString(m));
    // Each message is quoted as a string. The exit status stays a bare number, so a script can
    // read it directly.
    return "{\"error\":{\"exit\":" + std::to_string(exitStatus) + ",\"messages\":" + JsonArray(texts) + "}}";
}

// The names are full command names, so two-word commands are compared with their space, as in
// "settings dump".
bool HasJsonForm(const std::string& name) {
    for (const char* n :
         {"ports", "find", "version", "settings dump", "settings diff", "settings backups", "clock get", "serial get"})
        if (name == n) return true;
    return false;
}

int JsonDiff(CliContext& ctx, const Table& next, std::string& document, int& count) {
    // The device table must be read before anything can be compared. A failed read is reported as
    // usage-level trouble, the status diff gives for trouble.
    if (!ReadDeviceTable(ctx)) return kExitUsage;
    std::vector<std::string> changes;
    for (const auto& change : settings::ChangedItems(ctx.com.m_values, next)) {
        // Password items show "*" both before and after, so neither the old nor the new secret
        // appears in the document.
        const bool secret = settings::IsPasswordItem(change.index);
        changes.push_back("{" + ItemHead(change.index) +
                          ",\"before\":" + (secret ? std::string("\"*\"") : JsonCp932(change.before)) +
                          ",\"after\":" + (secret ? std::string("\"*\"") : JsonCp932(change.after)) + "}");
    }
    document = "{\"port\":" + Port(ctx) + ",\"changes\":" + JsonArray(changes) + "}";
    count = static_cast<int>(changes.size());
    // Follows diff's convention: done when nothing would change, failed (the "differs" status)
    // when any item would.
    return changes.empty() ? kExitDone : kExitFailed;
}

int RunForJson(const std::string& name, int (*run)(CliContext&), CliContext& ctx,
               const std::vector<std::string>& messages, std::string& document) {
    std::vector<std::string> texts; // CP932, from the device
    std::vector<std::string> lines; // UTF-8, ovractl's own
    // These hooks send PrintResult and PrintLine output into the two vectors instead of standard
    // output. Device text stays CP932 until it is encoded below.
    ctx.deviceResult = [&texts](const std::string& cp932) { texts.push_back(cp932); };
    ctx.resultLine = [&lines](const std::string& utf8) { lines.push_back(utf8); };

    int status = kExitFailed;
    // settings diff does not call `run`. It loads the file and compares in JsonDiff, which builds
    // the change list as JSON.
    if (name == "settings diff") {
        Table next;
        int count = 0;
        status = !RequireReadableFile(ctx, ctx.args[0]) || !settings::LoadNamedValues(ctx.args[0], next, ctx.ui)
                     ? kExitUsage
                     : JsonDiff(ctx, next, document, count);
        // Only trouble becomes an error document. A "differs" result keeps the change document
        // JsonDiff built.
        if (status == kExitUsage) document = JsonError(status, messages);
        return status;
    }
    status = run(ctx);
    // Any failed command gives the error document, with the messages collected so far.
    if (status != kExitDone) {
        document = JsonError(status, messages);
        return status;
    }

    // Splits a result line at its first tab. A line with no tab gives the whole line and an empty
    // second part.
    auto split = [](const std::string& line) {
        const std::size_t tab = line.find('\t');
        return std::make_pair(line.substr(0, tab), tab == std::string::npos ? std::string() : line.substr(tab + 1));
    };
    if (name == "ports") {
        std::vector<std::string> ports;
        for (const auto& line : lines) {
            const auto [com, path] = split(line);
            ports.push_back("{\"name\":" + JsonString(com) + ",\"path\":" + JsonString(path) + "}");
        }
        document = "{\"ports\":" + JsonArray(ports) + "}";
    } else if (name == "find") {
        // Plain find reports one port as device text. With an argument (--all), each port found is
        // one of the tool's own UTF-8 lines.
        if (ctx.args.empty()) {
            document = "{\"port\":" + JsonCp932(Only(texts)) + "}";
        } else {
            std::vector<std::string> ports;
            for (const auto& line : lines) ports.push_back(JsonString(line));
            document = "{\"ports\":" + JsonArray(ports) + "}";
        }
    } else if (name == "settings dump") {
        std::vector<std::string> items;
        for (const auto& text : texts) {
            // "[NN]=value" as the device gave the value
            const int index = std::atoi(text.substr(1, 2).c_str());
            items.push_back("{" + ItemHead(index) + ",\"value\":" + JsonCp932(text.substr(5)) + "}");
        }
        document = "{\"port\":" + Port(ctx) + ",\"items\":" + JsonArray(items) + "}";
    } else if (name == "settings backups") {
        std::vector<std::string> backups;
        for (const auto& line : lines) {
            const auto [time, file] = split(line);
            backups.push_back("{\"time\":" + JsonString(time) + ",\"name\":" + JsonString(file) + "}");
        }
        document = "{\"port\":" + Port(ctx) + ",\"backups\":" + JsonArray(backups) + "}";
    } else {
        // Of HasJsonForm's names, the ones that reach this branch are version, clock get and
        // serial get. Each gives one device text under its own key.
        const char* key = name == "version" ? "version" : name == "clock get" ? "clock" : "serial";
        document = "{\"port\":" + Port(ctx) + ",\"" + key + "\":" + JsonCp932(Only(texts)) + "}";
    }
    return status;
}
