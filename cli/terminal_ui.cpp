#include "cli/terminal_ui.h"

#include <cstdio>

#include "core/platform/codepage.h"
#include "core/platform/file_status.h"
#include "core/platform/safe_file.h"
#include "core/platform/terminal.h"

namespace {

struct NoWindow : MessageWindow {};

// A proposed name comes from device data (the fax rescue builds it from the
// reception history): keep it a plain name in the current folder, on
// either system (a backslash or a colon would name a folder or a drive on
// Windows).
std::string PlainFileName(std::string name) {
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') c = '_';
    if (name.empty() || name == "." || name == "..") name = "_";
    return name;
}

bool IsExistingFile(const std::string& path) {
    const platform::FileStatus file = platform::LookAtFile(path);
    return file.Exists() && file.kind != platform::FileStatus::Kind::Folder;
}

} // namespace

// A second Ctrl-C ends the process: the procedure did not reach a safe point.
void InstallInterruptHandler() { platform::CatchInterrupt(); }

bool Interrupted() { return platform::InterruptRequested(); }

bool TerminalUi::StopRequested() { return Interrupted(); }

TerminalUi::TerminalUi(bool yes, bool verbose, std::FILE* err) : m_yes(yes), m_verbose(verbose), m_err(err) {}

std::string TerminalUi::VisibleControls(const std::string& utf8, bool lineBreaks) {
    std::string out;
    out.reserve(utf8.size());
    auto escape = [&out](unsigned code) {
        char text[8];
        std::snprintf(text, sizeof text, "\\x%02x", code);
        out += text;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = platform::Utf8CharacterLength(utf8, i);
        if (lineBreaks && c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
            out.push_back('\n');
            i += 2;
        } else if (n == 0) {
            escape(c); // not UTF-8 (a path or an argument can hold any bytes): a lone 0x9b is a C1 control
            ++i;
        } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
            escape(c);
            ++i;
        } else if (n == 2 && c == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            escape(static_cast<unsigned char>(utf8[i + 1])); // U+0080..U+009F
            i += 2;
        } else {
            out.append(utf8, i, n);
            i += n;
        }
    }
    return out;
}

std::string TerminalUi::ForTerminal(const std::string& cp932) {
    return VisibleControls(platform::Cp932ToUtf8(cp932), true);
}

void TerminalUi::Say(const std::string& cp932) { Note(ForTerminal(cp932)); }

void TerminalUi::Note(const std::string& utf8) {
    if (m_beforeOutput) m_beforeOutput();
    if (m_sink) return m_sink(utf8);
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
    if (!platform::IsTerminal(platform::StdStream::Input)) {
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
    if (Interrupted() && m_onInterrupt) {
        auto handler = std::move(m_onInterrupt);
        m_onInterrupt = nullptr;
        handler();
    }
}

std::optional<std::string> TerminalUi::ChooseFile(const FileDialogSpec& spec) {
    std::string path;
    if (m_file) {
        if (spec.kind == FileDialogSpec::Kind::Open && spec.mustExist && !IsExistingFile(*m_file)) {
            Note("ovractl: " + VisibleControls(*m_file, false) + ": no such file");
            return std::nullopt;
        }
        path = *m_file;
    } else {
        if (spec.kind == FileDialogSpec::Kind::Open || spec.proposedName.empty()) return std::nullopt;
        path = PlainFileName(platform::Cp932ToUtf8(spec.proposedName));
    }
    if (spec.kind == FileDialogSpec::Kind::Save && RefuseExisting(path)) return std::nullopt;
    m_chosen = path;
    return m_chosen;
}

bool TerminalUi::RefuseExisting(const std::string& path) {
    // A script that runs twice must not lose the first run's file.
    if (m_allowReplace || !platform::PathExists(path)) return false;
    Note("ovractl: " + VisibleControls(path, false) + " exists; --force replaces it");
    return true;
}

bool TerminalUi::RefuseReadableByOthers(const std::string& path) {
    // Passwords must not go silently into a file that others can read.
    if (m_allowReplace || !platform::ReadableByOthers(path)) return false;
    Note("ovractl: " + VisibleControls(path, false) +
         " belongs to another user or others can read it; --force writes into it anyway");
    return true;
}

std::unique_ptr<MessageWindow> TerminalUi::ShowMessageWindow(const std::string& line1, const std::string& line2) {
    Verbose(line2.empty() ? line1 : line1 + "\r\n" + line2);
    return std::make_unique<NoWindow>();
}
