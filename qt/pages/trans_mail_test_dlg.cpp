/*
 * Builds the mail sending test window as a single list, IDC_MAIL_TEST_OUTPUT, that only displays
 * lines. Its vertical scroll bar is always present. Sorting is off, so lines stay in the order
 * they are added.
 */
#include "qt/pages/trans_mail_test_dlg.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "desktop/window_texts.h"

CDialogTransMailTest::CDialogTransMailTest(QWidget* owner, TransMailTestLogic& logic) : CLogicDialog(owner, logic) {
    SetCaption(QStringLiteral(TXT_MAIL_TEST_TITLE));

    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setSortingEnabled(false);
    // Only shows: no current-item frame, Escape goes straight to the window.
    m_list->setFocusPolicy(Qt::NoFocus);
    // The list is at least 460 × 260 px.
    m_list->setMinimumSize(460, 260);
    SetControlId(m_list, IDC_MAIL_TEST_OUTPUT);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(m_list);
}
