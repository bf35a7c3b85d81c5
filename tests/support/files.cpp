/*
 * Gives tests a private temporary folder that is deleted with everything in it when the TempDir is
 * destroyed, plus reading and writing whole files as bytes and an XOR scrambling of bytes.
 */
#include "tests/support/files.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ovra-test-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable buffer. If
    // it fails, construction throws.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::MakeSubdir(const std::string& parent, const std::string& name) const {
    std::string path = parent + "/" + name;
    ::mkdir(path.c_str(), 0700);
    return path;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Scrambled(std::string bytes) {
    // XOR with one constant undoes itself, so scrambling a scrambled string gives back the
    // original bytes.
    for (char& c : bytes) c = static_cast<char>(c ^ 0xC6);
    return bytes;
}
