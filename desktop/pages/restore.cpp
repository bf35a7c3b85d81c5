#include "desktop/pages/restore.h"

#include <cstdio>

#include "core/platform/codepage.h"
#include "core/settings/item_table.h"
#include "core/settings/table_transfer.h"
#include "desktop/check_words.h"
#include "desktop/pages/page_frame.h"
#include "desktop/pages/setup_list.h"

namespace pages {
namespace {

// Keeps what a procedure would tell the user, to show it later or not at all.
class QuietUi : public IUserInterface {
public:
    std::string told;
    void Message(const std::string& text) override { told += (told.empty() ? "" : "\r\n") + text; }
    bool AskOkCancel(const std::string&) override { return false; }
    bool AskYesNo(const std::string&) override { return false; }
    void ShowStatus(const std::string&, bool) override {}
    void PumpMessages() override {}
    std::optional<std::string> ChooseFile(const FileDialogSpec&) override { return std::nullopt; }
    std::unique_ptr<MessageWindow> ShowMessageWindow(const std::string&, const std::string&) override { return {}; }
};

// "2026/12/13 18:40:02" (UTF-8, as the list and the question show it).
std::string TimeText(const std::tm& t) {
    char text[80]; // room for any int the fields may hold
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::string ChangesText(const RestoreChoice& choice) {
    if (!choice.readable) return "読み込めません";
    if (choice.plan.changes.empty()) return "なし";
    return std::to_string(choice.plan.changes.size()) + " 項目";
}

bool HasUnappliedEdits(const SettingsStore& store) {
    for (int k = 0; k < kItemCount; ++k)
        if (settings::IsNamedItem(k) && store.IsChanged(k)) return true;
    return false;
}

// The write of the wait window: the chosen table, backed up and read back
// as every bulk write is. True when the device holds it.
bool WriteRestoredTable(DesktopContext& ctx, const settings::RestorePlan& plan, const settings::StepReport& onStep) {
    const settings::SendOutcome sent = settings::WriteWholeTable(ctx.com, ctx.ui, plan.table, onStep);
    // The pages show what the device holds now, as far as it is known: the
    // table sent, or what the check read back.
    if (ctx.com.m_bValuesRead) {
        ctx.store.TakeDeviceValues(ctx.com);
        ctx.store.m_bSettingsLoaded = true;
    }
    return settings::TellWriteOutcome(sent, ctx.ui, kDesktopRestoreWords);
}

} // namespace

std::vector<RestoreChoice> RestoreChoices(const Table& device) {
    std::vector<RestoreChoice> choices;
    for (const settings::BackupFile& file : settings::ListBackups(device[kItemSerialNumber])) {
        RestoreChoice choice;
        choice.file = file;
        QuietUi quiet;
        settings::BackupTable backup;
        choice.readable = settings::ReadBackup(file.path, backup, quiet);
        if (choice.readable)
            choice.plan = settings::PlanRestore(backup, device);
        else
            choice.reason = quiet.told;
        choices.push_back(std::move(choice));
    }
    return choices;
}

void RestoreLogic::OnInit(IWindowView& view) {
    std::vector<IWindowView::Row> rows;
    for (const RestoreChoice& choice : m_choices) rows.push_back({TimeText(choice.file.time), ChangesText(choice)});
    view.SetRows(IDC_BACKUP_LIST, rows);
    view.SelectRow(IDC_BACKUP_LIST, 0);
    view.FocusAndSelect(IDC_BACKUP_LIST);
}

void RestoreLogic::OnOK(IWindowView& view) {
    const int row = view.SelectedRow(IDC_BACKUP_LIST);
    if (row < 0 || row >= static_cast<int>(m_choices.size())) {
        m_ctx.ui.Message(J("戻すバックアップを選んでください。"));
        return view.FocusAndSelect(IDC_BACKUP_LIST);
    }
    const RestoreChoice& choice = m_choices[static_cast<std::size_t>(row)];
    const std::string when = J(TimeText(choice.file.time).c_str());
    if (!choice.readable) {
        m_ctx.ui.Message(when + J(" の\r\nバックアップを読み込めません。\r\n") + choice.reason);
        return view.FocusAndSelect(IDC_BACKUP_LIST);
    }
    if (choice.plan.changes.empty()) {
        m_ctx.ui.Message(when + J(" のバックアップは\r\nOvraの今の設定と同じです。"));
        return view.FocusAndSelect(IDC_BACKUP_LIST);
    }
    // Short lines: a box breaks long ones where it likes.
    std::string question = when + J(" のバックアップに\r\nOvraの設定を戻します。\r\n") +
                           J("変わる項目（パスワードは *）：\r\n");
    for (const settings::ItemChange& change : choice.plan.changes) question += "\r\n" + settings::ChangeLine(change);
    if (HasUnappliedEdits(m_ctx.store)) question += J("\r\n\r\nまだ適用していない設定の変更は取り消されます。");
    question += J("\r\n\r\nよろしいですか？");
    if (!m_ctx.ui.AskYesNo(question)) return view.FocusAndSelect(IDC_BACKUP_LIST);
    m_chosen = row;
    view.EndDialog(IDOK);
}

void RunRestore(DesktopContext& ctx) {
    // Discovery tells the user when there is no device.
    if (!ctx.com.Connect()) return;
    {
        auto window = ctx.ui.ShowMessageWindow(J("Ovraと通信中・・"));
        if (!settings::ReadTableForRestore(ctx.com, ctx.ui)) return;
    }
    if (const std::string refusal = settings::BackupFolderRefusal(); !refusal.empty()) return ctx.ui.Message(refusal);
    std::vector<RestoreChoice> choices = RestoreChoices(ctx.com.m_values);
    if (choices.empty()) return ctx.ui.Message(settings::NoBackupText(ctx.com.m_values[kItemSerialNumber]));

    RestoreLogic window(ctx, std::move(choices));
    if (ctx.windows.RunModal(window) != IDOK) return;
    const settings::RestorePlan& plan = window.Chosen().plan;
    SetupWaitLogic wait(
        [&ctx, &plan](const settings::StepReport& onStep) { return WriteRestoredTable(ctx, plan, onStep); });
    ctx.windows.RunModal(wait);
    if (!wait.m_bApplied) return;
    SetupPostLogic post;
    ctx.windows.RunModal(post);
}

} // namespace pages
