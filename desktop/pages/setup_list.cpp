/*
 * Builds the settings list page and the apply that follows it. SettingsListRows reads the store's
 * working values through a RowBuilder, which marks rows whose items changed and masks passwords.
 * SetupListLogic shows those rows and, on Next, runs ApplyCheckMessage, so the page moves on only
 * when every value passes the shared text checks. SetupWaitLogic then runs the apply on its first
 * timer tick, showing each write step as it is reached, keeps the outcome in m_bApplied and closes
 * itself.
 */
#include "desktop/pages/setup_list.h"

#include <initializer_list>
#include <utility>

#include "core/platform/codepage.h"
#include "core/settings/item_table.h"
#include "desktop/pages/text_checks.h"
#include "desktop/window_texts.h"

namespace {

// Number of the wait window's one-shot timer; OnTimer ignores any other number.
constexpr int kApplyTimer = 1;

// Collects the list rows in the order they are added; it holds the store only to ask which items
// changed.
class RowBuilder {
public:
    explicit RowBuilder(const SettingsStore& store) : m_store(store) {}

    void Heading(const char* heading) { m_rows.push_back({heading, "", ""}); }

    // `content` is CP932; `compared` the items whose change marks the row.
    void Value(const char* label, const std::string& content, std::initializer_list<int> compared) {
        bool changed = false;
        bool password = false;
        // A row is marked when any compared item changed, and masked when any compared item is a
        // password item. An empty list, as for the clock row, never marks the row.
        for (int index : compared) {
            changed = changed || m_store.IsChanged(index);
            password = password || settings::IsPasswordItem(index);
        }
        // The mark is a prefix on the label, so a changed port shows as "(更新) SMTPポート番号".
        const std::string shownLabel = (changed ? std::string("(更新) ") : std::string()) + label;
        // The password itself never appears in the list.
        m_rows.push_back({"", shownLabel, password ? std::string("*") : platform::Cp932ToUtf8(content)});
    }

    // Moves the rows out, so it is called once, after the last row.
    std::vector<IWindowView::Row> Take() { return std::move(m_rows); }

private:
    const SettingsStore& m_store;
    std::vector<IWindowView::Row> m_rows;
};

} // namespace

// The weekdays whose value is "1" are listed Monday first. With none set, the text starts directly
// with 曜日, but CheckWeekdays stops such a table before any apply.
std::string ReportScheduleText(const Table& work) {
    const char* letters[7] = {"月", "火", "水", "木", "金", "土", "日"};
    std::string text;
    // The seven weekday items are consecutive from kItemReportMonday, Monday to Sunday.
    for (int i = 0; i < 7; ++i)
        if (work[kItemReportMonday + i] == "1") text += J(letters[i]);
    // Hour and minute are shown exactly as stored, without padding: a minute of "0" stays "0",
    // which gives "9時0分".
    return text + J("曜日 ") + work[kItemReportHour] + J("時") + work[kItemReportMinute] + J("分");
}

std::vector<IWindowView::Row> SettingsListRows(const SettingsStore& store) {
    const auto& work = store.m_strWorkValue;
    RowBuilder rows(store);
    rows.Heading("回線の基本設定");
    // Each row compares every item its page writes, so that no change the
    // apply sends goes unmarked (the kind of FAX-ID, the weekdays, ...).
    rows.Value("FAX-ID", work[kItemFaxId], {kItemFaxId, kItemFaxIdKind, kItemLineKind});
    rows.Heading("呼出回数・他の設定");
    rows.Value("ベル回数", work[kItemRingCount] + J("回"), {kItemRingCount});
    rows.Value("スピーカーのＯＮ／ＯＦＦ", work[kItemSpeaker] == "0" ? J("ＯＦＦ") : J("ＯＮ"), {kItemSpeaker});
    rows.Value("日付と時刻", J("ＰＣから取得"), {});
    rows.Heading("送信元のメールアドレスの設定");
    rows.Value("メールアカウント名", work[kItemSmtpAccount], {kItemSmtpAccount});
    rows.Value("パスワード", work[kItemSmtpPassword], {kItemSmtpPassword});
    rows.Value("送信メールサーバー (ＳＭＴＰサーバー)", work[kItemSmtpServer], {kItemSmtpServer});
    rows.Value("送信元のメールアドレス", work[kItemSenderAddress], {kItemSenderAddress, kItemSenderName});
    rows.Value("SMTPポート番号", work[kItemSmtpPort], {kItemSmtpPort, kItemSmtpAuth});
    rows.Heading("転送先と通知先の指定");
    rows.Value("転送先メールアドレス(１)", work[kItemForwardAddress1], {kItemForwardAddress1, kItemForwardOn});
    rows.Value("転送先メールアドレス(２)", work[kItemForwardAddress2], {kItemForwardAddress2});
    rows.Value("通知先メールアドレス", work[kItemNotifyAddress], {kItemNotifyAddress});
    rows.Heading("通信レポートの送信設定");
    rows.Value("通信レポート送信先メールアドレス", work[kItemReportAddress], {kItemReportAddress, kItemReportOn});
    // The schedule row compares hour, minute and all seven weekday items, so ticking only Saturday
    // still marks it.
    rows.Value("通信レポートの送信頻度", ReportScheduleText(work),
               {kItemReportHour, kItemReportMinute, kItemReportMonday, kItemReportMonday + 1, kItemReportMonday + 2,
                kItemReportMonday + 3, kItemReportMonday + 4, kItemReportMonday + 5, kItemReportMonday + 6});
    return rows.Take();
}

