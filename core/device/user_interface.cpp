/*
 * Provides the do-nothing user interface, a single function-local static returned by reference,
 * and the text of the warning about a file others can read.
 */
#include "core/device/user_interface.h"

#include "core/platform/codepage.h"

namespace {

class NullUi : public IUserInterface {
public:
    void Message(const std::string&) override {}
    bool AskOkCancel(const std::string&) override { return false; }
    bool AskYesNo(const std::string&) override { return false; }
    void ShowStatus(const std::string&, bool) override {}
    void PumpMessages() override {}
    std::optional<std::string> ChooseFile(const FileDialogSpec&) override { return std::nullopt; }
    // Returns a real, empty MessageWindow rather than null, so the base class's do-nothing
    // SetProgress and OfferStop can be called on the result.
    std::unique_ptr<MessageWindow> ShowMessageWindow(const std::string&, const std::string&) override {
        return std::make_unique<MessageWindow>();
    }
};

} // namespace

IUserInterface& NullUserInterface() {
    static NullUi ui;
    return ui;
}

std::string ReadableByOthersWarning(const std::string& shownPath, const std::string& contents) {
    return J("このファイルは他のユーザーも読むことができます。\r\n") + shownPath + "\r\n" + contents +
           J("他のユーザーに読まれないようにするには、ファイルの所有者と権限を確認してください（例: chmod 600）。");
}
