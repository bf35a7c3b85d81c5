#include "qt/pages/setup_list.h"

#include <algorithm>
#include <utility>

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "desktop/window_texts.h"
#include "qt/frame/qt_user_interface.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Column widths of the design; a column widens where this screen's font
// needs more room, so no label is cut.
const int kColumnWidth[3] = {160, 200, 320};

} // namespace

CDialogSetupList::CDialogSetupList(QWidget* owner, SetupListLogic& logic)
    : CSetupPage(owner, logic, TXT_LIST_TITLE, TXT_LIST_APPLY) {
    m_list = new QTreeWidget(this);
    SetControlId(m_list, IDC_SETTINGS_LIST);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The columns fill the list; an overlong content has its tooltip.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHeaderLabels({U(TXT_LIST_COLUMN_STEP), U(TXT_LIST_COLUMN_ITEM), U(TXT_LIST_COLUMN_CONTENT)});
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionsMovable(false);
    m_list->setColumnWidth(0, kColumnWidth[0]);
    m_list->setColumnWidth(1, kColumnWidth[1]);
    m_list->setColumnWidth(2, kColumnWidth[2]);

    QVBoxLayout* body = Body();
    body->addSpacing(4);
    AddText(body, TXT_LIST_TEXT1);
    body->addWidget(m_list);
    body->addSpacing(4);
    AddTexts(body, {TXT_LIST_TEXT2, TXT_LIST_TEXT3, TXT_LIST_TEXT4, TXT_LIST_TEXT5, TXT_LIST_TEXT6, TXT_LIST_TEXT7});
}

void CDialogSetupList::AfterInit() {
    FitList();
    CSetupPage::AfterInit();
}

void CDialogSetupList::FitList() {
    // Labels always fit; contents up to the design width scaled to the font.
    const QFontMetrics metrics = m_list->fontMetrics();
    const double scale = std::max(1.0, metrics.height() / 12.0);
    int labelWidth = kColumnWidth[1];
    int contentWidth = kColumnWidth[2];
    for (int r = 0; r < m_list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* row = m_list->topLevelItem(r);
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(row->text(1)) + 16);
        contentWidth = std::max(contentWidth, metrics.horizontalAdvance(row->text(2)) + 16);
    }
    contentWidth = std::min(contentWidth, static_cast<int>(kColumnWidth[2] * scale));
    m_list->setColumnWidth(1, labelWidth);
    m_list->setColumnWidth(2, contentWidth);
    // Every row at once, with some air between the lines.
    const int rowHeight = metrics.height() + 6;
    for (int r = 0; r < m_list->topLevelItemCount(); ++r) m_list->topLevelItem(r)->setSizeHint(0, QSize(0, rowHeight));
    const int frame = 2 * m_list->frameWidth();
    const int headerHeight = std::max(m_list->header()->sizeHint().height(), metrics.height() + 10);
    const int height = headerHeight + m_list->topLevelItemCount() * rowHeight + frame + 10;
    m_list->setFixedSize(kColumnWidth[0] + labelWidth + contentWidth + frame + 4, height);
}

// ---------------------------------------------------------------------------

CDialogSetupWait::CDialogSetupWait(QWidget* owner, SetupWaitLogic& logic) : CLogicDialog(owner, logic) {
    // A caption without close box or system menu, and no buttons.
    SetCaption(U(TXT_WAIT_TITLE), false);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(32, 24, 32, 24);
    top->setSpacing(10);
    top->setSizeConstraint(QLayout::SetFixedSize);
    for (const char* s : {TXT_WAIT_TEXT1, TXT_WAIT_TEXT2, TXT_WAIT_TEXT3}) {
        auto* label = new QLabel(U(s), this);
        label->setAlignment(Qt::AlignCenter);
        top->addWidget(label);
    }
    // The step the apply has reached, and why Escape does not close it.
    for (int id : {IDC_WAIT_STEP, IDC_WAIT_NOTE}) {
        auto* label = new QLabel(this);
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
        SetControlId(label, id);
        top->addWidget(label);
    }
    frame::MarkWaitWindow(this);
}

void CDialogSetupWait::AfterInit() {
    if (QWidget* owner = parentWidget()) {
        adjustSize();
        const QRect o = owner->frameGeometry();
        move(o.center() - rect().center());
    }
}
