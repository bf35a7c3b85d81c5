// ovra-sim: a simulated Ovra device on a pseudo-terminal.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/platform/codepage.h"
#include "core/platform/terminal.h"
#include "sim/sim_device.h"
#include "sim/sim_pty.h"

namespace {

// What the command line sets.
struct SimOptions {
    // Handed to SimDevice as it stands once parsing ends.
    SimConfig config;
    // Zero means no COM link. SetCom only stores 1 to 99.
    int com = 0;
    // Links in command-line order; the COM link is put in front of them later.
    std::vector<std::string> links;
    bool printPath = false;
};

// Takes an option's value; false (after saying why) when it is refused.
using Apply = bool (*)(SimOptions& options, const std::string& option, const std::string& value);

// One row drives both parsing (through FindOption and apply) and the usage text, so an option
// needs only a row in kOptions.
struct OptionSpec {
    const char* section; // starts a group of the usage text, or nullptr
    const char* name;
    const char* value; // the value's name in the usage text; nullptr for a switch
    const char* help;  // a "\n" goes on in the help column of the next line
    Apply apply;
};

// Accepts only a whole non-negative decimal string: "12" passes, while "12x", "" and "-1" fail.
// errno is cleared first so that only this strtol's ERANGE counts.
bool ParseNumber(const char* text, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= 0;
}

bool Number(const std::string& option, const std::string& text, long& value) {
    if (ParseNumber(text.c_str(), value)) return true;
    std::cerr << "ovra-sim: " << option << ": not a number: " << text << "\n";
    return false;
}

// Field is a pointer to a SimConfig member, as in SetNumber<&SimConfig::restartMs>. The long is
// converted to that member's own type.
template <auto Field>
bool SetNumber(SimOptions& options, const std::string& option, const std::string& value) {
    long n = 0;
    if (!Number(option, value, n)) return false;
    auto& field = options.config.*Field;
    field = static_cast<std::remove_reference_t<decltype(field)>>(n);
    return true;
}

template <auto Field>
bool SetText(SimOptions& options, const std::string&, const std::string& value) {
    options.config.*Field = value;
    return true;
}

// Switch rows have no value name, so main passes an empty value here and it is ignored.
template <auto Field>
bool SetSwitch(SimOptions& options, const std::string&, const std::string&) {
    options.config.*Field = true;
    return true;
}

// Out-of-range input such as 0 or 100 is refused. A non-number prints Number's message and this
// one.
bool SetCom(SimOptions& options, const std::string& option, const std::string& value) {
    long n = 0;
    if (Number(option, value, n) && n >= 1 && n <= 99) {
        options.com = static_cast<int>(n);
        return true;
    }
    std::cerr << "ovra-sim: --com takes a number from 1 to 99\n";
    return false;
}

// Each use appends, so the option may be repeated.
bool AddLink(SimOptions& options, const std::string&, const std::string& value) {
    options.links.push_back(value);
    return true;
}

bool SetPrintPath(SimOptions& options, const std::string&, const std::string&) {
    options.printPath = true;
    return true;
}

// "forever" holds the line until the device is switched off.
bool SetHoldAfterPrompt(SimOptions& options, const std::string& option, const std::string& value) {
    // The exact word "forever" becomes kSimForever; anything else must be a plain number of
    // milliseconds.
    if (value == "forever") {
        options.config.holdAfterPromptMs = kSimForever;
        return true;
    }
    return SetNumber<&SimConfig::holdAfterPromptMs>(options, option, value);
}

// Kind picks drop or double. Each accepted fault is appended, so several may apply.
template <SimByteFault::Kind Kind>
bool AddByteFault(SimOptions& options, const std::string& option, const std::string& value) {
    const auto fault = SimParseByteFault(Kind, value);
    if (!fault) {
        std::cerr << "ovra-sim: " << option << " takes REPLY:POS or REPLY#N:POS (rdsetup#2:300): " << value << "\n";
        return false;
    }
    options.config.byteFaults.push_back(*fault);
    return true;
}

bool SetIdentity(SimOptions& options, const std::string&, const std::string& value) {
    // Stored converted from the command line's UTF-8 to CP932 bytes.
    options.config.identity = platform::Utf8ToCp932(value);
    return true;
}

// Row order is the usage order. A row with a section starts a new group heading.
const OptionSpec kOptions[] = {
    {"Where the PC finds it:", "--com", "N", "link COMN in the port folder ($XDG_CONFIG_HOME/ZEL/ports/)", SetCom},
    {nullptr, "--link", "PATH", "link PATH to the pseudo-terminal (may be repeated)", AddLink},
    {nullptr, "--print-path", nullptr, "print the pseudo-terminal's path on stdout when ready", SetPrintPath},
    {"Device:", "--state", "FILE", "load the settings table from FILE and save it there",
     SetText<&SimConfig::statePath>},
    {nullptr, "--record", "FILE",
     "append every line the device receives to FILE\n(the line without its CR, then LF; the download mark as @)",
     SetText<&SimConfig::recordPath>},
    {nullptr, "--fax", "FILE", "the image \"fileread\" sends (default: the bundled fax.tiff)",
     SetText<&SimConfig::faxPath>},
    {nullptr, "--identity", "TEXT", "the answer to \"?\"", SetIdentity},
    {nullptr, "--restart-ms", "MS", "restart time after a settings write or firmware update (1000)",
     SetNumber<&SimConfig::restartMs>},
    {nullptr, "--line-gap", "MS", "pause between progress lines (250)", SetNumber<&SimConfig::lineGapMs>},
    {"Faults:", "--delay", "MS", "wait before each reply", SetNumber<&SimConfig::replyDelayMs>},
    {nullptr, "--split", nullptr, "send every line in pieces (CR and LF apart)", SetSwitch<&SimConfig::splitReplies>},
    {nullptr, "--silent", nullptr, "answer nothing", SetSwitch<&SimConfig::silent>},
    {nullptr, "--long-line", "N", "pad one-line replies to N characters", SetNumber<&SimConfig::longLine>},
    {nullptr, "--zero-bytes", nullptr, "a zero byte after the first character of every line",
     SetSwitch<&SimConfig::zeroBytes>},
    {nullptr, "--terminal-escapes", nullptr, "\"?\" and \"T?\" answers end in terminal control sequences",
     SetSwitch<&SimConfig::terminalEscapes>},
    {nullptr, "--idle-after-identity", nullptr,
     "the answer to \"?\" is followed by the idle line, which\nstays queued for the next command to meet",
     SetSwitch<&SimConfig::idleAfterIdentity>},
    {nullptr, "--drop-byte", "REPLY:POS",
     "lose byte POS (from 0, line ends counted) of every answer\nto the command REPLY (rdsetup, T?, [38]?, fileread);\nREPLY#N: of its N-th answer only (rdsetup#2:300). May be repeated",
     AddByteFault<SimByteFault::Drop>},
    {nullptr, "--double-byte", "REPLY:POS", "the same, the byte sent twice", AddByteFault<SimByteFault::Double>},
    {nullptr, "--dump-bad-index", "K", "rdsetup: line K carries the index K+1", SetNumber<&SimConfig::dumpBadIndexAt>},
    {nullptr, "--dump-no-ok", nullptr, "rdsetup: no closing OK", SetSwitch<&SimConfig::dumpNoOk>},
    {nullptr, "--no-yes-from", "K", "wrsetup: answer NG from item K on", SetNumber<&SimConfig::noYesFrom>},
    {nullptr, "--drop-yes", "K", "wrsetup: no answer to item K", SetNumber<&SimConfig::dropYesAt>},
    {nullptr, "--ok-after-yes", nullptr, "wrsetup: the closing OK right behind the last YES",
     SetSwitch<&SimConfig::okRightAfterYes>},
    {nullptr, "--keep-slot", "K",
     "wrsetup and single writes: slot K keeps its value, though\nthe write is confirmed (YES / OK) as any other",
     SetNumber<&SimConfig::keepSlot>},
    {nullptr, "--clock-offset", "S", "the device clock starts S seconds ahead of this PC's",
     SetNumber<&SimConfig::clockOffsetS>},
    {nullptr, "--ignore-clock-set", nullptr, "T=...: answer OK but leave the clock as it is",
     SetSwitch<&SimConfig::ignoreClockSet>},
    {nullptr, "--no-idle-line", nullptr, "after a restart: progress lines for ever, never the idle line",
     SetSwitch<&SimConfig::noIdleLine>},
    {nullptr, "--no-format-answer", nullptr, "format: no answer at all (the fax data stay)",
     SetSwitch<&SimConfig::noFormatAnswer>},
    {nullptr, "--no-flow-byte", nullptr, "firmware download: no byte after every 100 lines",
     SetSwitch<&SimConfig::noFlowByte>},
    {nullptr, "--no-complete", nullptr, "firmware download: the flash write never completes",
     SetSwitch<&SimConfig::noComplete>},
    {nullptr, "--hold-after-prompt", "MS|forever",
     "firmware download: after \"Please send S-Recode.\" take no\nbyte from the PC for MS ms (flow control), or never "
     "again",
     SetHoldAfterPrompt},
    {nullptr, "--split-ok-line", nullptr,
     "format: the OK line starts in the piece that ends the line\nbefore it; its rest follows 300 ms later",
     SetSwitch<&SimConfig::splitOkLine>},
    {nullptr, "--mail-result", "N", "testmail: the Result number (0 = sent)", SetNumber<&SimConfig::mailResult>},
    {nullptr, "--no-fax", nullptr, "no fax stored (fileread: file none; his: nothing)", SetSwitch<&SimConfig::noFax>},
    {nullptr, "--refuse-fileread", nullptr, "fileread: answer NG instead of the length",
     SetSwitch<&SimConfig::refuseFileRead>},
    {nullptr, "--image-short", "N", "fileread: send N bytes fewer than declared", SetNumber<&SimConfig::imageShortBy>},
    {nullptr, "--log-lines", "N", "logread: number of log lines (30)", SetNumber<&SimConfig::logLines>},
    {nullptr, "--log-long-line", "N", "logread: one more line of N bytes", SetNumber<&SimConfig::logLongLine>},
    {nullptr, "--log-gap", "MS", "logread: pause between log lines (0)", SetNumber<&SimConfig::logGapMs>},
    {nullptr, "--log-open-end", nullptr, "logread: the last line without CR LF, then silence",
     SetSwitch<&SimConfig::logOpenEnd>},
    {nullptr, "--unplug-after", "N", "vanish after N bytes sent", SetNumber<&SimConfig::unplugAfter>},
};

std::string Usage() {
    // Names shorter than 18 characters are padded to 20 columns. A longer one, such as
    // "--idle-after-identity" (21), gets two blanks (23), which pushes its help text right.
    constexpr std::size_t kColumn = 20; // where the help texts start, after the two-blank indent
    std::string text =
        "Usage: ovra-sim [options]\n"
        "A simulated Ovra device on a pseudo-terminal.\n"
        "\n";
    for (const auto& o : kOptions) {
        if (o.section) text += std::string(o.section) + "\n";
        std::string left = o.name;
        if (o.value) left += std::string(" ") + o.value;
        left.resize(std::max(left.size() + 2, kColumn), ' ');
        std::string help = o.help;
        // After each "\n" in a help text, inserts kColumn+2 blanks so continuation lines start
        // where the first line's help does (2 + 20). The search resumes after the newline, and the
        // inserted blanks contain no newline.
        for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1))
            help.insert(at + 1, std::string(kColumn + 2, ' '));
        text += "  " + left + help + "\n";
    }
    return text + "Signals: SIGINT/SIGTERM end it (links removed), SIGUSR1 switches the device off and on.\n";
}

