// The device's settings table: dump, save into a settings text file, write
// from one, what a write would change, and the backups taken before every
// write.

#include <cstdio>
#include <ctime>
#include <string>

#include "cli/cli.h"
#include "cli/terminal_ui.h"
#include "core/device/zel_com.h"
#include "core/platform/codepage.h"
#include "core/settings/item_table.h"
#include "core/settings/settings_backup.h"
#include "core/settings/settings_file_ops.h"
#include "core/settings/table_check.h"
#include "core/settings/table_diff.h"

bool ReadDeviceTable(CliContext& ctx) {
    if (!Discover(ctx)) return false;
    // What is printed or compared is taken only when two reads agree.
    const AgreedRead read = settings::ReadCheckedTable(ctx.com);
    if (read == AgreedRead::Agreed) return true;
    ctx.ui.Message(settings::UnreadTableText(read));
    return false;
}

namespace {

// "settings diff" answers like diff: 0 same, 1 different, 2 trouble.
constexpr int kDiffTrouble = 2;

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
    if (ctx.ui.RefuseReadableByOthers(ctx.args[0])) return kExitFailed;
    if (!Discover(ctx)) return kExitFailed;
    return settings::ReadDeviceSettingsIntoFile(ctx.com, ctx.ui, ctx.args[0]) ? kExitDone : kExitFailed;
}

int CmdSettingsWrite(CliContext& ctx) {
    // A mistyped name is told before the device is probed.
    if (!RequireReadableFile(ctx, ctx.args[0])) return kExitFailed;
    if (!Discover(ctx)) return kExitFailed;
    // The write waits for the device's restart (and, checking, reads the
    // table back) before it returns.
    if (!settings::WriteFileSettingsToDevice(ctx.com, ctx.ui, ctx.args[0])) return kExitFailed; // told why
    return kExitDone;
}

int CmdSettingsDiff(CliContext& ctx) {
    if (!RequireReadableFile(ctx, ctx.args[0])) return kDiffTrouble;
    Table next;
    if (!settings::LoadNamedValues(ctx.args[0], next, ctx.ui)) return kDiffTrouble;
    if (!ReadDeviceTable(ctx)) return kDiffTrouble;
    const auto changes = settings::ChangedItems(ctx.com.m_values, next);
    for (const auto& change : changes) PrintResult(ctx, settings::ChangeLine(change));
    return changes.empty() ? kExitDone : kExitFailed;
}

int CmdSettingsBackups(CliContext& ctx) {
    if (!ReadDeviceTable(ctx)) return kExitFailed;
    if (const std::string refusal = settings::BackupFolderRefusal(); !refusal.empty()) {
        ctx.ui.Message(refusal);
        return kExitFailed;
    }
    for (const auto& backup : settings::ListBackups(ctx.com.m_values[kItemSerialNumber])) {
        char time[32];
        std::strftime(time, sizeof time, "%Y-%m-%d %H:%M:%S", &backup.time);
        PrintLine(ctx, std::string(time) + "\t" + backup.name);
    }
    return kExitDone;
}

int CmdSettingsRestore(CliContext& ctx) {
    std::string path;
    if (!ctx.args.empty()) {
        path = settings::RestorePath(ctx.args[0]);
        if (!RequireReadableFile(ctx, path)) return kExitFailed;
    }
    if (!Discover(ctx)) return kExitFailed;
    if (!settings::RestoreBackup(ctx.com, ctx.ui, path)) return kExitFailed; // told why
    return kExitDone;
}
