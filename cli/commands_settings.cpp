// The device's settings table: dump, save into a settings text file, write
// from one.
#include <cstdio>
#include <string>

#include "cli/cli.h"
#include "cli/terminal_ui.h"
#include "device/zel_com.h"

namespace {

bool ReadDeviceTable(CliContext& ctx) {
    if (!Discover(ctx)) return false;
    if (ctx.com.ReadAllSettings()) return true;
    ctx.ui.Note("ovractl: the device's settings could not be read (--verbose tells why)");
    return false;
}

} // namespace

int CmdSettingsDump(CliContext& ctx) {
    if (!ReadDeviceTable(ctx)) return kExitFailed;
    for (int k = 0; k < CZelCom::kItemCount; ++k) {
        char tag[8];
        std::snprintf(tag, sizeof tag, "[%02d]=", k);
        PrintResult(ctx, tag + ctx.com.m_values[k]);
    }
    return kExitDone;
}

int CmdSettingsRead(CliContext& ctx) { return kExitFailed; }
int CmdSettingsWrite(CliContext& ctx) { return kExitFailed; }
