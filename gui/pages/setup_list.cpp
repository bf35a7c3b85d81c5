/*
 * Lists every working setting under five headings and checks them all before the apply.
 * OnInitDialog adds the rows, and it marks a row "(更新)" when any item that row compares is changed
 * in the store. FitList then sizes the columns and fixes the list's size to its rows. OnOK runs
 * the checks in a fixed order and stops at the first failure, so one message is shown at a time.
 * CDialogSetupWait is the caption-only window that runs an apply function from its first timer
 * tick; it records the result in m_bApplied and always ends with IDOK.
 */
#include "gui/pages/setup_list.h"

#include <algorithm>
#include <utility>

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/platform/codepage.h"
#include "gui/pages/text_checks.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Column widths of the design; a column widens where this screen's font
// needs more room, so no label is cut.
const int kColumnWidth[3] = {160, 200, 320};

} // namespace

CDialogSetupList::CDialogSetupList(QWidget* owner)
    : CSetupPage(owner, SetupStep::List, "設定内容の一覧表示と適用", 90, "設定適用") {
    m_list = new QTreeWidget(this);
    SetControlId(m_list, IDC_LIST);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The columns fill the list; an overlong content has its tooltip.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHeaderLabels({U("手順名"), U("項目名"), U("内容")});
    // With no stretching section, the widths FitList sets stay exactly as computed.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionsMovable(false);
    m_list->setColumnWidth(0, kColumnWidth[0]);
    m_list->setColumnWidth(1, kColumnWidth[1]);
    m_list->setColumnWidth(2, kColumnWidth[2]);

    QVBoxLayout* body = Body();
    body->addSpacing(4);
    AddText(body, "現在の設定内容は次の通りです。確認してください。");
    body->addWidget(m_list);
    body->addSpacing(4);
    AddText(body, "設定内容に問題がなければ、下の「設定適用」ボタンをクリックしてください。");
    AddText(body, "設定内容がＯｖｒａに保存されます。保存先はＯｖｒａのフラッシュメモリですので、");
    AddText(body, "ＵＳＢケーブルを抜いても、ＡＣアダプターを抜いても消えません。");
    AddText(body, "修正が必要な場合は、下の「戻る」ボタンをクリックして、該当する設定画面で修正してください。");
    AddText(body, "設定の内容は下の「設定適用」が押されてはじめて有効になります。");
    AddText(body, "ＰＣの機種によっては、設定完了まで３０秒程度かかります。");
}

// Days whose item is "1" are listed from Monday to Sunday, and the hour and minute are added
// unpadded. For example, Monday and Friday with "9" and "30" give "月金曜日 9時30分". With no day set,
// the text starts at "曜日".
std::string CDialogSetupList::ReportScheduleText(const std::string (&work)[kItemCount]) {
    const char* letters[7] = {"月", "火", "水", "木", "金", "土", "日"};
    std::string text;
    for (int i = 0; i < 7; ++i)
        if (work[kItemReportMonday + i] == "1") text += J(letters[i]);
    return text + J("曜日 ") + work[kItemReportHour] + J("時") + work[kItemReportMinute] + J("分");
}

// Rows are inserted at m_nRow, which counts up from the reset in OnInitDialog. A heading fills
// only column 0.
void CDialogSetupList::AddHeading(const char* heading) {
    auto* row = new QTreeWidgetItem;
    row->setText(0, U(heading));
    m_list->insertTopLevelItem(m_nRow++, row);
    row->setFirstColumnSpanned(true); // a heading may be longer than its column
}

// A row is marked when any index in `compared` is changed. An empty list, as for the date row, is
// never marked.
void CDialogSetupList::AddValue(const char* label, const std::string& content, std::initializer_list<int> compared) {
    bool changed = false;
    for (int index : compared) changed = changed || frame::App().m_store.IsChanged(index);
    QString shownLabel = (changed ? U("(更新) ") : QString()) + U(label);
    // The password itself never appears in the list.
    const QString shownContent = shownLabel.contains(U("パスワード")) ? QStringLiteral("*") : frame::FromCp932(content);
    auto* row = new QTreeWidgetItem;
    row->setText(1, shownLabel);
    row->setText(2, shownContent);
    row->setToolTip(2, shownContent); // a long address may not fit its column
    m_list->insertTopLevelItem(m_nRow++, row);
}

