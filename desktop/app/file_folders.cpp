/*
 * Chooses the start folder for each file dialog and remembers, for each kind of file, the folder
 * of the last file chosen. ChooseFile sets spec.folder from StartFolder and passes the dialog to
 * the front. It then records the chosen file's folder, except for dialogs with the Default start.
 * The documents, current and program folder lookups are functions that a test may replace; each
 * defaults to the platform's own.
 */
#include "desktop/app/file_folders.h"

#include <filesystem>
#include <system_error>

#include "core/device/file_filter.h"
#include "core/platform/file_status.h"
#include "core/platform/user_paths.h"

namespace {

// The kind of file a dialog is for: the first pattern of its filter
// ("name|*.bin|..." -> "*.bin"), so that the system log's save and its
// decoding's open share their folder.
std::string KindOf(const FileDialogSpec& spec) {
    const std::vector<FileFilter> filters = ParseFileFilter(spec.filter);
    // A filter that parses to nothing gives "", so all such dialogs share one remembered folder.
    return filters.empty() ? std::string() : filters.front().patterns.front();
}

bool IsFolder(const std::string& path) { return platform::LookAtFile(path).kind == platform::FileStatus::Kind::Folder; }

std::string ProcessCurrentFolder() {
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    // A failed lookup gives an empty path.
    return ec ? std::string() : current.u8string();
}


} // namespace

FileDialogFolders::FileDialogFolders(IUserInterface& front, FolderFn documents, FolderFn current, FolderFn program)
    : m_front(front),
      m_documents(documents ? std::move(documents) : FolderFn(platform::DocumentsFolder)),
      m_current(current ? std::move(current) : FolderFn(ProcessCurrentFolder)),
      m_program(program ? std::move(program) : FolderFn(platform::ProgramFolder)) {}

std::string FileDialogFolders::StartFolder(const FileDialogSpec& spec) const {
    if (spec.startFolder == FileDialogSpec::StartFolder::Default) {
        const std::string current = m_current();
        // An empty result means the current folder. Documents is used instead when the current
        // folder is the program's or cannot take new files.
        return !platform::SamePlace(current, m_program()) && platform::CanMakeFilesIn(current) ? std::string()
                                                                                                : m_documents();
    }
    const auto last = m_last.find(KindOf(spec));
    // A remembered path that is no longer a folder falls back to documents.
    if (last != m_last.end() && IsFolder(last->second)) return last->second;
    return m_documents();
}

std::optional<std::string> FileDialogFolders::ChooseFile(const FileDialogSpec& spec) {
    FileDialogSpec asked = spec;
    asked.folder = StartFolder(spec);
    auto chosen = m_front.ChooseFile(asked);
    // A cancelled dialog, or one with the Default start, leaves m_last unchanged.
    if (chosen && spec.startFolder != FileDialogSpec::StartFolder::Default)
        m_last[KindOf(spec)] = platform::FolderOf(*chosen);
    return chosen;
}
