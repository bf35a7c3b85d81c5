// The mail sending test.
#include <cstdlib>
#include <string>

#include "cli/cli.h"
#include "cli/terminal_ui.h"
#include "core/device/zel_com.h"
#include "core/maintenance/mail_test.h"
#include "core/platform/codepage.h"

namespace {

// Five minutes: how long the test waits for the device to be idle again when no --timeout is
// given.
constexpr unsigned kDefaultTimeoutSeconds = 300;

// "--timeout SECONDS" or "--timeout=SECONDS"; false on anything else.
bool ParseTimeout(const std::vector<std::string>& args, unsigned& seconds) {
    std::string value;
    // No arguments leave seconds at the caller's default.
    if (args.empty()) return true;
    if (args.size() == 2 && args[0] == "--timeout")
        value = args[1];
    else if (args.size() == 1 && args[0].rfind("--timeout=", 0) == 0)
        value = args[0].substr(10);
    else
        return false;
    // Digits only and at most seven of them, so the largest accepted value, 9999999, fits in
    // unsigned; "--timeout=" or "--timeout=-5" is refused.
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || value.size() > 7) return false;
    seconds = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
    return true;
}

} // namespace

int CmdTestMail(CliContext& ctx) {
    unsigned timeoutSeconds = kDefaultTimeoutSeconds;
    if (!ParseTimeout(ctx.args, timeoutSeconds)) {
        ctx.ui.Note("Usage: ovractl [OPTIONS] testmail [--timeout SECONDS]");
        return kExitUsage;
    }
    // The question comes before discovery, so a "no" probes no port and ends with kExitFailed.
    if (!ctx.ui.AskYesNo(J("メール送信の動作確認をします。\r\nよろしいですか？"))) return kExitFailed;
    if (!Discover(ctx)) return kExitFailed;

    InstallInterruptHandler();
    platform::Clock& clock = ctx.com.Clock();
    MailTestSession session;
    // The window's rhythm: the command 200 ms after opening, the first read
    // 500 ms after opening, then every 200 ms.
    clock.SleepMs(200);
    session.Start(ctx.com);
    clock.SleepMs(300);
    // The timeout is counted from the first poll, not from the question or from the command sent.
    const std::uint64_t start = clock.TickMs();
    for (;;) {
        const MailTestPoll poll = session.Poll(ctx.com);
        for (const auto& line : poll.lines) PrintResult(ctx, line);
        if (poll.finished) {
            ctx.ui.Message(poll.message);
            return poll.success ? kExitDone : kExitFailed;
        }
        if (!ctx.com.IsOpen()) {
            ctx.ui.Message(J("Ovraが接続されていません。"));
            return kExitFailed;
        }
        if (Interrupted()) {
            ctx.ui.Note("ovractl: mail test abandoned before the device was idle again");
            return kExitFailed;
        }
        // Zero means no limit; the product is taken in 64 bits, e.g. the default 300 s gives
        // 300000 ms.
        if (timeoutSeconds != 0 && clock.TickMs() - start >= timeoutSeconds * 1000ULL) {
            ctx.ui.Note("ovractl: the device was not idle again within " + std::to_string(timeoutSeconds) +
                        " s; the mail test result is unknown");
            return kExitFailed;
        }
        clock.SleepMs(200);
    }
}
