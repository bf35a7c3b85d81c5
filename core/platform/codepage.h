#pragma once
#include <string>

namespace platform {

// Code page 932 <-> UTF-8. Device values and file contents stay CP932 bytes
// everywhere in the core; conversion happens only at the screen and terminal.
// Bytes that do not convert are replaced by '?' (never dropped silently).
std::string Cp932ToUtf8(const std::string& cp932);
std::string Utf8ToCp932(const std::string& utf8);

// True when `bytes` is well-formed CP932 (every lead byte has a valid trail).
bool IsValidCp932(const std::string& bytes);
// True when `bytes` is well-formed UTF-8.
bool IsValidUtf8(const std::string& bytes);

} // namespace platform

// The system's own texts are written in UTF-8 in the source; J() gives their
// CP932 bytes, the form in which they are compared with device replies and
// handed to the user-interface services.
std::string J(const char* utf8);
