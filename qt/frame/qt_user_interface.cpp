#include "qt/frame/qt_user_interface.h"

#include <QCoreApplication>

#include "qt/frame/app_base.h"
#include "qt/frame/dialog_message.h"
#include "qt/frame/frame.h"

namespace {

template <class Window>
class ShownWindow : public MessageWindow {
public:
    explicit ShownWindow(Window* window) : m_window(window) {}
    ~ShownWindow() override {
        m_window->close();
        delete m_window;
    }

private:
    Window* m_window;
};

} // namespace

void QtUserInterface::Message(const std::string& text) { frame::MessageBox(nullptr, text); }

bool QtUserInterface::AskOkCancel(const std::string& text) { return frame::AskOkCancel(nullptr, text); }

bool QtUserInterface::AskYesNo(const std::string& text) { return frame::AskYesNo(nullptr, text); }

void QtUserInterface::ShowStatus(const std::string& text, bool showBox) {
    if (frame::App().m_pMainWnd)
        frame::App().m_pMainWnd->ShowStatus(text, showBox);
    else if (showBox)
        frame::MessageBox(nullptr, text);
}

void QtUserInterface::PumpMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

std::optional<std::string> QtUserInterface::ChooseFile(const FileDialogSpec& spec) {
    return frame::ChooseFile(nullptr, spec);
}

std::unique_ptr<MessageWindow> QtUserInterface::ShowMessageWindow(const std::string& line1, const std::string& line2) {
    QWidget* owner = frame::App().m_pMainWnd;
    if (line2.empty()) {
        auto* window = new CDialogMessage(owner);
        window->m_strText = line1;
        window->CreateModeless();
        return std::make_unique<ShownWindow<CDialogMessage>>(window);
    }
    auto* window = new CDialogMessage2(owner);
    window->m_strText1 = line1;
    window->m_strText2 = line2;
    window->CreateModeless();
    return std::make_unique<ShownWindow<CDialogMessage2>>(window);
}
