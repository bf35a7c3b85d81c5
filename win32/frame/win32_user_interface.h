#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "core/device/scripted_answers.h"
#include "core/device/user_interface.h"

namespace win32 {

// The device procedures' and the windows' user-interface services on
// Windows: message boxes titled with the application name and owned by the
// innermost window, the common file dialogs, the modeless message windows
// (dialogs IDD_MESSAGE and IDD_MESSAGE2), the main window's repaint, and the
// message pump of the long device operations.
class Win32UserInterface : public IUserInterface {
public:
    explicit Win32UserInterface(std::string appName);

    const std::string& AppName() const { return m_appName; }

    void Message(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    void ShowStatus(const std::string& text, bool showBox) override;
    void PumpMessages() override;
    std::optional<std::string> ChooseFile(const FileDialogSpec& spec) override;
    // Modal while shown: the other windows take no input. One that offers
    // the stop gets its close box; that and Escape then stop the operation.
    std::unique_ptr<MessageWindow> ShowMessageWindow(const std::string& line1, const std::string& line2 = {}) override;
    // Made hidden and modeless; a close request during the wait shows it,
    // modal then, with why the window stays.
    std::unique_ptr<MessageWindow> MessageWindowOnClose(const std::string& line1,
                                                        const std::string& whyItStays) override;
    // True once the user stopped a message window's operation, until it closes.
    bool StopRequested() override { return m_stopRequested; }

    // Test seam, used only by tests: while a script is set, no box or file
    // dialog is shown; boxes are recorded (CP932), questions and file
    // dialogs take the queued answers (`answers`, `files`: Cancel/No and
    // cancel when none is left).
    struct Script : ScriptedAnswers {
        std::vector<std::string> shown;
        std::vector<FileDialogSpec> fileDialogs;
    };
    void SetScript(Script* script) { m_script = script; }

private:
    // A message box (recorded instead while a script is set): true for OK or Yes.
    bool Box(const std::string& text, UINT type);
    HWND Owner() const;
    // The main window: the outermost running window (ShowStatus repaints it).
    static HWND MainWindow();

    std::string m_appName;
    Script* m_script = nullptr;
    bool m_stopRequested = false;
};

// Where a file dialog starts: spec.folder, or the current folder when it is
// empty; and the name it proposes, as a full path in that folder, so that
// the system's memory of the folder last used does not take its place.
struct FileDialogStart {
    std::wstring folder;
    std::wstring name; // empty when nothing is proposed
};
FileDialogStart FileDialogStartOf(const FileDialogSpec& spec);

// A FileDialogSpec's filter as the file dialogs take it: each entry's name
// and patterns (ParseFileFilter) separated by NUL characters, ending with two.
std::wstring FileDialogFilter(const std::string& cp932Filter);

} // namespace win32
