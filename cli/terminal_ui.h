#pragma once
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "core/device/user_interface.h"

// The user-interface services on a terminal. Boxes go to stderr as UTF-8 lines,
// questions are answered by --yes or asked on the terminal, and a file dialog
// takes the path given on the command line.
class TerminalUi : public IUserInterface {
public:
    TerminalUi(bool yes, bool verbose, std::FILE* err = stderr);

    void Message(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    void ShowStatus(const std::string& text, bool showBox) override;
    void PumpMessages() override;
    std::optional<std::string> ChooseFile(const FileDialogSpec& spec) override;
    std::unique_ptr<MessageWindow> ShowMessageWindow(const std::string& line1, const std::string& line2) override;
    // Ctrl-C, SIGTERM or SIGHUP has come (InstallInterruptHandler).
    bool StopRequested() override;

    // The file every dialog of this run answers with (native path). Without
    // one a save dialog takes its proposed name in the current folder and an
    // open dialog is cancelled.
    void SetFile(std::optional<std::string> path) { m_file = std::move(path); }
    // The path the last dialog answered with ("" when none was answered).
    const std::string& ChosenFile() const { return m_chosen; }

    // Called from PumpMessages once after Ctrl-C (see InstallInterruptHandler).
    void OnInterrupt(std::function<void()> handler) { m_onInterrupt = std::move(handler); }

    // Lets a save dialog answer with a file that exists (--force); without
    // it such a file is refused and the dialog counts as cancelled.
    void AllowReplace(bool allow) { m_allowReplace = allow; }
    // True, after saying so, when an output file is at `path` already and
    // may not be replaced.
    bool RefuseExisting(const std::string& path);
    // True, after saying so, when the file at `path`, which a save merges
    // into, belongs to another user or others can read it, and --force was
    // not given.
    bool RefuseReadableByOthers(const std::string& path);

    // A CP932 text as shown on the terminal: UTF-8, "\r\n" as a newline,
    // other control characters made visible (VisibleControls).
    static std::string ForTerminal(const std::string& cp932);
    // UTF-8 text with every control character but the tab (C0, DEL, C1)
    // written as "\xNN", so that text from the device or a file cannot
    // drive the terminal (retitle it, clear it, make it answer); so is every
    // byte that is not part of well-formed UTF-8 (paths and arguments may
    // hold any bytes). With `lineBreaks`, CR LF stays a line break. Every
    // path, argument or file content ovractl repeats goes through it.
    static std::string VisibleControls(const std::string& utf8, bool lineBreaks);
    // Writes one message line to the error stream.
    void Say(const std::string& cp932);
    // Writes one line of ovractl's own (UTF-8) to the error stream.
    void Note(const std::string& utf8);
    // Writes a line to the error stream only with --verbose.
    void Verbose(const std::string& cp932);

    bool IsVerbose() const { return m_verbose; }
    // Runs before every line written to the error stream (a progress bar
    // ends its line there).
    void BeforeOutput(std::function<void()> hook) { m_beforeOutput = std::move(hook); }
    // Where the lines for the error stream go instead (one device of
    // several: its lines are prefixed and written whole).
    void SendLinesTo(std::function<void(const std::string& utf8)> sink) { m_sink = std::move(sink); }
    bool SendsLinesElsewhere() const { return static_cast<bool>(m_sink); }

private:
    bool Ask(const std::string& text);

    bool m_yes;
    bool m_verbose;
    bool m_allowReplace = false;
    std::FILE* m_err;
    std::optional<std::string> m_file;
    std::string m_chosen;
    std::function<void()> m_onInterrupt;
    std::function<void()> m_beforeOutput;
    std::function<void(const std::string&)> m_sink;
};

// Ctrl-C sets a flag instead of ending the process, so that a running device
// procedure can stop at its next safe point. Restores the default action
// after a second Ctrl-C.
void InstallInterruptHandler();
bool Interrupted();
