// ovractl: the command-line front of the Ovra tool, for service engineers
// and scripts.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "cli/fleet.h"
#include "cli/json.h"
#include "cli/terminal_ui.h"
#include "core/device/zel_com.h"
#include "core/platform/clock.h"
#include "core/platform/codepage.h"
#include "core/platform/file_status.h"
#include "core/platform/program_arguments.h"
#include "core/platform/serial_line.h"
#include "core/platform/terminal.h"

namespace {

// One row of the command table. minArgs and maxArgs bound the arguments left after trailing
// options are removed, and are checked in main before `run` is called.
struct CommandSpec {
    const char* name;      // one or two words: "clock set"
    const char* arguments; // for the usage line
    int minArgs;
    int maxArgs;
    int (*run)(CliContext&);
    const char* summary;
};

// The order of this table is the order of the help text and of FindCommand's search.
const CommandSpec kCommands[] = {
    {"ports", "", 0, 0, CmdPorts, "List the COM numbers that resolve: \"COMn<TAB>path\" per line."},
    {"find", "[--all]", 0, 1, CmdFind,
     "Find the device and print the name of its port. With --all: every port\n"
     "with a device, one a line, in port order (several devices on a bench)."},
    {"version", "", 0, 0, CmdVersion, "Print the device's firmware version text (from \"Version\" on)."},
    {"settings dump", "", 0, 0, CmdSettingsDump,
     "Read the device's settings table; print the 64 values as \"[NN]=value\"."},
    {"settings read", "FILE", 1, 1, CmdSettingsRead,
     "Read the device's settings and save the 44 named items into FILE\n"
     "(an existing FILE is merged: other sections and keys are kept). A FILE\n"
     "of another user or one others can read is written only with --force."},
    {"settings write", "FILE [--values CSV]", 1, 1, CmdSettingsWrite,
     "Load FILE (defaults for missing keys) and write the whole table to the\n"
     "device. Unnamed slots (the serial number, 38, among them) keep the\n"
     "device's values. The table it replaces is backed up first (see below)."},
    {"settings diff", "FILE [--values CSV]", 1, 1, CmdSettingsDiff,
     "Print what 'settings write FILE' would change, one line per item:\n"
     "\"[NN] section/key: old → new\" (passwords as \"*\"). Exit 0 when\n"
     "nothing would change, 1 when something would, 2 on trouble (as diff)."},
    {"settings backups", "", 0, 0, CmdSettingsBackups,
     "List the backups of the connected device, newest first:\n"
     "\"YYYY-mm-dd HH:MM:SS<TAB>file name\" per line."},
    {"settings restore", "[BACKUP]", 0, 1, CmdSettingsRestore,
     "Write the device's newest backup (or BACKUP: a name from 'settings\n"
     "backups', in the backup folder only, or a path with a folder: a file\n"
     "of your own that no one else may write, holding the device's\n"
     "settings) back to the device, all 64 slots (asks for confirmation). A backup of another device (another serial number)\n"
     "restores its named items only and keeps this device's unnamed slots;\n"
     "slots the file has no line for keep the device's values. The table it\n"
     "replaces is backed up first, so a restore can be undone."},
    {"clock set", "", 0, 0, CmdClockSet, "Set the device clock from this PC's local time."},
    {"clock get", "", 0, 0, CmdClockGet, "Print the device clock as the device gives it."},
    {"erase", "", 0, 0, CmdErase, "Erase the device's settings (asks for confirmation)."},
    {"format", "", 0, 0, CmdFormat, "Erase all fax data on the device (asks for confirmation)."},
    {"serial get", "", 0, 0, CmdSerialGet, "Print the product serial number (item 38)."},
    {"serial set", "TEXT", 1, 1, CmdSerialSet, "Write TEXT as the product serial number and commit it."},
    {"testmail", "[--timeout SECONDS]", 0, 2, CmdTestMail,
     "Have the device send a test mail (asks for confirmation); print its\n"
     "lines as they come. Exit 0 only when the result number is 0. Gives up\n"
     "after SECONDS (default 300; 0: wait until the device is idle again or\n"
     "Ctrl-C)."},
    {"firmware", "FILE", 1, 1, CmdFirmware,
     "Replace the firmware with the S-record FILE (asks for confirmation),\n"
     "then wait for the restart and clear the receive history. The whole file\n"
     "is checked first: every line a record the device takes (S0, S1-S3,\n"
     "S5/S6, S9) with its byte count and checksum right, S0 first, an S5/S6\n"
     "count equal to the data records; the first bad line is named. Lines\n"
     "after the S9 record are not sent (their number is told). Exit 0 only\n"
     "when the device came back and cleared its history. Ctrl-C stops the\n"
     "transfer."},
    {"syslog", "[FILE]", 0, 1, CmdSyslog,
     "Save the device's system log (scrambled) into FILE, by default\n"
     "Ovra_syslog_YYYYmmdd_HHMMSS.bin here. Prints \"N bytes in FILE\".\n"
     "Exit 1 (the file kept) when bytes after a zero byte in a line were left\n"
     "out, the log did not end within 10 minutes, or the device went away.\n"
     "An existing FILE is replaced only with --force."},
    {"rescue", "[FILE]", 0, 1, CmdRescue,
     "Save the most recently received fax as a TIFF file, by default the\n"
     "name the device's history gives, here. Prints \"N bytes in FILE\".\n"
     "Exit 1 when fewer or more bytes came than announced (the file kept,\n"
     "maybe damaged), or when the length line is not a whole number (no file).\n"
     "An existing FILE is replaced only with --force."},
    {"decode", "FILE", 1, 1, CmdDecode,
     "Decode a saved system log; the text goes next to it with the ending\n"
     ".txt. Prints the text file's path. Needs no device. An existing text\n"
     "file is replaced only with --force."},
    {"console", "", 0, 0, CmdConsole,
     "Send each line of standard input to the device and print the device's\n"
     "lines with a \"HH:MM:SS \" stamp. Ends at the end of the input (after the\n"
     "device has been quiet for a second) or on Ctrl-C, SIGTERM or SIGHUP."},
};

void PrintHelp(std::FILE* to) {
    std::fputs(
        "Usage: ovractl [--port NAME]... [--all] [--yes] [--verbose] [--force] [--no-verify]\n"
        "               [--json] COMMAND [ARGUMENTS]\n"
        "\n"
        "Configures and maintains an Ovra device on a USB serial port.\n"
        "\n"
        "Options:\n"
        "  --port NAME   probe only this port (COMn or a device path) instead of\n"
        "                COM1..COM99; given more than once, those devices at once\n"
        "  --all         every device 'find --all' sees, at once (see Several devices)\n"
        "  --values CSV  settings write and diff: each device's own values from CSV\n"
        "                (see Several devices)\n"
        "  --yes         answer every confirmation question with OK / Yes\n"
        "  --verbose     also print progress texts on stderr (passwords left out)\n"
        "  --force       let syslog, rescue and decode replace an existing file,\n"
        "                and settings read write into a file others can read\n"
        "  --no-verify   leave out the checks of what is written (see Checks)\n"
        "  --json        print one JSON document on stdout instead of result lines\n"
        "                (ports, find, version, settings dump, diff and backups,\n"
        "                clock get, serial get, and the summary of several devices;\n"
        "                keys in ovractl(1))\n"
        "  --help        show this help\n"
        "\n"
        "Commands:\n",
        to);
    // Each command is printed as an indented heading line, then its summary with every
    // newline-separated line indented six spaces.
    for (const auto& c : kCommands) {
        std::string head = std::string("  ") + c.name + (*c.arguments ? " " : "") + c.arguments;
        std::fprintf(to, "%s\n", head.c_str());
        std::string summary = c.summary;
        std::size_t start = 0;
        // Using <= keeps the last line, which has no newline after it. The loop ends when start
        // passes the end: for "a\nb", start goes 0, 2, 4.
        while (start <= summary.size()) {
            std::size_t end = summary.find('\n', start);
            if (end == std::string::npos) end = summary.size();
            std::fprintf(to, "      %s\n", summary.substr(start, end - start).c_str());
            start = end + 1;
        }
    }
    std::fputs(
        "\n"
        "Confirmations: without --yes they are asked on the terminal (y/N); with\n"
        "no terminal on standard input they are answered Cancel.\n"
        "\n"
        "Output: stdout carries results only (UTF-8). Messages go to stderr, one\n"
        "per line, in the device tool's own (Japanese) wording. Control characters\n"
        "in text from the device or a file, and in paths and arguments repeated in\n"
        "messages, are shown as \\xNN.\n"
        "\n"
        "Signals: Ctrl-C, SIGTERM and SIGHUP stop a command at its next wait\n"
        "(within a second); the port is restored and released, no unfinished\n"
        "file is kept, and ovractl ends killed by the signal. A second one ends\n"
        "it at once, the port restored all the same.\n"
        "\n"
        "Files: output files are written completely beside their target and then\n"
        "put in its place; new ones are readable by their owner only. An existing\n"
        "output file is replaced only with --force (settings read merges into\n"
        "its FILE instead); one that appears while the output is written is\n"
        "never replaced. A symbolic link is followed only when every link on the\n"
        "way and the file are the user's. A save ended by Ctrl-C, SIGTERM or\n"
        "SIGHUP leaves no temporary file. Input files must be regular files\n"
        "(settings files up to 1 MiB, firmware files up to 64 MiB).\n"
        "\n"
        "Backups: every bulk write (settings write, settings restore, and in the\n"
        "desktop program the apply and the console's file transfer) first saves\n"
        "the device's table in ${XDG_STATE_HOME:-~/.local/state}/ZEL/backups/ as\n"
        "SERIAL_YYYYmmdd-HHMMSS.txt (a settings file plus the unnamed slots; in\n"
        "SERIAL blanks, bytes beyond ASCII and /\\:*?\"<>|%~ are written %XX); the\n"
        "newest 50 of each device are kept (and always the one just made and\n"
        "those of the last hour). The folder is the user's alone: a link or\n"
        "another user's folder there (or as the state folder above ZEL) is\n"
        "refused, no folder is made inside another user's, and backups of other\n"
        "users are neither listed nor restored. When it cannot be saved,\n"
        "nothing is written.\n"
        "\n"
        "Checks: the line to the device has no checksums, so a byte lost or doubled\n"
        "on it still looks like a good value. Before every bulk write (settings\n"
        "write, settings restore) the device's table, whose unnamed slots the write\n"
        "sends back, is read until two reads agree (a third read settles one\n"
        "disagreement); when they do not, nothing is written. After the write and\n"
        "the device's restart the table is read back and compared slot by slot:\n"
        "every slot the device holds otherwise is named, as\n"
        "  [15] その他の設定/着信ベル回数: sent 5, device holds 2\n"
        "(passwords as \"*\"), and the command fails (exit 1). The device may then\n"
        "hold part of the new table: the backup taken before the write holds the\n"
        "old one, and 'settings restore' writes it back. 'serial set' reads slot 38\n"
        "back; 'clock set' reads the clock back and wants it within 2 seconds of\n"
        "this PC's. 'settings dump', 'read', 'diff' and 'backups' take the table\n"
        "only when two reads agree as well. Cost: a table read is some 750 bytes,\n"
        "about 65 ms on the line at 115200 baud; a checked write reads three times\n"
        "(two before, one after), about 0.2 s beside the device's restart.\n"
        "--no-verify leaves the checks out: the table is read once and not read\n"
        "back.\n"
        "\n"
        "Several devices: with --all (or --port given more than once) version,\n"
        "settings dump, read, diff, write and restore, clock set and get, serial get\n"
        "and firmware work on every device at once, one worker per port, each with\n"
        "its own backup and checks. Each line of a device starts with its port and\n"
        "serial number (\"COM3 A0012: \"); at the end one line per device on stdout:\n"
        "\"PORT<TAB>SERIAL<TAB>RESULT[<TAB>COUNT]\", RESULT one of done, written,\n"
        "same, differs, failed, stopped, not found, COUNT the items changed or\n"
        "differing. settings read FILE saves each device into FILE_SERIAL (before\n"
        "the ending). settings restore and firmware ask once for all; firmware sends\n"
        "one file, checked once, and refuses to start when it changed meanwhile or\n"
        "the devices are not all of one kind (their identification before\n"
        "\"Version\").\n"
        "Exit status: 0 when every device succeeded, 1 when any failed, 2 on\n"
        "trouble before any device was written (settings diff: 0 none differs, 1\n"
        "some differ, 2 any failed).\n"
        "  ovractl --all settings write ZelData.txt --values devices.csv\n"
        "--values CSV: FILE gives the common settings, each row of CSV one device's\n"
        "own: a column 'serial' (or 'port') names the device, the others are\n"
        "'section/key' as in a settings file (その他の設定/FAX-ID); an empty cell is\n"
        "an empty value. CSV as spreadsheets save it: CP932 or UTF-8 (with or\n"
        "without BOM), quoted fields, CR LF or LF. Every row is checked before any\n"
        "device is written: an unknown column, a value too long or not storable,\n"
        "a serial number twice, a device without a row or a row without a device\n"
        "is named by row and column, and nothing is written. Without --port the\n"
        "devices are every device on the bench.\n"
        "\n"
        "Ports: COMn is a link in $XDG_CONFIG_HOME/ZEL/ports/ (~/.config/ZEL/ports/);\n"
        "numbers left free go to /dev/ttyACM*, then /dev/ttyUSB*, in name order.\n"
        "Only terminal devices are opened; a port held by another program (its\n"
        "lock, or a LCK.. file in /var/lock with a live process) is left alone.\n"
        "\n"
        "Exit status: 0 done, 1 failed or cancelled (results that could not all\n"
        "be written to standard output too), 2 bad usage (settings diff: 0 no\n"
        "change, 1 changes, 2 trouble).\n",
        to);
}

// A word of the command line as ovractl repeats it: its control
// characters (and bytes that are not UTF-8) shown as \xNN.
std::string Shown(const std::string& word) { return TerminalUi::VisibleControls(word, false); }

// Why a result did not reach standard output (0 while every one did).
int g_outputError = 0;

void NoteOutputError(int error) {
    // Only the first error is kept. An errno of 0 is recorded as EIO, so a failure can never look
    // like success.
    if (!g_outputError) g_outputError = error ? error : EIO;
}

// Results that did not all reach standard output (a full disk, a pipe
// closed early) are a failure, however the command went: a script must not
// take a cut-off dump for the table. Checked once, after the command, with
// the last flush and the close, where a file system may tell a late error.
bool StandardOutputComplete() {
    // ferror also catches an error left on the stream by an earlier write whose result was not
    // checked.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) NoteOutputError(errno);
    // Closing can report an error the file system gave late. Standard output is then closed, so
    // nothing may be printed on it after this call.
    if (std::fclose(stdout) != 0) NoteOutputError(errno);
    if (!g_outputError) return true;
    std::fprintf(stderr, "ovractl: the results could not be written to standard output: %s\n",
                 std::strerror(g_outputError));
    return false;
}

// Tells what is wrong with the command line; gives the exit status for it.
int Usage(const std::string& problem) {
    // Always returns kExitUsage, so callers can write `return Usage(...)`.
    std::fprintf(stderr, "ovractl: %s\nTry 'ovractl --help'.\n", problem.c_str());
    return kExitUsage;
}

} // namespace

