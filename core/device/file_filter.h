#pragma once
#include <string>
#include <vector>

// One entry of a file dialog's list of file types: the name the dialog
// shows for it and its patterns ("*.txt"), in UTF-8 for the screen.
struct FileFilter {
    std::string name;
    std::vector<std::string> patterns;
};

// The entries of a FileDialogSpec's filter, "name|patterns|name|patterns||"
// (CP932, the patterns of an entry separated by ';'), in order: names and
// patterns without the blanks around them, empty patterns left out. The
// list ends at an empty name ("||") or at the end of the string; a name
// with no patterns after it makes no entry. Each front turns the entries
// into its own dialog's filter.
std::vector<FileFilter> ParseFileFilter(const std::string& cp932Filter);
