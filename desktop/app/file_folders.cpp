#include "desktop/app/file_folders.h"

#include "core/platform/file_status.h"
#include "core/platform/user_paths.h"

namespace {

// The kind of file a dialog is for: the first pattern of its filter
// ("name|*.bin|..." -> "*.bin"), so that the system log's save and its
// decoding's open share their folder.
std::string KindOf(const FileDialogSpec& spec) {
    const std::size_t start = spec.filter.find('|');
    if (start == std::string::npos) return spec.filter;
    const std::size_t end = spec.filter.find_first_of("|;", start + 1);
    return spec.filter.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

bool IsFolder(const std::string& path) { return platform::LookAtFile(path).kind == platform::FileStatus::Kind::Folder; }

} // namespace

FileDialogFolders::FileDialogFolders(IUserInterface& front, FolderFn documents)
    : m_front(front), m_documents(documents ? std::move(documents) : FolderFn(platform::DocumentsFolder)) {}

std::string FileDialogFolders::StartFolder(const FileDialogSpec& spec) const {
    if (spec.startFolder == FileDialogSpec::StartFolder::Default) return {};
    const auto last = m_last.find(KindOf(spec));
    if (last != m_last.end() && IsFolder(last->second)) return last->second;
    return m_documents();
}

std::optional<std::string> FileDialogFolders::ChooseFile(const FileDialogSpec& spec) {
    FileDialogSpec asked = spec;
    asked.folder = StartFolder(spec);
    auto chosen = m_front.ChooseFile(asked);
    if (chosen && spec.startFolder != FileDialogSpec::StartFolder::Default)
        m_last[KindOf(spec)] = platform::FolderOf(*chosen);
    return chosen;
}
