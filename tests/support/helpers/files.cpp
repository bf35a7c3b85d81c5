#include "tests/support/helpers/files.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

// A folder of our own, closed to others (as mkdtemp makes it), under a name
// nobody else has taken.
TempDir::TempDir() {
    std::mt19937_64 random(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                           std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path path = fs::temp_directory_path() / ("ovra-test-" + std::to_string(random() % 1000000000));
        std::error_code ec;
        if (!fs::create_directory(path, ec)) continue;
        fs::permissions(path, fs::perms::owner_all, ec);
        m_path = path.string();
        return;
    }
    throw std::runtime_error("no temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
    if (!ec) return;
    // Windows removes no read-only file (a test's own, made so on purpose):
    // everything is made writable, and the folder removed again.
    std::error_code walk;
    for (fs::recursive_directory_iterator it(m_path, walk), end; !walk && it != end; it.increment(walk)) {
        std::error_code ignored;
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    }
    fs::remove_all(m_path, ec);
}

std::string TempDir::MakeSubdir(const std::string& parent, const std::string& name) const {
    // Names are UTF-8, as everywhere in the program; a plain narrow path would
    // be read in the system's code page on Windows.
    const std::string path = parent + "/" + name;
    std::error_code ec;
    if (fs::create_directory(fs::u8path(path), ec)) fs::permissions(fs::u8path(path), fs::perms::owner_all, ec);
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
    for (char& c : bytes) c = static_cast<char>(c ^ 0xC6);
    return bytes;
}
