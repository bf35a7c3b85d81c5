// System log output and decoding, and the received fax rescue.
#include <string>

#include "cli/cli.h"
#include "cli/terminal_ui.h"
#include "device/zel_com.h"
#include "maintenance/fax_rescue.h"
#include "maintenance/system_log.h"

namespace {

void PrintSaved(CliContext& ctx, unsigned long long bytes, const std::string& path) {
    std::fprintf(ctx.out, "%llu bytes in %s\n", bytes, path.c_str());
    std::fflush(ctx.out);
}

} // namespace

int CmdSyslog(CliContext& ctx) {
    if (!ctx.args.empty()) ctx.ui.SetFile(ctx.args[0]);
    const SystemLogResult result = RunSystemLogOutput(ctx.com, ctx.ui);
    switch (result.outcome) {
    case SystemLogResult::Outcome::Saved:
        PrintSaved(ctx, result.logBytes, result.path);
        return kExitDone;
    case SystemLogResult::Outcome::Incomplete:
        PrintSaved(ctx, result.logBytes, result.path);  // the message told why it is short
        return kExitFailed;
    default:
        return kExitFailed;
    }
}

int CmdDecode(CliContext& ctx) {
    if (!RequireReadableFile(ctx, ctx.args[0])) return kExitFailed;
    const LogDecodeResult result = DecodeSystemLogFile(ctx.ui, ctx.args[0]);
    if (result.outcome != LogDecodeResult::Outcome::Decoded) return kExitFailed;
    std::fprintf(ctx.out, "%s\n", result.textPath.c_str());
    std::fflush(ctx.out);
    return kExitDone;
}

int CmdRescue(CliContext& ctx) {
    if (!ctx.args.empty()) ctx.ui.SetFile(ctx.args[0]);
    const FaxRescueResult result = RunFaxRescue(ctx.com, ctx.ui);
    switch (result.outcome) {
    case FaxRescueResult::Outcome::Rescued:
        PrintSaved(ctx, static_cast<unsigned long long>(result.bytesWritten), result.path);
        return kExitDone;
    case FaxRescueResult::Outcome::Incomplete:
        PrintSaved(ctx, static_cast<unsigned long long>(result.bytesWritten), result.path);
        return kExitFailed;  // the message told how much is missing
    default:
        return kExitFailed;
    }
}
