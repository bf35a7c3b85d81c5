/*
 * Builds the restore window: a text, a label tied to a two-column list of backups, a second text,
 * and the restore and cancel buttons. The list acts as a flat, single-select list of whole rows.
 * Restore is the default button, and a double click calls the logic's OnOK as Enter does.
 * AfterInit widens the time column to the rows present at that moment, then focuses the list.
 */
#include "qt/pages/restore_dlg.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "desktop/window_texts.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The date and time column of the design; it widens where this screen's
// font needs more room.
constexpr int kTimeColumnWidth = 190;

} // namespace

CDialogRestore::CDialogRestore(QWidget* owner, pages::RestoreLogic& logic) : CLogicDialog(owner, logic) {
    SetCaption(U(TXT_RESTORE_TITLE));

    auto* label = new QLabel(U(TXT_RESTORE_LIST), this);
    m_list = new QTreeWidget(this);
    SetControlId(m_list, IDC_BACKUP_LIST);
    // If the label's text holds a shortcut, using it moves the focus to the list.
    label->setBuddy(m_list);
    // With no expand marks and nothing to expand, the tree shows as a plain list.
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({U(TXT_RESTORE_COLUMN_TIME), U(TXT_RESTORE_COLUMN_CHANGES)});
    m_list->header()->setSectionsMovable(false);
    m_list->setMinimumSize(480, 220);
    // A double click chooses a row as Enter does (Enter itself reaches the
    // window: the list lets it pass).
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { Logic().OnOK(View()); });

    m_btnRestore = new QPushButton(U(TXT_RESTORE_OK), this);
    // As the default button, it receives Enter pressed anywhere in the window.
    m_btnRestore->setDefault(true);
    SetControlId(m_btnRestore, IDOK);
    m_btnCancel = new QPushButton(U(TXT_BUTTON_CANCEL), this);
    m_btnCancel->setAutoDefault(false);
    SetControlId(m_btnCancel, IDCANCEL);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(14, 14, 14, 14);
    top->setSpacing(8);
    top->addWidget(new QLabel(U(TXT_RESTORE_TEXT1), this));
    top->addSpacing(4);
    top->addWidget(label);
    top->addWidget(m_list, 1);
    top->addWidget(new QLabel(U(TXT_RESTORE_TEXT2), this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnRestore);
    buttons->addWidget(m_btnCancel);
    top->addLayout(buttons);

    // Tab moves from the list to restore and then to cancel.
    setTabOrder(m_list, m_btnRestore);
    setTabOrder(m_btnRestore, m_btnCancel);
}

CDialogRestore::~CDialogRestore() = default;

void CDialogRestore::AfterInit() {
    const int margin = 24;
    const QFontMetrics metrics = m_list->fontMetrics();
    // The width is the largest of the design width, the header text and each row's time text, each
    // plus the margin. For example, a 120-pixel header gives max(190, 144) = 190, and a row 200
    // pixels wide then raises it to 224.
    int width = std::max(kTimeColumnWidth, metrics.horizontalAdvance(U(TXT_RESTORE_COLUMN_TIME)) + margin);
    for (int r = 0; r < m_list->topLevelItemCount(); ++r)
        width = std::max(width, metrics.horizontalAdvance(m_list->topLevelItem(r)->text(0)) + margin);
    m_list->setColumnWidth(0, width);
    // The list takes the keyboard first, so arrow keys move through the backups right away.
    m_list->setFocus();
}
