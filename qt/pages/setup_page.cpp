/*
 * Builds the Qt windows of the settings navigator: the frame every settings page shares, the intro
 * page and the completion page. CPlacedDialog does not place itself when built. Its AfterInit
 * starts a one-shot timer, and on that tick the window is moved to the point PlacedPosition gives
 * for its frame and its screen's work area, then raised and activated. CSetupPage's constructor
 * lays out the breadcrumb box, an empty body and the back/next/cancel row. Subclasses fill the
 * body through Body() and the helpers. CSetupPage::AfterInit then chains the Tab order before it
 * starts the timer, so the body must be complete by then.
 */
#include "qt/pages/setup_page.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "desktop/pages/placement.h"
#include "desktop/window_texts.h"

namespace {

// Reads the bytes as UTF-8. Every text in this file goes through it, so the window texts must be
// UTF-8.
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
    // Measures each step's naviLine1, naviLine2 and singleLine1 in edit1's font, and sizes both
    // edits to the widest of them.
    int widest = 0;
    for (int step = 0; step < kSetupStepCount; ++step) {
        const FrameTexts& t = FrameTextsOf(static_cast<SetupStep>(step));
        for (const char* s : {t.naviLine1, t.naviLine2, t.singleLine1})
            widest = std::max(widest, edit1->fontMetrics().horizontalAdvance(U(s)));
    }
    for (QLineEdit* e : {edit1, edit2}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        // Adds 24 pixels to the widest text, so a text 300 px wide gives edits at least 324 px
        // wide.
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
    // Plain text, so a "<" or "&" in a text is shown as typed and never read as rich-text markup.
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
    // Without this, a button that takes focus would become the default and answer Enter. Only the
    // button given setDefault does.
    button->setAutoDefault(false);
    // At least 88 px, or the caption's size hint plus 12: a hint of 70 gives 88, a hint of 100
    // gives 112.
    button->setMinimumWidth(std::max(88, button->sizeHint().width() + 12));
    CDialog::SetControlId(button, id);
    return button;
}

QHBoxLayout* ButtonRow() {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // The stretch comes first, so the buttons added after it sit at the right edge.
    row->addStretch(1);
    return row;
}

// The controls under `item` that Tab reaches, in reading order: a grid's
// cells row by row, a box's items in turn, a group box's inside.
void CollectTabStops(QLayoutItem* item, QList<QWidget*>& out) {
    // A widget that takes Tab focus is a stop itself. One that does not, such as a group box, is
    // searched through its own layout.
    if (QWidget* w = item->widget()) {
        if (w->focusPolicy() & Qt::TabFocus)
            out << w;
        else if (w->layout())
            CollectTabStops(w->layout(), out);
        return;
    }
    QLayout* layout = item->layout();
    // Spacers and stretches have neither a widget nor a layout, so they add nothing.
    if (!layout) return;
    // Other layouts keep their item order. A grid is sorted by (row, column), so cells read row by
    // row whatever order they were added in. stable_sort keeps items sharing a cell in the order
    // they were added.
    QList<int> order;
    for (int i = 0; i < layout->count(); ++i) order << i;
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        auto cell = [grid](int i) {
            int row, column, rows, columns;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            return std::make_pair(row, column);
        };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cell(a) < cell(b); });
    }
    for (int i : order) CollectTabStops(layout->itemAt(i), out);
}

} // namespace

// Only arms the timer. The move happens on its first tick, kPlacementDelayMs later.
void CPlacedDialog::AfterInit() { SetTimer(kPlacementTimer, kPlacementDelayMs); }