bool CDialogSetupList::OnInitDialog() {
    SetFrameTexts(true, true);
    const auto& work = frame::App().m_store.m_strWorkValue;
    m_nRow = 0;
    AddHeading("回線の基本設定");
    // Each row compares every item its page writes, so that no change the
    // apply sends goes unmarked (the kind of FAX-ID, the weekdays, ...).
    AddValue("FAX-ID", work[kItemFaxId], {kItemFaxId, kItemFaxIdKind, kItemLineKind});
    AddHeading("呼出回数・他の設定");
    AddValue("ベル回数", work[kItemRingCount] + J("回"), {kItemRingCount});
    // Only "0" shows OFF; any other value shows ON.
    AddValue("スピーカーのＯＮ／ＯＦＦ", work[kItemSpeaker] == "0" ? J("ＯＦＦ") : J("ＯＮ"), {kItemSpeaker});
    // This row shows a fixed text and compares no item.
    AddValue("日付と時刻", J("ＰＣから取得"), {});
    AddHeading("送信元のメールアドレスの設定");
    AddValue("メールアカウント名", work[kItemSmtpAccount], {kItemSmtpAccount});
    AddValue("パスワード", "*", {kItemSmtpPassword});
    AddValue("送信メールサーバー (ＳＭＴＰサーバー)", work[kItemSmtpServer], {kItemSmtpServer});
    AddValue("送信元のメールアドレス", work[kItemSenderAddress], {kItemSenderAddress, kItemSenderName});
    AddValue("SMTPポート番号", work[kItemSmtpPort], {kItemSmtpPort, kItemSmtpAuth});
    AddHeading("転送先と通知先の指定");
    AddValue("転送先メールアドレス(１)", work[kItemForwardAddress1], {kItemForwardAddress1, kItemForwardOn});
    AddValue("転送先メールアドレス(２)", work[kItemForwardAddress2], {kItemForwardAddress2});
    AddValue("通知先メールアドレス", work[kItemNotifyAddress], {kItemNotifyAddress});
    AddHeading("通信レポートの送信設定");
    AddValue("通信レポート送信先メールアドレス", work[kItemReportAddress], {kItemReportAddress, kItemReportOn});
    AddValue("通信レポートの送信頻度", ReportScheduleText(work),
             {kItemReportHour, kItemReportMinute, kItemReportMonday, kItemReportMonday + 1, kItemReportMonday + 2,
              kItemReportMonday + 3, kItemReportMonday + 4, kItemReportMonday + 5, kItemReportMonday + 6});
    FitList();
    StartPlacementTimer();
    return true;
}

void CDialogSetupList::FitList() {
    // Labels always fit; contents up to the design width scaled to the font.
    const QFontMetrics metrics = m_list->fontMetrics();
    const double scale = std::max(1.0, metrics.height() / 12.0);
    int labelWidth = kColumnWidth[1];
    int contentWidth = kColumnWidth[2];
    for (int r = 0; r < m_list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* row = m_list->topLevelItem(r);
        // A label or content wider than its design width widens its column by its advance plus 16.
        // The design width is the lower bound for both columns.
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(row->text(1)) + 16);
        contentWidth = std::max(contentWidth, metrics.horizontalAdvance(row->text(2)) + 16);
    }
    // Because the cap is never below 320, the content column never narrows below its design width,
    // and a longer content is cut and keeps its tooltip.
    contentWidth = std::min(contentWidth, static_cast<int>(kColumnWidth[2] * scale));
    m_list->setColumnWidth(1, labelWidth);
    m_list->setColumnWidth(2, contentWidth);
    // Every row at once, with some air between the lines.
    const int rowHeight = metrics.height() + 6;
    for (int r = 0; r < m_list->topLevelItemCount(); ++r) m_list->topLevelItem(r)->setSizeHint(0, QSize(0, rowHeight));
    const int frame = 2 * m_list->frameWidth();
    const int headerHeight = std::max(m_list->header()->sizeHint().height(), metrics.height() + 10);
    // The 19 rows (5 headings and 14 values) with a font 14 high take 19 × 20 = 380 pixels, plus
    // the header, the frame and 10.
    const int height = headerHeight + m_list->topLevelItemCount() * rowHeight + frame + 10;
    // Column 0 keeps its design width of 160, and no scroll bar is needed because every row fits.
    m_list->setFixedSize(kColumnWidth[0] + labelWidth + contentWidth + frame + 4, height);
}

// Used with `emptyOk` true, an empty value passes before any other test; otherwise it gets the
// "not set" message. Limits count the bytes of the stored string.
bool CDialogSetupList::CheckLength(const std::string& value, const std::string& label, int limit, bool emptyOk) {
    if (value.empty() && emptyOk) return true;
    if (static_cast<int>(value.size()) > limit) {
        Message(pages::Format(J("%sの設定文字数が%d文字を越えています。"), label, limit));
        return false;
    }
    if (value.empty()) {
        Message(label + J("が設定されていません。"));
        return false;
    }
    return true;
}

// The chain runs in this order: length, then half-width text.
bool CDialogSetupList::CheckText(const std::string& value, const std::string& label, int limit, bool emptyOk) {
    if (value.empty() && emptyOk) return true;
    if (!CheckLength(value, label, limit, emptyOk)) return false;
    if (!pages::IsHalfWidth(value)) {
        Message(label + J("は半角文字にて設定してください。"));
        return false;
    }
    return true;
}

