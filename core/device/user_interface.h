#pragma once
#include <memory>
#include <optional>
#include <string>

// What a file dialog of the system asks for. Texts are CP932 (like every text
// handed to the user-interface services); paths are native (UTF-8 on Linux).
struct FileDialogSpec {
    enum class Kind { Open, Save };
    // Where the old program started the dialog. The desktop program starts
    // the ProgramFolder and Desktop ones in the user's documents or the
    // folder last used for the same kind of file, the Default one in the
    // current folder (desktop/app/file_folders.h fills `folder`).
    enum class StartFolder { ProgramFolder, Desktop, Default };
    Kind kind = Kind::Open;
    std::string title;            // empty: the dialog's default title
    std::string filter;           // the old "name|pattern|name|pattern||" form
    std::string proposedName;     // file name offered in the dialog
    std::string defaultExtension; // without dot; added to a name typed without one
    StartFolder startFolder = StartFolder::Default;
    std::string folder;             // the folder the dialog shows first; empty: the current folder
    bool mustExist = false;         // open dialogs: the chosen file must exist
    bool askBeforeReplacing = true; // save dialogs: ask before an existing file is
                                    // replaced; off where the file is merged into
};

// A message window without buttons (one or two centred lines), shown and
// painted before a long device operation starts; while it is up, the other
// windows take no input, as under a modal window, though they repaint (the
// operation's waits pump). It closes when the object is destroyed.
class MessageWindow {
public:
    virtual ~MessageWindow() = default;
    // A line under the texts telling how far the operation has got (CP932;
    // empty: none).
    virtual void SetProgress(const std::string& /*text*/) {}
    // From now on the close box and Escape ask the operation to stop:
    // IUserInterface::StopRequested answers true until the window closes.
    // Without it they are refused, and the window says the user must wait.
    virtual void OfferStop() {}
};

// The services through which every device procedure talks to the user. The
// desktop program implements them with Qt, ovractl with the terminal and the
// tests with a scripted fake. All texts are CP932 bytes.
class IUserInterface {
public:
    virtual ~IUserInterface() = default;

    // A plain OK message box titled with the application name.
    virtual void Message(const std::string& text) = 0;
    // OK/Cancel and Yes/No questions: true only on OK or Yes.
    virtual bool AskOkCancel(const std::string& text) = 0;
    virtual bool AskYesNo(const std::string& text) = 0;
    // Repaint the main window at once; with showBox, then show `text` in a
    // plain OK message box. Without the box the text is a progress text:
    // not displayed (a terminal front may log it when asked to be verbose).
    virtual void ShowStatus(const std::string& text, bool showBox) = 0;
    // Dispatch pending window events without waiting.
    virtual void PumpMessages() = 0;
    // A file dialog; nullopt when the user cancels.
    virtual std::optional<std::string> ChooseFile(const FileDialogSpec& spec) = 0;
    // A modeless message window (line2 empty: the one-line window).
    virtual std::unique_ptr<MessageWindow> ShowMessageWindow(const std::string& line1,
                                                             const std::string& line2 = {}) = 0;
    // For an operation of a window that shows no message window (most are
    // over within a second): the message window `line1` is made but stays
    // hidden; only when the user tries to close a window during the
    // operation's waits (close box, Escape) does it show, saying why the
    // window stays (`whyItStays`), as a message window that offers no stop
    // does. It closes when the object is destroyed. Fronts without windows
    // make none.
    virtual std::unique_ptr<MessageWindow> MessageWindowOnClose(const std::string& /*line1*/,
                                                                const std::string& /*whyItStays*/) {
        return nullptr;
    }
    // True once the user has asked to stop the running operation (ovractl:
    // Ctrl-C, or a signal that ends the program). The device link then ends
    // every wait within a fraction of a second and sends nothing more, so
    // the operation fails and unwinds: the port is closed and restored, no
    // unfinished file is left. Fronts without such a request never stop.
    virtual bool StopRequested() { return false; }
};

// The warning after private data went into an existing file that other
// users can read (another user's file, or one its group or everyone may
// read), which keeps its owner and permissions: the file (`shownPath`,
// CP932), what it holds (`contents`, a sentence) and what to do. Both
// fronts show it as it stands.
std::string ReadableByOthersWarning(const std::string& shownPath, const std::string& contents);

// Shows nothing, answers every question with No/Cancel and every file dialog
// with cancel. The device link starts with it until a front installs its own.
IUserInterface& NullUserInterface();