void CPlacedDialog::OnTimer(int id) {
    // Other timer ids go to the base class.
    if (id != kPlacementTimer) return CLogicDialog::OnTimer(id);
    // Killed first, so the placement runs once.
    KillTimer(kPlacementTimer);
    // A page that ended before its first tick stays closed.
    if (!isVisible()) return;
    // QRect's right() and bottom() are inclusive, hence the +1: left 100 with width 300 has
    // right() 399 and becomes the edge 400.
    const QRect r = frameGeometry();
    // Stays empty when the window has no screen; PlacedPosition then gets nullopt.
    std::optional<ScreenRect> workArea;
    if (const QScreen* screen = this->screen()) {
        const QRect work = screen->availableGeometry();
        workArea = ScreenRect{work.left(), work.top(), work.right() + 1, work.bottom() + 1};
    }
    const ScreenPoint to =
        PlacedPosition(Logic().DialogId(), {r.left(), r.top(), r.right() + 1, r.bottom() + 1}, workArea);
    // Moves first and then raises, shows and activates, so the window comes to the front already
    // at its place.
    move(to.left, to.top);
    raise();
    show();
    activateWindow();
}

// ---------------------------------------------------------------------------

CSetupPage::CSetupPage(QWidget* owner, SetupPageLogic& logic, const char* resourceTitle, const char* nextCaption)
    : CPlacedDialog(owner, logic), m_page(logic) {
    setWindowTitle(U(resourceTitle));
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(12, 10, 12, 10);
    top->setSpacing(8);
    // The window is fixed to its layout's size hint, so it grows with the body but cannot be
    // resized by hand.
    top->setSizeConstraint(QLayout::SetFixedSize);

    // MakeTitleBox fills m_editTitle1 and m_editTitle2 through its reference parameters.
    top->addWidget(MakeTitleBox(this, m_editTitle1, m_editTitle2));

    // Left empty here; subclass constructors add to it through Body().
    m_body = new QVBoxLayout;
    m_body->setSpacing(4);
    top->addLayout(m_body);

    top->addSpacing(4);
    top->addWidget(MakeSeparator(this));

    auto* row = ButtonRow();
    m_btnBack = MakeButton(this, IDC_BACK, TXT_BUTTON_BACK);
    // Next carries IDOK, and Enter reaches it as the default button.
    m_btnNext = MakeButton(this, IDOK, nextCaption);
    m_btnCancel = MakeButton(this, IDCANCEL, TXT_BUTTON_CANCEL);
    m_btnNext->setDefault(true);
    row->addWidget(m_btnBack);
    row->addWidget(m_btnNext);
    // The wider gap sets Cancel apart from back and next.
    row->addSpacing(12);
    row->addWidget(m_btnCancel);
    top->addLayout(row);
}

void CSetupPage::AfterInit() {
    // Tab goes through the page's fields as they read, then the buttons
    // (the controls would otherwise follow in the order they were made,
    // the frame's buttons first).
    QList<QWidget*> chain;
    // Walks m_body as a layout item, so only the page's own fields come before the buttons.
    CollectTabStops(m_body, chain);
    chain << m_btnBack << m_btnNext << m_btnCancel;
    // Links each stop to the next one; a chain of one stop sets nothing.
    for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
    // Runs last, so the placement timer starts only once the Tab order is set.
    CPlacedDialog::AfterInit();
}

QLabel* CSetupPage::AddText(QBoxLayout* layout, const char* utf8) { return AddLabel(this, layout, utf8); }

void CSetupPage::AddTexts(QBoxLayout* layout, std::initializer_list<const char*> utf8) {
    for (const char* text : utf8) AddLabel(this, layout, text);
}

QGridLayout* CSetupPage::FieldGrid(int rowSpacing) {
    // Has no parent; the grid is parented when the caller adds it to a layout. The left margin of
    // 24 indents it under the text above it.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(24, 6, 0, 6);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(rowSpacing);
    return grid;
}

QLineEdit* CSetupPage::MakeEdit(int id, int widthChars, bool centred) {
    auto* edit = new QLineEdit(this);
    SetControlId(edit, id);
    // Fixed width of widthChars times the width of "0", plus 12: with a 7 px "0", 40 chars gives
    // 292 px.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * widthChars + 12);
    if (centred) edit->setAlignment(Qt::AlignCenter);
    return edit;
}

// ---------------------------------------------------------------------------