// With a collector set (as in --json), device text is passed on as raw CP932 and encoded later.
// Otherwise it is converted to UTF-8 for the line.
void PrintResult(CliContext& ctx, const std::string& cp932) {
    if (ctx.deviceResult) return ctx.deviceResult(cp932);
    PrintLine(ctx, platform::Cp932ToUtf8(cp932));
}

void PrintLine(CliContext& ctx, const std::string& utf8) {
    // Control characters are made visible on both paths, so the collector and the terminal see the
    // same text.
    if (ctx.resultLine) return ctx.resultLine(TerminalUi::VisibleControls(utf8, false));
    // Flushing after each line records a write failure as soon as it happens, and lets results
    // appear while a long command is still running.
    if (std::fprintf(ctx.out, "%s\n", TerminalUi::VisibleControls(utf8, false).c_str()) < 0 ||
        std::fflush(ctx.out) != 0)
        NoteOutputError(errno);
}

// Finding a device is left to the link, which probes the set port or every port.
bool Discover(CliContext& ctx) { return ctx.com.Connect(); }

bool ArgumentToCp932(CliContext& ctx, const std::string& utf8, std::string& cp932) {
    // Checks storability first, so conversion never quietly loses characters. A rejected argument
    // gets a message and false, and `cp932` is left unchanged.
    if (!platform::IsStorableText(utf8)) {
        ctx.ui.Note("ovractl: \"" + Shown(utf8) + "\" has characters the device cannot store (CP932)");
        return false;
    }
    cp932 = platform::Utf8ToCp932(utf8);
    return true;
}

