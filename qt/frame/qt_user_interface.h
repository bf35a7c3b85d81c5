#pragma once
#include "core/device/user_interface.h"

class CMainDialog;
class QWidget;

// The device procedures' user-interface services on the desktop: boxes owned
// by the active window, ShowStatus through the main window, the message
// windows CDialogMessage / CDialogMessage2, and the pump of the device waits.
class QtUserInterface : public IUserInterface {
public:
    void Message(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    void ShowStatus(const std::string& text, bool showBox) override;
    // Repaints and answers the system; the user's input reaches only the
    // windows that belong to the wait (frame::MarkWaitWindow), and is
    // dropped for every other, so no command starts inside another.
    void PumpMessages() override;
    std::optional<std::string> ChooseFile(const FileDialogSpec& spec) override;
    std::unique_ptr<MessageWindow> ShowMessageWindow(const std::string& line1, const std::string& line2 = {}) override;
    // Made hidden; a close request during the wait shows it, with why the
    // window stays.
    std::unique_ptr<MessageWindow> MessageWindowOnClose(const std::string& line1,
                                                        const std::string& whyItStays) override;
    // True once the close box or Escape of a message window that offers
    // the stop was used, until that window closes.
    bool StopRequested() override { return m_stopRequested; }

    // The main window while it runs (QtWindowFactory sets it), null before
    // and after: ShowStatus repaints it, and it owns the message windows.
    void SetMainWindow(CMainDialog* window) { m_mainWindow = window; }
    CMainDialog* MainWindow() const { return m_mainWindow; }
    // The owner of the boxes, file dialogs and windows: the active modal
    // window, else the main window.
    QWidget* Owner() const;

private:
    bool m_stopRequested = false;
    CMainDialog* m_mainWindow = nullptr;
};

namespace frame {
// A window that takes the user's input while a device operation waits: the
// message windows, the apply's wait window, the firmware progress window.
void MarkWaitWindow(QWidget* window);
// Inside the pump of a device wait.
bool InDeviceWait();
// A window outside the wait was asked to close during it (the close box,
// Escape, the system): the wait's window answers instead, as if asked
// itself, stopping the operation where it can stop and saying why it stays
// where it cannot.
void CloseRequested();
} // namespace frame
