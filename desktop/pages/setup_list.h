#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/device/item_index.h"
#include "core/settings/settings_store.h"
#include "core/settings/table_transfer.h"
#include "desktop/pages/page_frame.h"

// The rows of the settings list (UTF-8): a heading has its text in the first
// column only; a value row has an empty first column, its label, marked
// "(更新) " when one of the items its page writes changed, and its content
// (a password only as "*").
std::vector<IWindowView::Row> SettingsListRows(const SettingsStore& store);

// The schedule text of the report row, e.g. 月金曜日 9時0分 (CP932).
std::string ReportScheduleText(const Table& work);

// The checks of every value before the apply, in order: the message of the
// first that fails (CP932), nothing when all pass.
std::optional<std::string> ApplyCheckMessage(const Table& work);

// The settings list (CDialogSetupList): every setting the pages edit, the
// check of all values and the apply button (IDOK), back (kept enabled in
// single-page mode) and cancel.
class SetupListLogic : public SetupPageLogic {
public:
    explicit SetupListLogic(DesktopContext& ctx);
    void OnInit(IWindowView& view) override;

protected:
    std::vector<int> PageControls() const override;
    void InitPage(IWindowView& view) override;
    bool Next(IWindowView& view) override;
    // The list: the arrow keys scroll it, Enter still applies.
    int FirstField(const IWindowView&) const override { return IDC_SETTINGS_LIST; }
};

// The wait window (CDialogSetupWait): runs the apply on its first tick, once
// it is on screen, shows the step it has reached, and closes itself. The
// user cannot close it: a write stopped half way would leave the device
// with half a table, so Escape (and any close while the apply waits) only
// says why. Without an apply it only shows.
class SetupWaitLogic : public IWindowLogic {
public:
    using Apply = std::function<bool(const settings::StepReport& onStep)>;
    explicit SetupWaitLogic(Apply apply = {});
    explicit SetupWaitLogic(std::function<bool()> apply);

    bool m_bApplied = false;

    // The text of each step (UTF-8).
    static const char* StepText(settings::WriteStep step);

    int DialogId() const override { return IDD_SETUP_WAIT; }
    std::vector<int> ControlIds() const override { return {IDC_WAIT_STEP, IDC_WAIT_NOTE}; }
    void OnInit(IWindowView& view) override;
    void OnTimer(IWindowView& view, int timer) override;
    void OnOK(IWindowView&) override {}
    void OnCancel(IWindowView& view) override;
    void OnClose(IWindowView& view) override { OnCancel(view); }

private:
    Apply m_apply;
};
