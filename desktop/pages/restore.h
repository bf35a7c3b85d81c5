#pragma once
#include <string>
#include <vector>

#include "core/settings/settings_backup.h"
#include "desktop/context.h"

namespace pages {

// One backup of the device as the restore window lists it.
struct RestoreChoice {
    settings::BackupFile file;
    bool readable = false;
    std::string reason;          // why it cannot be read (CP932), when it cannot
    settings::RestorePlan plan;  // what restoring it sends and changes, when readable
};

// The device's backups, newest first, each worked out against `device` (the
// table the device holds now). A backup that cannot be read is listed with
// its reason, so that nothing is hidden from the user.
std::vector<RestoreChoice> RestoreChoices(const Table& device);

// The restore window (CDialogRestore): the device's backups, newest first,
// with when each was saved and how many named items it would change. Enter,
// the restore button or a double click on a row shows what the chosen
// backup would change and asks; after a yes the window ends with IDOK and
// Chosen() names the backup. Escape and the cancel button end it with
// IDCANCEL.
class RestoreLogic : public IWindowLogic {
public:
    RestoreLogic(DesktopContext& ctx, std::vector<RestoreChoice> choices)
        : m_ctx(ctx), m_choices(std::move(choices)) {}

    int DialogId() const override { return IDD_RESTORE; }
    std::vector<int> ControlIds() const override { return {IDC_BACKUP_LIST}; }
    void OnInit(IWindowView& view) override;
    void OnOK(IWindowView& view) override;

    // The backup the user chose and confirmed; valid after IDOK.
    const RestoreChoice& Chosen() const { return m_choices[static_cast<std::size_t>(m_chosen)]; }

private:
    DesktopContext& m_ctx;
    std::vector<RestoreChoice> m_choices;
    int m_chosen = -1;
};

// The menu's 「以前の設定に戻す...」: finds the device, reads its table (two
// reads agreeing), lists its backups in the restore window and restores the
// one chosen as ovractl's restore does: the whole table for a backup of this
// device, the table it replaces backed up first, read back after. Ends on the
// completion page, or on the message of what went wrong. Without a device,
// with a backup folder that cannot be used, or with no backup of this
// device, it says so and opens nothing.
void RunRestore(DesktopContext& ctx);

} // namespace pages
