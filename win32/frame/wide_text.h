#pragma once
#include <string>

// The system's wide (UTF-16) texts and the program's texts: UTF-8 at the
// windows' seam, CP932 in the device procedures' boxes.
namespace win32 {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);
std::wstring WidenCp932(const std::string& cp932);

} // namespace win32