CDialogSetupGuide::CDialogSetupGuide(QWidget* owner, IWindowLogic& logic) : CPlacedDialog(owner, logic) {
    // A fixed-size window like CSetupPage's, but with no breadcrumb box. It is still placed by
    // CPlacedDialog.
    setWindowTitle(U(TXT_GUIDE_TITLE));
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(16, 14, 16, 12);
    top->setSpacing(6);
    top->setSizeConstraint(QLayout::SetFixedSize);
    // The indent is the label's left contents margin; the five step lines get 24 px.
    auto text = [&](const char* s, int indent = 0) { AddLabel(this, top, s)->setContentsMargins(indent, 0, 0, 0); };
    text(TXT_GUIDE_TEXT1);
    text(TXT_GUIDE_TEXT2);
    top->addSpacing(8);
    text(TXT_GUIDE_TEXT3);
    for (const char* s : {TXT_GUIDE_STEP1, TXT_GUIDE_STEP2, TXT_GUIDE_STEP3, TXT_GUIDE_STEP4, TXT_GUIDE_STEP5})
        text(s, 24);
    text(TXT_GUIDE_TEXT4);
    top->addSpacing(8);
    text(TXT_GUIDE_TEXT5);
    top->addSpacing(4);

    // A framed box holding the three note lines.
    auto* note = new QGroupBox(this);
    auto* noteLayout = new QVBoxLayout(note);
    noteLayout->setContentsMargins(12, 8, 12, 8);
    noteLayout->setSpacing(2);
    for (const char* s : {TXT_GUIDE_NOTE1, TXT_GUIDE_NOTE2, TXT_GUIDE_NOTE3}) AddLabel(note, noteLayout, s);
    top->addWidget(note);
    top->addSpacing(4);
    text(TXT_GUIDE_TEXT6);
    top->addSpacing(6);

    auto* row = ButtonRow();
    // Start is IDOK and the default button; there is no back button.
    auto* start = MakeButton(this, IDOK, TXT_GUIDE_START);
    auto* cancel = MakeButton(this, IDCANCEL, TXT_BUTTON_CANCEL);
    start->setDefault(true);
    row->addWidget(start);
    row->addWidget(cancel);
    top->addLayout(row);
}

// ---------------------------------------------------------------------------

CDialogSetupPost::CDialogSetupPost(QWidget* owner, IWindowLogic& logic) : CLogicDialog(owner, logic) {
    // A CLogicDialog, so it has no placement timer. It shows the same breadcrumb box as the pages.
    setWindowTitle(U(TXT_POST_TITLE));
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(12, 10, 12, 10);
    top->setSpacing(5);
    top->setSizeConstraint(QLayout::SetFixedSize);
    top->addWidget(MakeTitleBox(this, m_editTitle1, m_editTitle2));
    top->addSpacing(6);
    auto text = [&](const char* s) { return AddLabel(this, top, s); };
    QLabel* done = text(TXT_POST_TEXT1);
    // Only the first text is bold. The font is copied from the label, so its size and family stay.
    QFont bold = done->font();
    bold.setBold(true);
    done->setFont(bold);
    top->addSpacing(6);
    text(TXT_POST_TEXT2);
    text(TXT_POST_TEXT3);
    text(TXT_POST_TEXT4);
    text(TXT_POST_TEXT5);
    text(TXT_POST_TEXT6);
    top->addSpacing(6);
    text(TXT_POST_TEXT7);
    top->addSpacing(10);
    text(TXT_POST_TEXT8);
    text(TXT_POST_TEXT9);
    text(TXT_POST_TEXT10);
    text(TXT_POST_TEXT11);
    text(TXT_POST_TEXT12);
    top->addSpacing(6);

    top->addWidget(MakeSeparator(this));
    auto* row = ButtonRow();
    auto* ok = MakeButton(this, IDOK, TXT_POST_OK);
    ok->setDefault(true);
    row->addWidget(ok);
    top->addLayout(row);
}