bool RequireReadableFile(CliContext& ctx, const std::string& path) {
    const platform::FileStatus file = platform::LookAtFile(path);
    // Missing and unreadable files are caught first, using the platform's reason for the message.
    if (!file.Exists() || !file.readable) {
        ctx.ui.Note("ovractl: " + Shown(path) + ": " + platform::EnglishReason(file.reason));
        return false;
    }
    // A folder is named as such before the general regular-file check, for a clearer message.
    if (file.kind == platform::FileStatus::Kind::Folder) {
        ctx.ui.Note("ovractl: " + Shown(path) + ": is a folder");
        return false;
    }
    // A device or a pipe would never end (or never begin).
    if (!file.IsRegular()) {
        ctx.ui.Note("ovractl: " + Shown(path) + ": not a regular file");
        return false;
    }
    return true;
}

namespace {

// `port` holds the last --port given and is the one used for a single device. `ports` keeps all of
// them, in order, for the several-device run.
struct Options {
    std::string port;
    std::vector<std::string> ports; // every --port given
    bool all = false;
    bool json = false;
    std::string values;
    bool yes = false;
    bool verbose = false;
    bool force = false;
    bool noVerify = false;
    bool help = false;
};

// The switches before the command: the long name, the short one (or none).
const struct {
    const char* name;
    const char* shortName;
    bool Options::*field;
} kSwitches[] = {
    {"--help", "-h", &Options::help},
    {"--yes", "-y", &Options::yes},
    {"--verbose", "-v", &Options::verbose},
    {"--force", "-f", &Options::force},
    {"--no-verify", nullptr, &Options::noVerify},
    {"--all", nullptr, &Options::all},
    {"--json", nullptr, &Options::json},
};

// An option with a value, "NAME VALUE" or "NAME=VALUE": true when words[at]
// is `name`; `value` is then its value (empty when none follows) and `at`
// the index of its last word.
bool TakeValue(const std::vector<std::string>& words, std::size_t& at, const std::string& name, std::string& value) {
    // For {"--port", "COM3"} at 0 this gives "COM3" and leaves `at` at 1. For "--port=COM3" it
    // gives "COM3" and leaves `at` unchanged. An empty value is left for the caller to reject.
    const std::string& w = words[at];
    if (w == name) {
        value = at + 1 < words.size() ? words[++at] : std::string();
        return true;
    }
    // rfind with position 0 matches only at the start, so this is a prefix test for "NAME=".
    if (w.rfind(name + "=", 0) != 0) return false;
    value = w.substr(name.size() + 1);
    return true;
}

// Parses the options before the command; `next` is then the index of the
// command's first word. False (with the message shown) on bad usage.
bool ParseOptions(const std::vector<std::string>& words, Options& options, std::size_t& next) {
    // The scan stops at the first word that is not an option. That word is the command, and `next`
    // points at it.
    for (next = 0; next < words.size(); ++next) {
        const std::string& w = words[next];
        bool isSwitch = false;
        // A word may match by its long or its short name. Repeating a switch only sets the flag
        // again.
        for (const auto& s : kSwitches)
            if (w == s.name || (s.shortName && w == s.shortName)) {
                options.*s.field = true;
                isSwitch = true;
            }
        if (isSwitch) continue;
        if (TakeValue(words, next, "--port", options.port)) {
            if (options.port.empty()) {
                Usage("--port needs a port name");
                return false;
            }
            // Each --port is kept, so a second one makes the run several devices.
            options.ports.push_back(options.port);
        } else if (TakeValue(words, next, "--values", options.values)) {
            if (options.values.empty()) {
                Usage("--values needs a file");
                return false;
            }
        } else if (w == "--") {
            // "--" ends the options; the command is the word after it, even if that word starts
            // with '-'.
            ++next;
            return true;
        } else if (w.size() > 1 && w[0] == '-') {
            Usage("unknown option " + Shown(w));
            return false;
        } else {
            return true;
        }
    }
    // Reached when every word was an option: `next` equals the word count, and main reports that
    // no command was given.
    return true;
}

// "clock set" as {"clock", "set"}; a one-word name has an empty second word.
std::pair<std::string, std::string> NameWords(const CommandSpec& c) {
    // Splits at the first space. For "clock set" this gives {"clock", "set"}.
    const std::string name = c.name;
    const std::size_t space = name.find(' ');
    if (space == std::string::npos) return {name, {}};
    return {name.substr(0, space), name.substr(space + 1)};
}

// The command named by words[at] (and words[at + 1] for the two-word ones);
// `used` tells how many words its name took.
const CommandSpec* FindCommand(const std::vector<std::string>& words, std::size_t at, std::size_t& used) {
    for (const auto& c : kCommands) {
        const auto [first, second] = NameWords(c);
        // A two-word command whose second word does not match lets the search go on, so "settings
        // dump" is found even though "settings read" shares its first word.
        if (words[at] != first) continue;
        if (second.empty()) {
            used = 1;
            return &c;
        }
        if (at + 1 < words.size() && words[at + 1] == second) {
            used = 2;
            return &c;
        }
    }
    return nullptr;
}

// Moves --all, --json and --values from the command's words into `options`
// (find's --all stays its argument). False after telling bad usage.
bool TakeTrailingOptions(std::vector<std::string>& args, Options& options, bool isFind) {
    // The words are rebuilt in `kept`, and `args` is replaced only after a full pass.
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& w = args[i];
        if (w == "--") {
            // Everything after "--" is kept as it stands, so an argument spelled like an option (a
            // file named --json) can still be passed. The cast gives the iterator arithmetic a
            // signed offset.
            kept.insert(kept.end(), args.begin() + static_cast<long>(i + 1), args.end());
            break;
        }
        // find's --all is its own argument (every port with a device), not the several-device
        // mode.
        if (w == "--all" && !isFind) {
            options.all = true;
        } else if (w == "--json") {
            options.json = true;
        } else if (TakeValue(args, i, "--values", options.values)) {
            if (options.values.empty()) {
                Usage("--values needs a file");
                return false;
            }
        } else {
            kept.push_back(w);
        }
    }
    args = std::move(kept);
    return true;
}

