#include "qt/frame/qt_user_interface.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "core/platform/codepage.h"
#include "qt/frame/dialog.h"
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
        // Hidden, not closed: a close would be the user's request to it.
        m_window->hide();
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

// Whether the user asks with `event` to close the window it goes to.
bool IsCloseRequest(const QEvent* event) {
    if (event->type() == QEvent::Close) return true;
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Escape && !(key->modifiers() & ~Qt::KeypadModifier);
}

// A box or file dialog shown from within the wait belongs to it.
bool BelongsToTheWait(const QWidget* window) {
    return window->property(kWaitWindowProperty).toBool() || qobject_cast<const QMessageBox*>(window) ||
           qobject_cast<const QFileDialog*>(window);
}

// While a wait pumps: input (and a close) for a window outside the wait is
// dropped, as the system drops it for a window a modal one disables; a
// request to close it goes to the wait's window, which answers it.
class InputBlocker : public QObject {
protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        // A window that closes itself (its run ended) is not the user's input.
        if (!IsUserInput(event->type()) || (event->type() == QEvent::Close && !event->spontaneous())) return false;
        auto* widget = qobject_cast<QWidget*>(target);
        if (!widget || BelongsToTheWait(widget->window())) return false;
        if (IsCloseRequest(event)) frame::CloseRequested();
        event->ignore();
        return true;
    }
};

// The windows that take the input during a wait and answer its close
// requests, in the order they were made.
std::vector<QPointer<CDialog>>& WaitWindows() {
    static std::vector<QPointer<CDialog>> windows;
    return windows;
}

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

std::unique_ptr<MessageWindow> QtUserInterface::MessageWindowOnClose(const std::string& line1,
                                                                     const std::string& whyItStays) {
    auto* window = new CDialogMessage(m_mainWindow);
    window->m_strText = line1;
    window->ShowOnClose(platform::Cp932ToUtf8(whyItStays));
    return std::make_unique<ShownWindow<CDialogMessage>>(window, m_stopRequested);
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
void MarkWaitWindow(QWidget* window) {
    window->setProperty(kWaitWindowProperty, true);
    auto& windows = WaitWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), nullptr), windows.end());
    if (auto* dialog = qobject_cast<CDialog*>(window)) windows.emplace_back(dialog);
}

bool InDeviceWait() { return g_pumpDepth > 0; }

void CloseRequested() {
    auto& windows = WaitWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!*it) continue;
        // As a close of its own (not the user's: it passes the filter); the
        // window's logic or rule answers.
        QCloseEvent close;
        QCoreApplication::sendEvent(it->data(), &close);
        return;
    }
}
} // namespace frame
