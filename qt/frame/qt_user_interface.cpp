#include "qt/frame/qt_user_interface.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "qt/frame/dialog_message.h"
#include "qt/frame/frame.h"
#include "qt/frame/main_dialog.h"

namespace {

const char kWaitWindowProperty[] = "ovraWaitWindow";

template <class Window>
class ShownWindow : public MessageWindow {
public:
    ShownWindow(Window* window, bool& stopRequested) : m_window(window), m_stopRequested(stopRequested) {}
    ~ShownWindow() override {
        m_window->close();
        delete m_window;
        m_stopRequested = false;
    }
    void SetProgress(const std::string& text) override { m_window->SetProgress(frame::FromCp932(text)); }
    void OfferStop() override {
        m_window->OfferStop([this] { m_stopRequested = true; });
    }

private:
    Window* m_window;
    bool& m_stopRequested;
};

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Close: return true;
    default: return false;
    }
}

// While a wait pumps: input (and a close) for a window outside the wait is
// dropped, as the system drops it for a window a modal one disables.
class InputBlocker : public QObject {
protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        // A window that closes itself (its run ended) is not the user's input.
        if (!IsUserInput(event->type()) || (event->type() == QEvent::Close && !event->spontaneous())) return false;
        auto* widget = qobject_cast<QWidget*>(target);
        if (!widget || widget->window()->property(kWaitWindowProperty).toBool()) return false;
        event->ignore();
        return true;
    }
};

} // namespace

QWidget* QtUserInterface::Owner() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return m_mainWindow;
}

void QtUserInterface::Message(const std::string& text) { frame::MessageBox(Owner(), text); }

bool QtUserInterface::AskOkCancel(const std::string& text) { return frame::AskOkCancel(Owner(), text); }

bool QtUserInterface::AskYesNo(const std::string& text) { return frame::AskYesNo(Owner(), text); }

void QtUserInterface::ShowStatus(const std::string& text, bool showBox) {
    if (m_mainWindow)
        m_mainWindow->ShowStatus(text, showBox);
    else if (showBox)
        frame::MessageBox(Owner(), text);
}

namespace {
int g_pumpDepth = 0;
} // namespace

void QtUserInterface::PumpMessages() {
    static InputBlocker blocker;
    if (g_pumpDepth++ == 0) qApp->installEventFilter(&blocker);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (--g_pumpDepth == 0) qApp->removeEventFilter(&blocker);
}

std::optional<std::string> QtUserInterface::ChooseFile(const FileDialogSpec& spec) {
    return frame::ChooseFile(Owner(), spec);
}

std::unique_ptr<MessageWindow> QtUserInterface::ShowMessageWindow(const std::string& line1, const std::string& line2) {
    QWidget* owner = m_mainWindow;
    if (line2.empty()) {
        auto* window = new CDialogMessage(owner);
        window->m_strText = line1;
        window->CreateModeless();
        return std::make_unique<ShownWindow<CDialogMessage>>(window, m_stopRequested);
    }
    auto* window = new CDialogMessage2(owner);
    window->m_strText1 = line1;
    window->m_strText2 = line2;
    window->CreateModeless();
    return std::make_unique<ShownWindow<CDialogMessage2>>(window, m_stopRequested);
}

namespace frame {
void MarkWaitWindow(QWidget* window) { window->setProperty(kWaitWindowProperty, true); }
bool InDeviceWait() { return g_pumpDepth > 0; }
} // namespace frame
