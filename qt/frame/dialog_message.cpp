#include "qt/frame/dialog_message.h"

#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "desktop/window_texts.h"
#include "qt/frame/frame.h"

namespace {

// Caption only: no system menu, no close box.
void SetUpFrame(CDialog* window, std::initializer_list<int> ids) {
    window->SetCaption(QStringLiteral(TXT_MESSAGE_TITLE), false);
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(28, 20, 28, 20);
    layout->setSpacing(8);
    for (int id : ids) {
        auto* text = new QLabel(window);
        text->setAlignment(Qt::AlignCenter);
        text->setTextFormat(Qt::PlainText);
        text->setMinimumWidth(260); // the fixed-size layout ignores the window's own minimum
        CDialog::SetControlId(text, id);
        layout->addWidget(text);
    }
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Centred on the owner, or on the screen without one.
void CentreOnOwner(QWidget* window) {
    window->adjustSize();
    QWidget* owner = window->parentWidget();
    const QRect area = owner ? owner->frameGeometry() : window->screen()->availableGeometry();
    QRect r = window->frameGeometry();
    r.moveCenter(area.center());
    window->move(r.topLeft());
}

} // namespace

CDialogMessage::CDialogMessage(QWidget* owner) : CDialog(owner) { SetUpFrame(this, {IDC_MESSAGE_TEXT1}); }

CDialogMessage::~CDialogMessage() = default;

bool CDialogMessage::OnInitDialog() {
    Item<QLabel>(IDC_MESSAGE_TEXT1)->setText(frame::FromCp932(m_strText));
    CentreOnOwner(this);
    return true;
}

CDialogMessage2::CDialogMessage2(QWidget* owner) : CDialog(owner) {
    SetUpFrame(this, {IDC_MESSAGE_TEXT1, IDC_MESSAGE_TEXT2});
}

CDialogMessage2::~CDialogMessage2() = default;

bool CDialogMessage2::OnInitDialog() {
    Item<QLabel>(IDC_MESSAGE_TEXT1)->setText(frame::FromCp932(m_strText1));
    Item<QLabel>(IDC_MESSAGE_TEXT2)->setText(frame::FromCp932(m_strText2));
    CentreOnOwner(this);
    return true;
}
