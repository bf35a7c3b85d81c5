#pragma once
#include <functional>
#include <map>
#include <string>

#include "core/device/user_interface.h"

// Where the desktop program's file dialogs start: the user's documents
// folder, then the folder where a file of the same kind (the filter's first
// pattern: "*.mot", "*.bin", ...) was last chosen while the program runs, as
// long as that folder is still there. The console's log save
// (StartFolder::Default) starts in the current folder, where an engineer who
// started the program from a folder of their own finds it; but not in the
// program's own folder (where a shortcut of the Start menu starts it: no
// standard user may write there, and an uninstall would leave the file
// behind) nor in a folder this user cannot write: there it starts as the
// other dialogs do.
//
// Wraps the front's user-interface services: every other service goes
// through unchanged; a file dialog goes to the front with spec.folder set.
class FileDialogFolders : public IUserInterface {
public:
    using FolderFn = std::function<std::string()>;
    // `documents` names the user's documents folder (platform::DocumentsFolder
    // unless a test gives another), `current` the current folder and
    // `program` the program's (the process's and platform::ProgramFolder).
    explicit FileDialogFolders(IUserInterface& front, FolderFn documents = {}, FolderFn current = {},
                               FolderFn program = {});

    // The folder a dialog of `spec` starts in now ("" : the current folder).
    std::string StartFolder(const FileDialogSpec& spec) const;

    void Message(const std::string& text) override { m_front.Message(text); }
    bool AskOkCancel(const std::string& text) override { return m_front.AskOkCancel(text); }
    bool AskYesNo(const std::string& text) override { return m_front.AskYesNo(text); }
    void ShowStatus(const std::string& text, bool showBox) override { m_front.ShowStatus(text, showBox); }
    void PumpMessages() override { m_front.PumpMessages(); }
    bool StopRequested() override { return m_front.StopRequested(); }
    std::optional<std::string> ChooseFile(const FileDialogSpec& spec) override;
    std::unique_ptr<MessageWindow> ShowMessageWindow(const std::string& line1, const std::string& line2) override {
        return m_front.ShowMessageWindow(line1, line2);
    }
    std::unique_ptr<MessageWindow> MessageWindowOnClose(const std::string& line1,
                                                        const std::string& whyItStays) override {
        return m_front.MessageWindowOnClose(line1, whyItStays);
    }

private:
    IUserInterface& m_front;
    FolderFn m_documents;
    FolderFn m_current;
    FolderFn m_program;
    std::map<std::string, std::string> m_last; // kind of file -> folder last chosen
};
