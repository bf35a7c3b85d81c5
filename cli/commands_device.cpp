// Discovery, the version, the clock, erase/format and the serial number.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/terminal_ui.h"
#include "core/device/clock_check.h"
#include "core/device/zel_com.h"
#include "core/maintenance/serial_number.h"
#include "core/platform/codepage.h"
#include "core/platform/com_names.h"

int CmdPorts(CliContext& ctx) {
    for (const auto& port : platform::ListComPorts())
        PrintLine(ctx, "COM" + std::to_string(port.number) + "\t" + port.path);
    return kExitDone;
}

int CmdFind(CliContext& ctx) {
    if (ctx.args.empty()) {
        if (!Discover(ctx)) return kExitFailed;
        PrintResult(ctx, ctx.com.m_portName);
        return kExitDone;
    }
    if (ctx.args[0] != "--all") {
        ctx.ui.Note("ovractl: find takes only --all");
        return kExitUsage;
    }
    const std::vector<std::string> ports = ctx.com.FindAll();
    if (ports.empty()) {
        ctx.ui.Message(J("Ovraに接続できません。"));
        return kExitFailed;
    }
    for (const auto& port : ports) PrintLine(ctx, port);
    return kExitDone;
}

namespace {

// Runs a query that gives its answer as a value (and has told any failure
// itself) and prints the answer alone.
int PrintQueryResult(CliContext& ctx, std::optional<std::string> (CZelCom::*query)()) {
    if (!Discover(ctx)) return kExitFailed;
    const auto result = (ctx.com.*query)();
    if (!result) return kExitFailed;
    PrintResult(ctx, *result);
    return kExitDone;
}

} // namespace

int CmdVersion(CliContext& ctx) { return PrintQueryResult(ctx, &CZelCom::ReadVersion); }

int CmdClockSet(CliContext& ctx) {
    if (!Discover(ctx)) return kExitFailed;
    // "時刻校正をしました。" only for a clock the device took (and holds).
    if (!SetClockAndCheck(ctx.com)) return kExitFailed;
    ctx.ui.Message(J("時刻校正をしました。"));
    return kExitDone;
}

int CmdClockGet(CliContext& ctx) { return PrintQueryResult(ctx, &CZelCom::ReadClockText); }

int CmdErase(CliContext& ctx) {
    if (!Discover(ctx)) return kExitFailed;
    return ctx.com.EraseSettings() == CommandOutcome::Done ? kExitDone : kExitFailed;
}

int CmdFormat(CliContext& ctx) {
    if (!Discover(ctx)) return kExitFailed;
    switch (ctx.com.FormatFaxData(false)) {
    case CommandOutcome::Done: return kExitDone;
    case CommandOutcome::NoReply:
        // The interactive form gives its timeout only as a progress text.
        ctx.ui.Message(CZelCom::FormatNoReplyText());
        break;
    case CommandOutcome::BadReply:
    case CommandOutcome::NotConnected: ctx.ui.Note("ovractl: the device did not confirm the format"); break;
    default: break; // declined: nothing to add
    }
    return kExitFailed;
}

int CmdSerialGet(CliContext& ctx) {
    if (!Discover(ctx)) return kExitFailed;
    const auto serial = ReadSerialNumber(ctx.com);
    if (!serial) {
        ctx.ui.Note("ERROR");
        return kExitFailed;
    }
    PrintResult(ctx, *serial);
    return kExitDone;
}

int CmdSerialSet(CliContext& ctx) {
    // The text is checked before the device is probed.
    std::string serial;
    if (!ArgumentToCp932(ctx, ctx.args[0], serial)) return kExitUsage;
    if (serial.find_first_of("\r\n") != std::string::npos) {
        ctx.ui.Note("ovractl: a serial number cannot hold a line break");
        return kExitUsage;
    }
    if (serial.size() > kMaxSerialNumberBytes) {
        ctx.ui.Note("ovractl: a serial number holds at most " + std::to_string(kMaxSerialNumberBytes) +
                    " bytes (CP932); this one has " + std::to_string(serial.size()));
        return kExitUsage;
    }
    if (!Discover(ctx)) return kExitFailed;
    switch (WriteSerialNumber(ctx.com, ctx.ui, serial)) {
    case SerialWrite::Written: return kExitDone;
    case SerialWrite::NotConfirmed:
        ctx.ui.Note("ovractl: the device did not confirm the serial number (--verbose tells why)");
        return kExitFailed;
    case SerialWrite::TooLong:
    case SerialWrite::Stopped: // main says it was stopped
    case SerialWrite::Unverified: break; // told
    }
    return kExitFailed;
}
