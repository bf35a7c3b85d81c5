/*
 * Builds the message windows that have no buttons: SetUp lays out one centred plain-text line per
 * ID, plus the progress line, in an application-modal, fixed-size window with a caption only. The
 * desktop's WaitCloseRule supplies the progress text and the answer to a close request. OfferStop
 * adds the close box, and ShowOnClose holds the window back until the first close request. The two
 * subclasses fill their lines from CP932 text and centre themselves as they open.
 */
#include "qt/frame/dialog_message.h"

#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "desktop/window_texts.h"
#include "qt/frame/frame.h"
#include "qt/frame/qt_user_interface.h"

namespace {

// Centred on the owner, or on the screen without one.
void CentreOnOwner(QWidget* window) {
    // adjustSize runs first, so the frame size used for centring matches the texts just set.
    window->adjustSize();
    QWidget* owner = window->parentWidget();
    const QRect area = owner ? owner->frameGeometry() : window->screen()->availableGeometry();
    QRect r = window->frameGeometry();
    r.moveCenter(area.center());
    window->move(r.topLeft());
}

} // namespace

CMessageWindowBase::CMessageWindowBase(QWidget* owner) : CDialog(owner) {
    frame::MarkWaitWindow(this);
    setWindowModality(Qt::ApplicationModal);
}

void CMessageWindowBase::SetUp(std::initializer_list<int> ids) {
    // Caption only: no system menu, no close box until the operation can stop.
    SetCaption(QStringLiteral(TXT_MESSAGE_TITLE), false);
    // The window takes activation as it shows, so Escape and the close box reach it.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 20, 28, 20);
    layout->setSpacing(8);
    for (int id : ids) {
        auto* text = new QLabel(this);
        text->setAlignment(Qt::AlignCenter);
        text->setTextFormat(Qt::PlainText);
        text->setMinimumWidth(260); // the fixed-size layout ignores the window's own minimum
        CDialog::SetControlId(text, id);
        layout->addWidget(text);
    }
    auto* progress = new QLabel(this);
    progress->setAlignment(Qt::AlignCenter);
    progress->setTextFormat(Qt::PlainText);
    progress->setMinimumWidth(260);
    CDialog::SetControlId(progress, IDC_MESSAGE_PROGRESS);
    layout->addWidget(progress);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CMessageWindowBase::SetProgress(const QString& text) {
    // The rule turns the text into the line shown; the text passes through a UTF-8 std::string on
    // the way.
    Item<QLabel>(IDC_MESSAGE_PROGRESS)->setText(QString::fromStdString(m_rule.ProgressLine(text.toStdString())));
}

void CMessageWindowBase::OfferStop(std::function<void()> onStop) {
    m_rule.OfferStop(std::move(onStop));
    // Read before the flag changes, because setWindowFlag hides a shown window.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowCloseButtonHint, true);
    if (shown) show(); // new flags hide the window
}

void CMessageWindowBase::ShowOnClose(const std::string& whyItStays) {
    // A fresh rule with the reason replaces any earlier one, including a stop offered before.
    m_rule = WaitCloseRule(whyItStays);
    m_showOnClose = true;
}

void CMessageWindowBase::OnCancel() {
    // The answer first: the window takes its size from it as it opens.
    Item<QLabel>(IDC_MESSAGE_PROGRESS)->setText(QString::fromStdString(m_rule.OnCloseRequest()));
    // The window is shown only once, at the first close request; later requests only change the
    // line.
    if (m_showOnClose) {
        m_showOnClose = false;
        CreateModeless();
    }
}

CDialogMessage::CDialogMessage(QWidget* owner) : CMessageWindowBase(owner) { SetUp({IDC_MESSAGE_TEXT1}); }

CDialogMessage::~CDialogMessage() = default;

bool CDialogMessage::OnInitDialog() {
    Item<QLabel>(IDC_MESSAGE_TEXT1)->setText(frame::FromCp932(m_strText));
    // Centring comes after the text is set, because the window's size depends on it.
    CentreOnOwner(this);
    return true;
}

CDialogMessage2::CDialogMessage2(QWidget* owner) : CMessageWindowBase(owner) {
    SetUp({IDC_MESSAGE_TEXT1, IDC_MESSAGE_TEXT2});
}

CDialogMessage2::~CDialogMessage2() = default;

bool CDialogMessage2::OnInitDialog() {
    Item<QLabel>(IDC_MESSAGE_TEXT1)->setText(frame::FromCp932(m_strText1));
    Item<QLabel>(IDC_MESSAGE_TEXT2)->setText(frame::FromCp932(m_strText2));
    CentreOnOwner(this);
    return true;
}
