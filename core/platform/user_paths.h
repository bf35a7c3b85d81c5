#pragma once
#include <cstddef>
#include <string>

namespace platform {

// Folders are named as the system does (Linux first, then Windows) and end
// with the separator.
//
// $XDG_CONFIG_HOME/ZEL/ (or $HOME/.config/ZEL/); %APPDATA%\ZEL\.
std::string ZelConfigDir();
// $XDG_STATE_HOME/ZEL/ (or $HOME/.local/state/ZEL/); %LOCALAPPDATA%\ZEL\.
std::string ZelStateDir();
// The per-user port folder: ZelConfigDir() + "ports/" (Linux; Windows names
// its ports itself).
std::string PortFolder();
// The user's desktop folder (XDG_DESKTOP_DIR from user-dirs.dirs, else
// $HOME/Desktop when it exists, else $HOME; the shell's desktop folder).
std::string DesktopFolder();
// The user's documents folder (XDG_DOCUMENTS_DIR, else $HOME/Documents when
// it exists, else $HOME; the shell's documents folder). The file dialogs that the old
// platform started in the program's folder start here: an installed
// program's folder is neither the user's nor writable.
std::string DocumentsFolder();
// Where the file's own name begins in `path`: after the last folder
// separator ('/'; on Windows also '\' and a drive's ':'), 0 when it has
// none.
std::size_t FileNameStart(const std::string& path);
// `path` up to and with its last separator; "./" (".\") when it has none.
std::string FolderOf(const std::string& path);
// Full path of the running executable.
std::string ExecutablePath();
// The folder of the running executable, ending with the separator ("./"
// when it cannot be told).
std::string ProgramFolder();

} // namespace platform
