#pragma once
// What the part of safe_file.h both systems share (safe_file.cpp) asks of
// each system; nothing outside this folder includes this header.
#include <string>

#include "core/platform/safe_file.h"

namespace platform::detail {

// The walk of MakePrivateFolder (`make`) and CheckPrivateFolder.
FolderCheck WalkPrivateFolder(const std::string& folder, int ownLevels, bool make);

} // namespace platform::detail
