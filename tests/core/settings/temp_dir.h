/*
 * Gives each test a folder of its own: the constructor has mkdtemp create a uniquely named
 * directory under the system temp path, and the destructor deletes it and everything in it.
 * ReadFileBytes and WriteFileBytes move a file's whole contents as raw bytes, with no newline
 * translation, so tests can compare exact bytes.
 */
#pragma once
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ovra-settings-XXXXXX").string();
        // mkdtemp rewrites the trailing XXXXXX of the writable buffer in place and creates that
        // folder.
        m_path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failures through ec instead of throwing, so the
        // destructor never throws.
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    std::string MakeSubdir(const std::string& parent, const std::string& name) const {
        std::string p = parent + "/" + name;
        ::mkdir(p.c_str(), 0700);
        return p;
    }

private:
    std::string m_path;
};

inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
