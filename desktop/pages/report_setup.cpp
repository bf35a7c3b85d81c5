/*
 * Edits the communication report's address, time and weekdays in the working values. InitPage
 * shows the one stored address in both address edits. Next first checks for storable text, then
 * for a non-empty address, then that both edits match. Only after that does it store every field
 * and the report-on flag, and then test the weekdays against the whole working table.
 */
#include "desktop/pages/report_setup.h"

#include "core/device/item_index.h"
#include "core/platform/codepage.h"
#include "desktop/pages/text_checks.h"

ReportSetupLogic::ReportSetupLogic(DesktopContext& ctx)
    : SetupPageLogic(ctx, SetupStep::Report, IDD_REPORT_SETUP, "通信レポートの送信設定") {}

std::vector<int> ReportSetupLogic::PageControls() const {
    std::vector<int> ids = {IDC_REPORT_ADDRESS, IDC_REPORT_ADDRESS_AGAIN, IDC_REPORT_HOUR, IDC_REPORT_MINUTE,
                            IDC_AUTO_FILL};
    // Relies on IDC_MONDAY to IDC_SUNDAY being consecutive ids, as InitPage and Next also do with
    // the items from kItemReportMonday onward.
    for (int day = IDC_MONDAY; day <= IDC_SUNDAY; ++day) ids.push_back(day);
    return ids;
}

void ReportSetupLogic::InitPage(IWindowView& view) {
    ShowText(view, IDC_REPORT_ADDRESS, kItemReportAddress);
    ShowText(view, IDC_REPORT_ADDRESS_AGAIN, kItemReportAddress);
    ShowText(view, IDC_REPORT_HOUR, kItemReportHour);
    ShowText(view, IDC_REPORT_MINUTE, kItemReportMinute);
    for (int i = 0; i < 7; ++i) view.SetChecked(IDC_MONDAY + i, Work(kItemReportMonday + i) == "1");
}

void ReportSetupLogic::PageCommand(IWindowView& view, int id) {
    if (id != IDC_AUTO_FILL) return;
    // Fills both edits from the working value of forwarding address 1; the report address itself
    // changes only when next passes.
    ShowText(view, IDC_REPORT_ADDRESS, kItemForwardAddress1);
    ShowText(view, IDC_REPORT_ADDRESS_AGAIN, kItemForwardAddress1);
}

bool ReportSetupLogic::Next(IWindowView& view) {
    if (!CheckStorable(view, {IDC_REPORT_ADDRESS, IDC_REPORT_ADDRESS_AGAIN, IDC_REPORT_HOUR, IDC_REPORT_MINUTE}))
        return false;
    const std::string address = Field(view, IDC_REPORT_ADDRESS);
    if (address.empty()) {
        Message(J("メールアドレスを入力してください。"));
        return false;
    }
    if (address != Field(view, IDC_REPORT_ADDRESS_AGAIN)) {
        Message(J("メールアドレスが一致しません。"));
        return false;
    }
    // Stored before the weekday test: a failed next keeps them (cancel reverts).
    Work(kItemReportAddress) = address;
    Work(kItemReportHour) = Field(view, IDC_REPORT_HOUR);
    Work(kItemReportMinute) = Field(view, IDC_REPORT_MINUTE);
    Work(kItemReportOn) = "1";
    for (int i = 0; i < 7; ++i) Work(kItemReportMonday + i) = view.IsChecked(IDC_MONDAY + i) ? "1" : "0";
    // CheckWeekdays gets the whole working table, so it sees the values just written above.
    if (auto failed = pages::CheckWeekdays(m_ctx.store.m_strWorkValue)) {
        Message(*failed);
        return false;
    }
    return true;
}
