#pragma once
#include <string>

// A fresh temporary folder, removed with everything in it by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    std::string operator/(const std::string& name) const { return File(name); }
    // Makes the folder `name` inside `parent` and gives its path.
    std::string MakeSubdir(const std::string& parent, const std::string& name) const;

private:
    std::string m_path;
};

// A whole file as bytes ("" when it cannot be read).
std::string ReadFileBytes(const std::string& path);
// Replaces the file with `bytes`.
void WriteFileBytes(const std::string& path, const std::string& bytes);

// The system log file's scrambling (every byte XOR 0xC6), for expected files.
std::string Scrambled(std::string bytes);