std::optional<std::string> ApplyCheckMessage(const Table& work) {
    using namespace pages;
    // Kind "0" names the field as the FAX-ID number in the message; any other kind names it as
    // free text.
    const std::string faxIdLabel = work[kItemFaxIdKind] == "0" ? J("FAX-ID番号") : J("FAX-IDフリー文字列");
    // Every check runs when the array is built, and this order decides which message is shown. For
    // example, with an empty sender address and an hour of "24", only the sender message is
    // reported.
    const CheckResult results[] = {
        CheckText(work[kItemFaxId], faxIdLabel, 20, true),
        CheckText(work[kItemSmtpAccount], J("メールアカウント名"), 63, false),
        CheckText(work[kItemSmtpPassword], J("メールパスワード"), 16, false),
        CheckText(work[kItemSmtpServer], J("送信メールサーバー (ＳＭＴＰサーバー)"), 32, false),
        CheckAddress(work[kItemSenderAddress], J("送信元のメールアドレス"), 63, false),
        CheckAddress(work[kItemForwardAddress1], J("転送先メールアドレス(１)"), 63, false),
        CheckAddress(work[kItemForwardAddress2], J("転送先メールアドレス(２)"), 63, true),
        CheckAddress(work[kItemNotifyAddress], J("通知先メールアドレス"), 63, true),
        CheckAddress(work[kItemReportAddress], J("通信レポート送信先メールアドレス"), 63, false),
        CheckNumber(work[kItemReportHour], J("通信レポート時刻の時間"), 2, 0, 23),
        CheckNumber(work[kItemReportMinute], J("通信レポート時刻の分"), 2, 0, 59),
        CheckWeekdays(work),
    };
    // An engaged result is a failure message, so the first one found is returned.
    for (const CheckResult& result : results)
        if (result) return result;
    return std::nullopt;
}

SetupListLogic::SetupListLogic(DesktopContext& ctx)
    : SetupPageLogic(ctx, SetupStep::List, IDD_SETUP_LIST, "設定内容の一覧表示と適用") {}

std::vector<int> SetupListLogic::PageControls() const { return {IDC_SETTINGS_LIST}; }

void SetupListLogic::OnInit(IWindowView& view) {
    // The apply button keeps its caption, and back works in both modes.
    SetFrameTexts(view, true, true);
    // The rows are rebuilt from the store on each init, so marks reflect the current working
    // values.
    InitPage(view);
    view.FocusAndSelect(FirstField(view));
}

void SetupListLogic::InitPage(IWindowView& view) { view.SetRows(IDC_SETTINGS_LIST, SettingsListRows(m_ctx.store)); }

// Returning false keeps the user on the list with the first failing message; only true lets the
// page move on to the apply.
bool SetupListLogic::Next(IWindowView&) {
    if (auto failed = ApplyCheckMessage(m_ctx.store.m_strWorkValue)) {
        Message(*failed);
        return false;
    }
    return true;
}

SetupWaitLogic::SetupWaitLogic(Apply apply) : m_apply(std::move(apply)) {}

// Wraps a plain apply so that it ignores step reports. An empty function stays an empty Apply, so
// the window then only shows.
SetupWaitLogic::SetupWaitLogic(std::function<bool()> apply)
    : m_apply(apply ? Apply([apply](const settings::StepReport&) { return apply(); }) : Apply()) {}

const char* SetupWaitLogic::StepText(settings::WriteStep step) {
    switch (step) {
    case settings::WriteStep::Reading: return TXT_WAIT_STEP_READING;
    case settings::WriteStep::Writing: return TXT_WAIT_STEP_WRITING;
    case settings::WriteStep::Restarting: return TXT_WAIT_STEP_RESTARTING;
    case settings::WriteStep::Checking: return TXT_WAIT_STEP_CHECKING;
    }
    // A value outside the four steps gives an empty text.
    return "";
}

// The 100 ms delay lets the window appear before the first tick.
void SetupWaitLogic::OnInit(IWindowView& view) { view.SetTimer(kApplyTimer, 100); }

void SetupWaitLogic::OnTimer(IWindowView& view, int timer) {
    if (timer != kApplyTimer) return;
    // Timers repeat until they are killed, so killing this one first makes the apply run only
    // once, even though it blocks through later periods.
    view.KillTimer(kApplyTimer);
    // The window must be on screen before the apply starts; while it runs,
    // its waits repaint the window, with each step as it is reached.
    view.PaintNow();
    // Without an apply, m_bApplied stays false. The step callback sets the text and repaints at
    // once because the thread stays blocked until the apply returns.
    m_bApplied = m_apply && m_apply([&view](settings::WriteStep step) {
                     view.SetText(IDC_WAIT_STEP, StepText(step));
                     view.PaintNow();
                 });
    // Closes with IDOK whatever the result, so callers must read m_bApplied.
    view.EndDialog(IDOK);
}

// Only sets the note and ends nothing, so the window stays open.
void SetupWaitLogic::OnCancel(IWindowView& view) { view.SetText(IDC_WAIT_NOTE, TXT_WAIT_CANNOT_STOP); }
