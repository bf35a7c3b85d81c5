/*
 * Builds the frame shared by the settings pages, plus the navigator's intro and completion pages.
 * Each CSetupPage gets a breadcrumb box, an empty body that subclasses fill through Body(), and
 * back, next and cancel buttons. OnInitDialog picks the breadcrumb texts from kFrameTexts by the
 * page's SetupStep and by m_bNavi. Back ends the dialog with IDOK after setting m_bBack, so the
 * caller must read that flag to tell back from next. Pages move themselves down by their own
 * offset on a one-shot timer once they are shown.
 */
#include "gui/pages/setup_page.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/platform/codepage.h"
#include "gui/frame/app_base.h"
#include "gui/frame/frame.h"

namespace {

// One row per SetupStep, in the enum's order, because FrameTextsOf indexes this table by the
// step's integer value. A step added to the enum needs a row at the same position. The completion
// row has an empty single-page line.
const FrameTexts kFrameTexts[] = {
    {"Ｏｖｒａ：設定ナビ  【回線の基本設定】", "【回線の基本設定】 → 呼出回数・他の設定  → メール送信の設定 → ",
     "→ 転送先と通知先の指定 → 通信レポートの送信設定 → 設定内容の一覧表示と適用 → 設定完了",
     "【回線の基本設定】→ 設定内容の一覧表示と適用 → 設定完了"},
    {"Ｏｖｒａ：設定ナビ 【呼出回数・他の設定】", "回線の基本設定 → 【呼出回数・他の設定】  → メール送信の設定 → ",
     "→ 転送先と通知先の指定 → 通信レポートの送信設定 → 設定内容の一覧表示と適用 → 設定完了",
     "【呼出回数・他の設定】→ 設定内容の一覧表示と適用 → 設定完了"},
    {"Ｏｖｒａ：設定ナビ  【メール送信の設定】", " 回線の基本設定 → 呼出回数・他の設定  → 【メール送信の設定】 → ",
     "→ 転送先と通知先の指定 → 通信レポートの送信設定 → 設定内容の一覧表示と適用 → 設定完了",
     "【メール送信の設定】→ 設定内容の一覧表示と適用 → 設定完了"},
    {"Ｏｖｒａ：設定ナビ  【転送先と通知先の指定】", " 回線の基本設定 → 呼出回数・他の設定  → メール送信の設定 → ",
     "→ 【転送先と通知先の指定】 → 通信レポートの送信設定 → 設定内容の一覧表示と適用 → 設定完了",
     "【転送先と通知先の指定】→ 設定内容の一覧表示と適用 → 設定完了"},
    {"Ｏｖｒａ：設定ナビ  【通信レポートの送信設定】", " 回線の基本設定 → 呼出回数・他の設定  → メール送信の設定 → ",
     "→ 転送先と通知先の指定 → 【通信レポートの送信設定】 → 設定内容の一覧表示と適用 → 設定完了",
     "【通信レポートの送信設定】→ 設定内容の一覧表示と適用 → 設定完了"},
    {"Ｏｖｒａ：設定ナビ  【設定内容の一覧表示と適用】", " 回線の基本設定 → 呼出回数・他の設定  → メール送信の設定 → ",
     "→ 転送先と通知先の指定 → 通信レポートの送信設定 → 【設定内容の一覧表示と適用】 → 設定完了",
     "【設定内容の一覧表示と適用】 → 設定完了"},
    {"Ｏｖｒａ：設定ナビ  【設定完了】", "回線の基本設定  → メール送信の設定 → ",
     "→ 転送先と通知先の指定 → 通信レポートの送信設定 → 設定内容の一覧表示と適用 →【設定完了】", ""},
};

// Every literal here is UTF-8 source text. Work and Bytes, by contrast, convert the CP932 values
// of the store.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The breadcrumb box: a frame holding the two read-only title edits. The
// edits are as wide as the longest breadcrumb so that no line is cut.
QGroupBox* MakeTitleBox(QWidget* parent, QLineEdit*& edit1, QLineEdit*& edit2) {
    auto* box = new QGroupBox(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(2);
    edit1 = new QLineEdit(box);
    edit2 = new QLineEdit(box);
    // Measured with the first edit's font over every breadcrumb of every step and mode, so no
    // later text needs a wider edit.
    int widest = 0;
    for (const auto& t : kFrameTexts) {
        for (const char* s : {t.naviLine1, t.naviLine2, t.singleLine1})
            widest = std::max(widest, edit1->fontMetrics().horizontalAdvance(U(s)));
    }
    for (QLineEdit* e : {edit1, edit2}) {
        // Read-only edits are skipped by CheckEncodable. With no focus, Tab never stops on the
        // breadcrumbs.
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setMinimumWidth(widest + 24);
        layout->addWidget(e);
    }
    CDialog::SetControlId(edit1, IDC_TITLE1);
    CDialog::SetControlId(edit2, IDC_TITLE2);
    return box;
}

// A static text shown as written, added to `layout`.
QLabel* AddLabel(QWidget* parent, QBoxLayout* layout, const char* utf8) {
    auto* label = new QLabel(U(utf8), parent);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    return label;
}

// The sunken line above a page's buttons.
QFrame* MakeSeparator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QPushButton* MakeButton(QWidget* parent, int id, const char* caption) {
    auto* button = new QPushButton(U(caption), parent);
    // With auto-default off, Enter goes only to the button a page makes default with setDefault,
    // not to whichever button has focus.
    button->setAutoDefault(false);
    // The width is at least 88 pixels, otherwise the caption's hint plus 12. A hint of 60 gives
    // 88; a hint of 100 gives 112.
    button->setMinimumWidth(std::max(88, button->sizeHint().width() + 12));
    CDialog::SetControlId(button, id);
    return button;
}

QHBoxLayout* ButtonRow() {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    return row;
}

void MoveDown(QWidget* window, int offset) {
    // A page that ended before its first tick stays closed.
    if (!window->isVisible()) return;
    // Moves from the current frame position, so the offset adds to wherever the window was first
    // placed. Raise, show and activate bring it to the front after the move.
    const QRect r = window->frameGeometry();
    window->move(r.left(), r.top() + offset);
    window->raise();
    window->show();
    window->activateWindow();
}

} // namespace

// For example, SetupStep::Smtp is 2 and reads the third row. There is no bounds check, so the step
// must be one of the seven enum values.
const FrameTexts& FrameTextsOf(SetupStep step) { return kFrameTexts[static_cast<int>(step)]; }

CSetupPage::CSetupPage(QWidget* owner, SetupStep step, const char* resourceTitle, int placementOffset,
                       const char* nextCaption)
    : CDialog(owner), m_step(step), m_strResourceTitle(U(resourceTitle)), m_nPlacementOffset(placementOffset) {
    setWindowTitle(m_strResourceTitle);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(12, 10, 12, 10);
    top->setSpacing(8);
    // The dialog takes exactly the size its layout asks for, and the user cannot resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);

    top->addWidget(MakeTitleBox(this, m_editTitle1, m_editTitle2));

    m_body = new QVBoxLayout;
    m_body->setSpacing(4);
    top->addLayout(m_body);

    top->addSpacing(4);
    top->addWidget(MakeSeparator(this));

    auto* row = ButtonRow();
    m_btnBack = MakeButton(this, IDC_BACK, "戻る");
    m_btnNext = MakeButton(this, IDOK, nextCaption);
    m_btnCancel = MakeButton(this, IDCANCEL, "キャンセル");
    m_btnNext->setDefault(true);
    row->addWidget(m_btnBack);
    row->addWidget(m_btnNext);
    row->addSpacing(12);
    row->addWidget(m_btnCancel);
    top->addLayout(row);

    // Buttons 1 and 2 reach OnOK / OnCancel through the dialog frame.
    connect(m_btnBack, &QPushButton::clicked, this, [this] { OnBack(); });
}

bool CSetupPage::OnInitDialog() {
    // Keeps neither flag: in navigator mode the next caption is replaced, and in single-page mode
    // back is disabled.
    SetFrameTexts(false, false);
    return true;
}

void CSetupPage::SetFrameTexts(bool keepNextCaption, bool keepBackEnabled) {
    const FrameTexts& t = FrameTextsOf(m_step);
    // Navigator mode shows both breadcrumb lines and always enables back. Single-page mode shows
    // one line, leaves the constructor's next caption, and enables back only when the caller asks.
    if (m_bNavi) {
        setWindowTitle(U(t.naviTitle));
        m_editTitle1->setText(U(t.naviLine1));
        m_editTitle2->setText(U(t.naviLine2));
        if (!keepNextCaption) m_btnNext->setText(U("次項目へ進む"));
        m_btnBack->setEnabled(true);
    } else {
        setWindowTitle(m_strResourceTitle);
        m_editTitle1->setText(U(t.singleLine1));
        m_editTitle2->clear();
        m_btnBack->setEnabled(keepBackEnabled);
    }
    // Show every breadcrumb from its first character.
    m_editTitle1->setCursorPosition(0);
    m_editTitle2->setCursorPosition(0);
}

void CSetupPage::OnTimer(int id) {
    if (id != 1) return;
    // The timer is killed before the move, so the placement runs only once.
    KillTimer(1);
    MoveDown(this, m_nPlacementOffset);
}

void CSetupPage::OnBack() {
    // Back and next both end with IDOK. The flag, set first, is the only thing that tells the
    // caller to step back instead of forward.
    m_bBack = true;
    EndDialog(IDOK);
}

QLabel* CSetupPage::AddText(QBoxLayout* layout, const char* utf8) { return AddLabel(this, layout, utf8); }

QLineEdit* CSetupPage::MakeEdit(int id, int widthChars, bool centred) {
    auto* edit = new QLineEdit(this);
    SetControlId(edit, id);
    // The width is in digit widths plus 12 pixels: 40 characters at an 8-pixel '0' give 332. The
    // width is fixed, so the layout never stretches the edit.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * widthChars + 12);
    if (centred) edit->setAlignment(Qt::AlignCenter);
    return edit;
}

// The store holds CP932 bytes, and the index must be a valid item of the working array.
QString CSetupPage::Work(int index) { return frame::FromCp932(frame::App().m_store.m_strWorkValue[index]); }

std::string CSetupPage::Bytes(const QLineEdit* edit) { return frame::ToCp932(edit->text()); }

void CSetupPage::Message(const std::string& cp932) { frame::MessageBox(this, cp932); }

bool CSetupPage::CheckEncodable() {
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        // Read-only edits such as the breadcrumbs are skipped. The first editable field that fails
        // ends the loop, so only one message is shown.
        if (edit->isReadOnly() || platform::IsStorableText(edit->text().toStdString())) continue;
        Message(
            J("Ｏｖｒａでは使用できない文字が入力されています。\r\nその文字を削除するか、別の文字に置き換えてください"
              "。"));
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

CDialogSetupGuide::CDialogSetupGuide(QWidget* owner) : CDialog(owner) {
    setWindowTitle(U("Ｏｖｒａ：設定ナビ"));
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(16, 14, 16, 12);
    top->setSpacing(6);
    top->setSizeConstraint(QLayout::SetFixedSize);
    auto text = [&](const char* s, int indent = 0) { AddLabel(this, top, s)->setContentsMargins(indent, 0, 0, 0); };
    text("設定ナビでは、Ｏｖｒａの各種設定を快適に行っていただけるようにご案内します。");
    text("（慣れてきたら、メニュー「設定」から項目を選び、直接、変更してください）");
    top->addSpacing(8);
    text("設定に順序はありませんが、設定ナビでは次の順序で進みます。");
    for (const char* s : {"・回線の基本設定", "・呼出回数・他の設定", "・メール送信の設定", "・転送先と通知先の指定",
                          "・通信レポートの送信設定"})
        text(s, 24);
    text("これらの設定が完了したら、「設定内容の一覧表示と適用」に進みます。");
    top->addSpacing(8);
    text("※ 設定の現在位置は、各設定画面の上部に【 】で表示していますので参考にしてください。");
    top->addSpacing(4);

    auto* note = new QGroupBox(this);
    auto* noteLayout = new QVBoxLayout(note);
    noteLayout->setContentsMargins(12, 8, 12, 8);
    noteLayout->setSpacing(2);
    for (const char* s : {"設定の内容は「設定内容の一覧表示と適用」画面の「設定適用」ボタンが",
                          "押されてはじめて有効になります。このことは「設定適用」ボタンを",
                          "押すまでは試行錯誤ができることを意味します。安心して進んでください。"})
        AddLabel(note, noteLayout, s);
    top->addWidget(note);
    top->addSpacing(4);
    text("では、「設定の開始」ボタンを押して設定を開始してください。");
    top->addSpacing(6);

    auto* row = ButtonRow();
    auto* start = MakeButton(this, IDOK, "設定の開始");
    auto* cancel = MakeButton(this, IDCANCEL, "キャンセル");
    start->setDefault(true);
    row->addWidget(start);
    row->addWidget(cancel);
    top->addLayout(row);
}

bool CDialogSetupGuide::OnInitDialog() {
    // The 10 ms one-shot timer makes the move in OnTimer happen after the dialog is on screen.
    SetTimer(1, 10);
    return true;
}

void CDialogSetupGuide::OnTimer(int id) {
    if (id != 1) return;
    KillTimer(1);
    // Uses a fixed offset of 10, whereas settings pages take theirs from the constructor.
    MoveDown(this, 10);
}

// ---------------------------------------------------------------------------

CDialogSetupPost::CDialogSetupPost(QWidget* owner) : CDialog(owner) {
    setWindowTitle(U("設定完了"));
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(12, 10, 12, 10);
    top->setSpacing(5);
    top->setSizeConstraint(QLayout::SetFixedSize);
    top->addWidget(MakeTitleBox(this, m_editTitle1, m_editTitle2));
    top->addSpacing(6);
    auto text = [&](const char* s) { return AddLabel(this, top, s); };
    QLabel* done = text("設定が完了しました。");
    QFont bold = done->font();
    bold.setBold(true);
    done->setFont(bold);
    top->addSpacing(6);
    text("メニュー「動作確認」で、メール送信の動作確認ができます。");
    text("Ｏｖｒａから「通信レポート送信先メールアドレス」宛てに試験メールが送信されます。");
    text("普段お使いのメールソフトで受信を確認してください。確認できたら、それをもって、");
    text("Ｏｖｒａ本体、設定内容、ＬＡＮ回線、プロバイダ、メールサーバーのすべてが正常であることを意味します。");
    text("また、知人等に依頼し、実際にＦＡＸを送信してもらい、最終的な動作確認を行ってください。");
    top->addSpacing(6);
    text("今後は、Ｏｖｒａで、新しいＦＡＸ受信のあり方を堪能してください。");
    top->addSpacing(10);
    text("【ご参考】");
    text("設定内容の変更はいつでも行えます。");
    text("設定内容の一部を変更する場合は、メニュー「設定」から項目を選び、直接変更してください。");
    text("変更すると「設定内容の一覧表示と適用」において、変更した項目に（更新）の文字が付加されます。");
    text("設定ナビを利用しても、もちろんＯＫです。");
    top->addSpacing(6);

    top->addWidget(MakeSeparator(this));
    auto* row = ButtonRow();
    auto* ok = MakeButton(this, IDOK, "ＯＫ");
    ok->setDefault(true);
    row->addWidget(ok);
    top->addLayout(row);
}

bool CDialogSetupPost::OnInitDialog() {
    // This page has no mode flag, so it always shows the navigator row of the Post step. Cursor
    // position 0 shows each line from its start.
    const FrameTexts& t = FrameTextsOf(SetupStep::Post);
    setWindowTitle(U(t.naviTitle));
    m_editTitle1->setText(U(t.naviLine1));
    m_editTitle2->setText(U(t.naviLine2));
    m_editTitle1->setCursorPosition(0);
    m_editTitle2->setCursorPosition(0);
    return true;
}