// After CheckText, an address needs at least one "@", so "user.example" fails.
bool CDialogSetupList::CheckAddress(const std::string& value, const std::string& label, int limit, bool emptyOk) {
    if (value.empty() && emptyOk) return true;
    if (!CheckText(value, label, limit, emptyOk)) return false;
    if (value.find('@') == std::string::npos) {
        Message(label + J("はアドレス形式で設定してください。"));
        return false;
    }
    return true;
}

// The value must be non-empty and at most `limit` bytes, and its leading number must lie in [low,
// high]. An hour of "24" fails against 0 to 23.
bool CDialogSetupList::CheckNumber(const std::string& value, const std::string& label, int limit, long low, long high) {
    if (!CheckLength(value, label, limit, false)) return false;
    const long number = pages::LeadingNumber(value);
    if (number < low || number > high) {
        Message(pages::Format(J("%sの設定値が間違っています。"), label, 0));
        return false;
    }
    return true;
}

void CDialogSetupList::OnOK() {
    const auto& work = frame::App().m_store.m_strWorkValue;
    // The label follows the stored kind: "0" names the number, and any other value names the free
    // string.
    const std::string faxIdLabel = work[kItemFaxIdKind] == "0" ? J("FAX-ID番号") : J("FAX-IDフリー文字列");
    // The FAX-ID alone may be empty here. The && chain stops at the first failing check, so each
    // attempt shows at most one message.
    const bool passed = CheckText(work[kItemFaxId], faxIdLabel, 20, true) &&
                        CheckText(work[kItemSmtpAccount], J("メールアカウント名"), 63, false) &&
                        CheckText(work[kItemSmtpPassword], J("メールパスワード"), 16, false) &&
                        CheckText(work[kItemSmtpServer], J("送信メールサーバー (ＳＭＴＰサーバー)"), 32, false) &&
                        CheckAddress(work[kItemSenderAddress], J("送信元のメールアドレス"), 63, false) &&
                        CheckAddress(work[kItemForwardAddress1], J("転送先メールアドレス(１)"), 63, false) &&
                        CheckAddress(work[kItemForwardAddress2], J("転送先メールアドレス(２)"), 63, true) &&
                        CheckAddress(work[kItemNotifyAddress], J("通知先メールアドレス"), 63, true) &&
                        CheckAddress(work[kItemReportAddress], J("通信レポート送信先メールアドレス"), 63, false) &&
                        CheckNumber(work[kItemReportHour], J("通信レポート時刻の時間"), 2, 0, 23) &&
                        CheckNumber(work[kItemReportMinute], J("通信レポート時刻の分"), 2, 0, 59);
    if (!passed) return;
    bool anyDay = false;
    // At least one weekday must be "1". The report has no off state to fall back on.
    for (int i = 0; i < 7; ++i) anyDay = anyDay || work[kItemReportMonday + i] == "1";
    if (!anyDay) return Message(J("通信レポートの曜日設定は少なくとも１つ設定してください。"));
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------

CDialogSetupWait::CDialogSetupWait(QWidget* owner, std::function<bool()> apply)
    : CDialog(owner), m_apply(std::move(apply)) {
    // A caption without close box or system menu, and no buttons.
    SetCaption(U("Ｏｖｒａ：設定ガイド 【設定中】"), false);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(32, 24, 32, 24);
    top->setSpacing(10);
    top->setSizeConstraint(QLayout::SetFixedSize);
    for (const char* s :
         {"設定内容をＯｖｒａに適用しています。", "ＰＣの機種によって異なりますが、設定完了まで３０秒程度かかります。",
          "しばらくお待ちください・・・"}) {
        auto* label = new QLabel(U(s), this);
        label->setAlignment(Qt::AlignCenter);
        top->addWidget(label);
    }
}

// The window is centred on the owner's frame before it shows. The 100 ms tick starts the apply
// only after the window has appeared.
bool CDialogSetupWait::OnInitDialog() {
    if (QWidget* owner = parentWidget()) {
        adjustSize();
        const QRect o = owner->frameGeometry();
        move(o.center() - rect().center());
    }
    SetTimer(1, 100);
    return true;
}

void CDialogSetupWait::OnTimer(int id) {
    if (id != 1) return;
    // The timer is killed before the blocking apply, so the tick cannot run a second time.
    KillTimer(1);
    // The apply blocks the thread; the window must be on screen before it starts.
    PaintNow();
    // Without an apply function m_bApplied stays false. The window ends with IDOK either way, so
    // callers such as RunApply must read m_bApplied.
    m_bApplied = m_apply && m_apply();
    EndDialog(IDOK);
}