// When the word is the first word of a two-word command, as in "settings" alone or "settings
// bogus", the message asks for a subcommand instead of calling the word unknown.
int UnknownCommand(const std::string& word) {
    for (const auto& c : kCommands) {
        const auto [first, second] = NameWords(c);
        if (!second.empty() && word == first) return Usage("'" + Shown(word) + "' needs one of its subcommands");
    }
    return Usage("unknown command '" + Shown(word) + "'");
}

// --all, a second --port or --values: the command on several devices at once.
bool SeveralDevices(const Options& options) {
    // --values alone also means several devices; RunOnSeveralDevices then takes every device on
    // the bench.
    return options.all || options.ports.size() > 1 || !options.values.empty();
}

int RunOnSeveralDevices(const Options& options, const CommandSpec& command, const std::vector<std::string>& args) {
    const std::string name = command.name;
    // Checked before any device is touched, so a wrong combination ends with a usage status.
    if (!TakesSeveralDevices(name))
        return Usage(name + " works on one device: --all, --values and a second --port do not go with it");
    if (options.all && !options.ports.empty()) return Usage("--all and --port do not go together");
    FleetOptions fleet;
    // With no --port at all (as with --values alone) every discovered device is used.
    fleet.all = options.all || options.ports.empty(); // --values alone: every device on the bench
    fleet.ports = options.ports;
    fleet.yes = options.yes;
    fleet.verbose = options.verbose;
    fleet.force = options.force;
    fleet.noVerify = options.noVerify;
    fleet.json = options.json;
    fleet.valuesPath = options.values;
    // Ctrl-C, SIGTERM and SIGHUP stop every worker at its next wait.
    platform::CatchInterrupt();
    int status = RunOnDevices(name, command.run, args, fleet);
    if (platform::InterruptRequested())
        std::fprintf(stderr, "ovractl: stopped (%s); the ports are released, no unfinished file is kept\n",
                     platform::InterruptName());
    // Same rule as a single device: results cut off on standard output make the run fail, and
    // settings diff reports that as trouble, 2.
    if (!StandardOutputComplete()) status = command.run == CmdSettingsDiff ? 2 : kExitFailed;
    // Every stream is flushed first, so nothing buffered is lost if EndAsInterrupted ends the
    // process by the signal.
    std::fflush(nullptr);
    platform::EndAsInterrupted();
    // When the process was not ended by the signal, a stop is still reported as a failure.
    return platform::InterruptRequested() ? kExitFailed : status;
}

} // namespace

