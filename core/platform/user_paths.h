#pragma once
#include <string>

namespace platform {

// $XDG_CONFIG_HOME/ZEL/ (or $HOME/.config/ZEL/), ending with '/'.
std::string ZelConfigDir();
// $XDG_STATE_HOME/ZEL/ (or $HOME/.local/state/ZEL/), ending with '/'.
std::string ZelStateDir();
// The per-user port folder: ZelConfigDir() + "ports/".
std::string PortFolder();
// The user's desktop folder (XDG_DESKTOP_DIR from user-dirs.dirs, else
// $HOME/Desktop when it exists, else $HOME), ending with '/'.
std::string DesktopFolder();
// The user's documents folder (XDG_DOCUMENTS_DIR, else $HOME/Documents when
// it exists, else $HOME), ending with '/'. The file dialogs that the old
// platform started in the program's folder start here: an installed
// program's folder is neither the user's nor writable.
std::string DocumentsFolder();
// Full path of the running executable.
std::string ExecutablePath();

} // namespace platform
