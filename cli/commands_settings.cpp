// The device's settings table: dump, save into a settings text file, write
// from one.
#include <cstdio>
#include <string>

#include "cli/cli.h"
#include "cli/terminal_ui.h"
#include "core/device/zel_com.h"
#include "core/platform/codepage.h"
#include "core/settings/settings_file_ops.h"

namespace {

bool ReadDeviceTable(CliContext& ctx) {
    if (!Discover(ctx)) return false;
    if (ctx.com.ReadAllSettings()) return true;
    ctx.ui.Message(J("Ovraから設定を読み出せませんでした。"));
    return false;
}

} // namespace

int CmdSettingsDump(CliContext& ctx) {
    if (!ReadDeviceTable(ctx)) return kExitFailed;
    for (int k = 0; k < kItemCount; ++k) {
        char tag[8];
        std::snprintf(tag, sizeof tag, "[%02d]=", k);
        PrintResult(ctx, tag + ctx.com.m_values[k]);
    }
    return kExitDone;
}

int CmdSettingsRead(CliContext& ctx) {
    if (!Discover(ctx)) return kExitFailed;
    return settings::ReadDeviceSettingsIntoFile(ctx.com, ctx.ui, ctx.args[0]) ? kExitDone : kExitFailed;
}

int CmdSettingsWrite(CliContext& ctx) {
    // A mistyped name is told before the device is probed.
    if (!RequireReadableFile(ctx, ctx.args[0])) return kExitFailed;
    if (!Discover(ctx)) return kExitFailed;
    if (settings::WriteFileSettingsToDevice(ctx.com, ctx.ui, ctx.args[0])) {
        // The device restarts after a bulk write; as the apply does, wait for
        // its idle line so that the next command finds it ready.
        ctx.com.WaitForLine(J("RING 待機中・・・"), 100, true);
        ctx.ui.ShowStatus(J("Ovraの再起動が完了しました。"), false);
        return kExitDone;
    }
    return kExitFailed;  // the reason has been shown
}