int main(int argc, char** argv) {
    // Returns before anything else is opened, so the program never writes through a missing
    // standard stream.
    if (!platform::OpenMissingStandardStreams()) return kExitFailed;
    platform::PrepareConsoleProgram();
    const std::vector<std::string> words = platform::ProgramArguments(argc, argv);
    Options options;
    std::size_t at = 0;
    // ParseOptions has already shown the message, so only the status is returned here.
    if (!ParseOptions(words, options, at)) return kExitUsage;
    if (options.help) {
        PrintHelp(stdout);
        // Help is checked before the command, so --help with any command prints help. A help text
        // that could not all be written still fails.
        return StandardOutputComplete() ? kExitDone : kExitFailed;
    }
    if (at >= words.size()) return Usage("no command given");

    std::size_t used = 0;
    const CommandSpec* command = FindCommand(words, at, used);
    // `used` tells how many words the command name took, so the arguments start right after it.
    if (!command) return UnknownCommand(words[at]);
    std::vector<std::string> args(words.begin() + static_cast<long>(at + used), words.end());
    // --all, --json and --values may follow the command too ("settings write
    // FILE --values DEVICES.csv"); find keeps its own --all.
    const std::string name = command->name;
    if (!TakeTrailingOptions(args, options, name == "find")) return kExitUsage;
    // A global --all with find becomes find's own argument, unless it is already the first one.
    // "ovractl --all find" gives args {"--all"}.
    if (name == "find" && options.all && (args.empty() || args[0] != "--all")) args.insert(args.begin(), "--all");
    // Checked after trailing options are removed. "settings write F --values C" leaves {"F"},
    // which fits 1..1.
    if (static_cast<int>(args.size()) < command->minArgs || static_cast<int>(args.size()) > command->maxArgs) {
        std::fprintf(stderr, "Usage: ovractl [OPTIONS] %s%s%s\n", command->name, *command->arguments ? " " : "",
                     command->arguments);
        return kExitUsage;
    }

    // --json is refused for commands without a document of their own, except on several devices,
    // where the summary is the document.
    if (options.json && !HasJsonForm(name) && !SeveralDevices(options))
        return Usage(
            "--json goes with ports, find, version, settings dump, diff and backups, clock get, serial get "
            "and several devices");
    // find stays in this single-device path even with several ports. Its --all is handled by the
    // command itself.
    if (SeveralDevices(options) && name != "find") return RunOnSeveralDevices(options, *command, args);

    // Ctrl-C, SIGTERM and SIGHUP stop the command at its next wait; it then
    // unwinds like any failure, so the port is restored and released and no
    // unfinished file is left.
    platform::CatchInterrupt();
    int status = kExitFailed;
    {
        // The block ends before StandardOutputComplete, so the link and the terminal services are
        // destroyed first, and the port is restored and released before the exit status is
        // settled.
        TerminalUi ui(options.yes, options.verbose);
        ui.AllowReplace(options.force);
        CZelCom com;
        com.SetPortOpener(platform::SystemPorts());
        static_cast<CCom&>(com).SetClock(platform::SystemClock()); // CZelCom::SetClock is the device clock
        com.SetUserInterface(ui);
        // Only the last --port is used here. Without one, the link probes every port.
        if (!options.port.empty()) com.SetOnlyPort(options.port);
        com.m_bVerifyWrites = !options.noVerify;

        // args is moved into the context; from here the command reads its arguments from ctx.args.
        CliContext ctx{com, ui, std::move(args)};
        // An exception (memory gone) unwinds to here, so that the port is
        // restored and released on the way like after any failure.
        try {
            if (options.json) {
                // The messages go to the error stream as ever, and into the
                // document when the command fails.
                std::vector<std::string> messages;
                // Messages still go to the error stream as they come. They are also kept for the
                // error document if the command fails.
                ui.SendLinesTo([&messages](const std::string& utf8) {
                    std::fprintf(stderr, "%s\n", utf8.c_str());
                    std::fflush(stderr);
                    messages.push_back(utf8);
                });
                std::string document;
                status = RunForJson(name, command->run, ctx, messages, document);
                // The hook refers to `messages`, which goes out of scope at the end of this
                // branch, so it is removed first.
                ui.SendLinesTo(nullptr);
                // The document is printed whatever the status, because a failed command has an
                // error document too.
                if (std::fprintf(stdout, "%s\n", document.c_str()) < 0) NoteOutputError(errno);
            } else {
                status = command->run(ctx);
            }
        } catch (const std::exception& e) {
            // By the time the catch runs, `messages` is gone, so the hook is removed before this
            // Note is sent through it.
            ui.SendLinesTo(nullptr);
            ui.Note(std::string("ovractl: stopped by an internal error: ") + e.what());
            status = kExitFailed;
        }
        // The note goes through the terminal services while they still exist, before the port is
        // released at the end of the block.
        if (platform::InterruptRequested())
            ui.Note(std::string("ovractl: stopped (") + platform::InterruptName() +
                    "); the port is released, no unfinished file is kept");
    }
    // 'settings diff' answers like diff: trouble is 2.
    if (!StandardOutputComplete()) status = command->run == CmdSettingsDiff ? 2 : kExitFailed;
    // Flushed before EndAsInterrupted for the same reason as on several devices: that call may end
    // the process by the signal.
    std::fflush(nullptr);
    platform::EndAsInterrupted();
    // A stop ends with failure even when the command's own status was done.
    return platform::InterruptRequested() ? kExitFailed : status;
}
