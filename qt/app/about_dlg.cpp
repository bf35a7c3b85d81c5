/*
 * Builds the about box: a 48-pixel icon on the left, the version button above the maker's line in
 * the middle, and OK on the right, in a window of fixed size.
 */
#include "qt/app/about_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/window_texts.h"

CAboutDlg::CAboutDlg(QWidget* owner, IWindowLogic& logic) : CLogicDialog(owner, logic) {
    SetCaption(QStringLiteral(TXT_ABOUT_TITLE));

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/ovra/ovra_icon.png")).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* maker = new QLabel(QStringLiteral(TXT_ABOUT_MAKER), this);

    // Flat, borderless and left-aligned, the version button reads as a line of text; with
    // auto-default off, OK stays the only default button, and Tab focus means a mouse click does
    // not move focus to it.
    m_btnVersion = new QPushButton(QStringLiteral(TXT_ABOUT_VERSION_BUTTON), this);
    m_btnVersion->setFlat(true);
    m_btnVersion->setAutoDefault(false);
    m_btnVersion->setFocusPolicy(Qt::TabFocus);
    m_btnVersion->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0px; border: none; }"));
    SetControlId(m_btnVersion, IDC_VERSION);

    auto* ok = new QPushButton(QStringLiteral(TXT_BUTTON_OK), this);
    ok->setDefault(true);
    ok->setMinimumWidth(80);
    // CDialog's opening step connects a button carrying IDOK to OnOK, so a click on it reaches the
    // window's OK handling.
    SetControlId(ok, IDOK);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(m_btnVersion, 0, Qt::AlignLeft);
    texts->addWidget(maker);
    texts->addStretch();

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    row->addWidget(ok, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addLayout(row);
    // SetFixedSize makes the window take its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
