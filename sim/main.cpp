// ovra-sim: a simulated Ovra device on a pseudo-terminal.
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
#include "sim/sim_device.h"
#include "sim/sim_pty.h"

namespace {

const char kUsage[] =
    "Usage: ovra-sim [options]\n"
    "A simulated Ovra device on a pseudo-terminal.\n"
    "\n"
    "Where the PC finds it:\n"
    "  --com N             link COMN in the port folder ($XDG_CONFIG_HOME/ZEL/ports/)\n"
    "  --link PATH         link PATH to the pseudo-terminal (may be repeated)\n"
    "  --print-path        print the pseudo-terminal's path on stdout when ready\n"
    "Device:\n"
    "  --state FILE        load the settings table from FILE and save it there\n"
    "  --record FILE       append every line the device receives to FILE\n"
    "                      (the line without its CR, then LF; the download mark as @)\n"
    "  --fax FILE          the image \"fileread\" sends (default: the bundled fax.tiff)\n"
    "  --identity TEXT     the answer to \"?\"\n"
    "  --restart-ms MS     restart time after a settings write or firmware update (1000)\n"
    "  --line-gap MS       pause between progress lines (250)\n"
    "Faults:\n"
    "  --delay MS          wait before each reply\n"
    "  --split             send every line in pieces (CR and LF apart)\n"
    "  --silent            answer nothing\n"
    "  --long-line N       pad one-line replies to N characters\n"
    "  --zero-bytes        a zero byte after the first character of every line\n"
    "  --terminal-escapes  \"?\" and \"T?\" answers end in terminal control sequences\n"
    "  --idle-after-identity  the answer to \"?\" is followed by the idle line, which\n"
    "                      stays queued for the next command to meet\n"
    "  --dump-bad-index K  rdsetup: line K carries the index K+1\n"
    "  --dump-no-ok        rdsetup: no closing OK\n"
    "  --no-yes-from K     wrsetup: answer NG from item K on\n"
    "  --drop-yes K        wrsetup: no answer to item K\n"
    "  --ok-after-yes      wrsetup: the closing OK right behind the last YES\n"
    "  --no-idle-line      after a restart: progress lines for ever, never the idle line\n"
    "  --no-flow-byte      firmware download: no byte after every 100 lines\n"
    "  --no-complete       firmware download: the flash write never completes\n"
    "  --hold-after-prompt MS|forever\n"
    "                      firmware download: after \"Please send S-Recode.\" take no\n"
    "                      byte from the PC for MS ms (flow control), or never again\n"
    "  --split-ok-line     format: the OK line starts in the piece that ends the line\n"
    "                      before it; its rest follows 300 ms later\n"
    "  --mail-result N     testmail: the Result number (0 = sent)\n"
    "  --no-fax            no fax stored (fileread: file none; his: nothing)\n"
    "  --image-short N     fileread: send N bytes fewer than declared\n"
    "  --log-lines N       logread: number of log lines (30)\n"
    "  --log-long-line N   logread: one more line of N bytes\n"
    "  --log-open-end      logread: the last line without CR LF, then silence\n"
    "  --unplug-after N    vanish after N bytes sent\n"
    "Signals: SIGINT/SIGTERM end it (links removed), SIGUSR1 switches the device off and on.\n";

SimPty* g_pty = nullptr;

void OnSignal(int signal)
{
    if (!g_pty)
        return;
    if (signal == SIGUSR1)
        g_pty->PowerCycle();
    else
        g_pty->Stop();
}

bool ParseNumber(const char* text, long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    SimConfig config;
    int com = 0;
    std::vector<std::string> links;
    bool printPath = false;

    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        auto text = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cerr << "ovra-sim: " << opt << " needs a value\n";
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto number = [&](auto& out) {
            std::string value;
            long n = 0;
            if (!text(value))
                return false;
            if (!ParseNumber(value.c_str(), n)) {
                std::cerr << "ovra-sim: " << opt << ": not a number: " << value << "\n";
                return false;
            }
            out = static_cast<std::remove_reference_t<decltype(out)>>(n);
            return true;
        };
        bool ok = true;
        if (opt == "--help" || opt == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (opt == "--com") {
            ok = number(com) && com >= 1 && com <= 99;
        } else if (opt == "--link") {
            std::string path;
            ok = text(path);
            links.push_back(path);
        } else if (opt == "--print-path") {
            printPath = true;
        } else if (opt == "--state") {
            ok = text(config.statePath);
        } else if (opt == "--record") {
            ok = text(config.recordPath);
        } else if (opt == "--fax") {
            ok = text(config.faxPath);
        } else if (opt == "--identity") {
            ok = text(config.identity);
            config.identity = platform::Utf8ToCp932(config.identity);
        } else if (opt == "--restart-ms") {
            ok = number(config.restartMs);
        } else if (opt == "--line-gap") {
            ok = number(config.lineGapMs);
        } else if (opt == "--delay") {
            ok = number(config.replyDelayMs);
        } else if (opt == "--split") {
            config.splitReplies = true;
        } else if (opt == "--silent") {
            config.silent = true;
        } else if (opt == "--long-line") {
            ok = number(config.longLine);
        } else if (opt == "--zero-bytes") {
            config.zeroBytes = true;
        } else if (opt == "--terminal-escapes") {
            config.terminalEscapes = true;
        } else if (opt == "--idle-after-identity") {
            config.idleAfterIdentity = true;
        } else if (opt == "--ok-after-yes") {
            config.okRightAfterYes = true;
        } else if (opt == "--no-idle-line") {
            config.noIdleLine = true;
        } else if (opt == "--hold-after-prompt") {
            if (i + 1 < argc && std::string(argv[i + 1]) == "forever") {
                config.holdAfterPromptMs = kSimForever;
                ++i;
            } else {
                ok = number(config.holdAfterPromptMs);
            }
        } else if (opt == "--split-ok-line") {
            config.splitOkLine = true;
        } else if (opt == "--log-open-end") {
            config.logOpenEnd = true;
        } else if (opt == "--dump-bad-index") {
            ok = number(config.dumpBadIndexAt);
        } else if (opt == "--dump-no-ok") {
            config.dumpNoOk = true;
        } else if (opt == "--no-yes-from") {
            ok = number(config.noYesFrom);
        } else if (opt == "--drop-yes") {
            ok = number(config.dropYesAt);
        } else if (opt == "--no-flow-byte") {
            config.noFlowByte = true;
        } else if (opt == "--no-complete") {
            config.noComplete = true;
        } else if (opt == "--mail-result") {
            ok = number(config.mailResult);
        } else if (opt == "--no-fax") {
            config.noFax = true;
        } else if (opt == "--image-short") {
            ok = number(config.imageShortBy);
        } else if (opt == "--log-lines") {
            ok = number(config.logLines);
        } else if (opt == "--log-long-line") {
            ok = number(config.logLongLine);
        } else if (opt == "--unplug-after") {
            ok = number(config.unplugAfter);
        } else {
            std::cerr << "ovra-sim: unknown option " << opt << "\n" << kUsage;
            return 2;
        }
        if (!ok) {
            if (opt == "--com")
                std::cerr << "ovra-sim: --com takes a number from 1 to 99\n";
            return 2;
        }
    }

    SimDevice device(config);
    SimPty pty;
    std::string error;
    if (!pty.Open(&error)) {
        std::cerr << "ovra-sim: " << error << "\n";
        return 1;
    }
    std::vector<std::unique_ptr<SimPortLink>> made;
    if (com)
        links.insert(links.begin(), SimComLinkPath(com));
    for (const std::string& path : links) {
        made.push_back(std::make_unique<SimPortLink>());
        if (!made.back()->Create(path, pty.SlavePath(), &error)) {
            std::cerr << "ovra-sim: " << error << "\n";
            return 1;
        }
    }

    g_pty = &pty;
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    sigaction(SIGUSR1, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    if (printPath)
        std::cout << pty.SlavePath() << std::endl;
    std::cerr << "ovra-sim: serving on " << pty.SlavePath();
    for (const auto& link : made)
        std::cerr << " (" << link->Path() << ")";
    std::cerr << std::endl;

    const bool served = pty.Serve(device, &error);
    g_pty = nullptr;
    if (!served) {
        std::cerr << "ovra-sim: " << error << "\n";
        return 1;
    }
    if (device.Unplugged())
        std::cerr << "ovra-sim: unplugged\n";
    return 0;
}
