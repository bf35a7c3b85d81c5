// System log output and decoding, and the received fax rescue.
#include <string>

#include "cli/cli.h"
#include "cli/terminal_ui.h"
#include "core/device/zel_com.h"
#include "core/maintenance/fax_rescue.h"
#include "core/maintenance/system_log.h"

namespace {

void PrintSaved(CliContext& ctx, unsigned long long bytes, const std::string& path) {
    PrintLine(ctx, std::to_string(bytes) + " bytes in " + path);
}

} // namespace

int CmdSyslog(CliContext& ctx) {
    if (!ctx.args.empty()) ctx.ui.SetFile(ctx.args[0]);
    const SystemLogResult result = RunSystemLogOutput(ctx.com, ctx.ui);
    using Outcome = SystemLogResult::Outcome;
    // An incomplete file is kept and named too; the message told why it is short.
    if (result.outcome == Outcome::Saved || result.outcome == Outcome::Incomplete)
        PrintSaved(ctx, result.logBytes, result.path);
    return result.outcome == Outcome::Saved ? kExitDone : kExitFailed;
}

int CmdDecode(CliContext& ctx) {
    if (!RequireReadableFile(ctx, ctx.args[0])) return kExitFailed;
    if (ctx.ui.RefuseExisting(DecodeTargetPath(ctx.args[0]))) return kExitFailed;
    const LogDecodeResult result = DecodeSystemLogFile(ctx.ui, ctx.args[0]);
    if (result.outcome != LogDecodeResult::Outcome::Decoded) return kExitFailed;
    PrintLine(ctx, result.textPath);
    return kExitDone;
}

int CmdRescue(CliContext& ctx) {
    if (!ctx.args.empty()) ctx.ui.SetFile(ctx.args[0]);
    const FaxRescueResult result = RunFaxRescue(ctx.com, ctx.ui);
    using Outcome = FaxRescueResult::Outcome;
    // An incomplete file is kept and named too; the message told how much is missing.
    if (result.outcome == Outcome::Rescued || result.outcome == Outcome::Incomplete)
        PrintSaved(ctx, static_cast<unsigned long long>(result.bytesWritten), result.path);
    return result.outcome == Outcome::Rescued ? kExitDone : kExitFailed;
}
