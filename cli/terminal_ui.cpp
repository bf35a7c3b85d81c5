#include "cli/terminal_ui.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "core/platform/codepage.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnSigint(int) {
    if (g_interrupted) {
        // Second Ctrl-C: the procedure did not reach a safe point; give up.
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
        return;
    }
    g_interrupted = 1;
}

struct NoWindow : MessageWindow {};

// A proposed name comes from device data (the fax rescue builds it from the
// reception history): keep it a plain name in the current folder.
std::string PlainFileName(std::string name) {
    for (char& c : name)
        if (c == '/' || c == '\0') c = '_';
    if (name.empty() || name == "." || name == "..") name = "_";
    return name;
}

bool IsExistingFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

} // namespace

void InstallInterruptHandler() {
    struct sigaction sa {};
    sa.sa_handler = OnSigint;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocking wait returns and sees the flag
    sigaction(SIGINT, &sa, nullptr);
}

bool Interrupted() { return g_interrupted != 0; }

TerminalUi::TerminalUi(bool yes, bool verbose, std::FILE* err)
    : m_yes(yes), m_verbose(verbose), m_err(err) {}

std::string TerminalUi::ForTerminal(const std::string& cp932) {
    std::string text = platform::Cp932ToUtf8(cp932);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out.push_back('\n');
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

void TerminalUi::Say(const std::string& cp932) { Note(ForTerminal(cp932)); }

void TerminalUi::Note(const std::string& utf8) {
    if (m_beforeOutput) m_beforeOutput();
    std::fprintf(m_err, "%s\n", utf8.c_str());
    std::fflush(m_err);
}

void TerminalUi::Verbose(const std::string& cp932) {
    if (m_verbose) Say(cp932);
}

void TerminalUi::Message(const std::string& text) { Say(text); }

// OK/Cancel and Yes/No alike: y is OK or Yes, anything else Cancel or No.
bool TerminalUi::AskOkCancel(const std::string& text) { return Ask(text); }
bool TerminalUi::AskYesNo(const std::string& text) { return Ask(text); }

bool TerminalUi::Ask(const std::string& text) {
    if (m_yes) {
        Verbose(text);
        return true;
    }
    if (!::isatty(STDIN_FILENO)) {
        Say(text);
        Note("ovractl: no terminal to answer on: cancelled (--yes answers OK)");
        return false;
    }
    if (m_beforeOutput) m_beforeOutput();
    std::fprintf(m_err, "%s [y/N] ", ForTerminal(text).c_str());
    std::fflush(m_err);
    char answer[64] = {};
    bool yes = false;
    if (std::fgets(answer, sizeof answer, stdin)) {
        yes = answer[0] == 'y' || answer[0] == 'Y';
    } else {
        std::fputc('\n', m_err);
    }
    return yes;
}

void TerminalUi::ShowStatus(const std::string& text, bool showBox) {
    if (showBox) {
        Message(text);
        return;
    }
    Verbose(text);
}

void TerminalUi::PumpMessages() {
    if (g_interrupted && m_onInterrupt) {
        auto handler = std::move(m_onInterrupt);
        m_onInterrupt = nullptr;
        handler();
    }
}

std::optional<std::string> TerminalUi::ChooseFile(const FileDialogSpec& spec) {
    if (m_file) {
        if (spec.kind == FileDialogSpec::Kind::Open && spec.mustExist && !IsExistingFile(*m_file)) {
            Note("ovractl: " + *m_file + ": no such file");
            return std::nullopt;
        }
        m_chosen = *m_file;
        return m_chosen;
    }
    if (spec.kind == FileDialogSpec::Kind::Open || spec.proposedName.empty()) return std::nullopt;
    m_chosen = PlainFileName(platform::Cp932ToUtf8(spec.proposedName));
    return m_chosen;
}

std::unique_ptr<MessageWindow> TerminalUi::ShowMessageWindow(const std::string& line1,
                                                             const std::string& line2) {
    Verbose(line2.empty() ? line1 : line1 + "\r\n" + line2);
    return std::make_unique<NoWindow>();
}