// Exact, linear match, so the first row with a name wins; there is no "--name=value" form.
const OptionSpec* FindOption(const std::string& name) {
    for (const auto& o : kOptions)
        if (name == o.name) return &o;
    return nullptr;
}

// Set only around Serve, so a signal arriving after Serve returns finds null and does nothing.
SimPty* g_pty = nullptr;

// SIGUSR1 power-cycles the device. SIGINT, SIGTERM and SIGHUP stop the server.
void OnSignal(int signal) {
    if (!g_pty) return;
    if (signal == SIGUSR1)
        g_pty->PowerCycle();
    else
        g_pty->Stop();
}

} // namespace

int main(int argc, char** argv) {
    // The pseudo-terminal must not become standard output: the path printed
    // there would go to the line as if the device had said it.
    if (!platform::OpenMissingStandardStreams()) return 1;
    // Exit status 2 means a command-line error, and 1 means a failure to open or serve.
    SimOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        // --help anywhere prints the usage and exits 0, whatever came before it.
        if (opt == "--help" || opt == "-h") {
            std::cout << Usage();
            return 0;
        }
        const OptionSpec* spec = FindOption(opt);
        if (!spec) {
            std::cerr << "ovra-sim: unknown option " << opt << "\n" << Usage();
            return 2;
        }
        // Stays empty for switches.
        std::string value;
        if (spec->value) {
            if (i + 1 >= argc) {
                std::cerr << "ovra-sim: " << opt << " needs a value\n";
                return 2;
            }
            // The next argument is always taken as the value, even if it starts with "--".
            value = argv[++i];
        }
        if (!spec->apply(options, opt, value)) return 2;
    }
    SimDevice device(options.config);
    SimPty pty;
    std::string error;
    if (!pty.Open(&error)) {
        std::cerr << "ovra-sim: " << error << "\n";
        return 1;
    }
    std::vector<std::unique_ptr<SimPortLink>> made;
    // The COM link becomes the first link made and the first one listed.
    if (options.com) options.links.insert(options.links.begin(), SimComLinkPath(options.com));
    for (const std::string& path : options.links) {
        // Each link is kept in made for the rest of main. A failure returns at once, with the
        // links made so far still in the vector.
        made.push_back(std::make_unique<SimPortLink>());
        if (!made.back()->Create(path, pty.SlavePath(), &error)) {
            std::cerr << "ovra-sim: " << error << "\n";
            return 1;
        }
    }

    g_pty = &pty;
    // sa_flags stays zero, so SA_RESTART is not set.
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    sigaction(SIGUSR1, &sa, nullptr);
    // A write to a closed peer then returns an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    // std::endl flushes, so a reader of stdout gets the path as soon as the terminal exists.
    if (options.printPath) std::cout << pty.SlavePath() << std::endl;
    std::cerr << "ovra-sim: serving on " << pty.SlavePath();
    for (const auto& link : made) std::cerr << " (" << link->Path() << ")";
    std::cerr << std::endl;

    // Blocks until the device is done or a signal stops it. g_pty is cleared right after, before
    // pty goes out of scope.
    const bool served = pty.Serve(device, &error);
    g_pty = nullptr;
    if (!served) {
        std::cerr << "ovra-sim: " << error << "\n";
        return 1;
    }
    // Unplugging is a normal end and still exits 0.
    if (device.Unplugged()) std::cerr << "ovra-sim: unplugged\n";
    return 0;
}
