#pragma once
#include "core/device/user_interface.h"

// The device procedures' user-interface services on the desktop: boxes owned
// by the active window, ShowStatus through the main window, the message
// windows CDialogMessage / CDialogMessage2.
class QtUserInterface : public IUserInterface {
public:
    void Message(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    void ShowStatus(const std::string& text, bool showBox) override;
    void PumpMessages() override;
    std::optional<std::string> ChooseFile(const FileDialogSpec& spec) override;
    std::unique_ptr<MessageWindow> ShowMessageWindow(const std::string& line1, const std::string& line2 = {}) override;
};
