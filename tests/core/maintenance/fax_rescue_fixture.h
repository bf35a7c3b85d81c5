#pragma once
#include <cstddef>
#include <string>

#include "core/maintenance/fax_rescue.h"
#include "tests/core/maintenance/maintenance_fixture.h"

// `n` bytes of a made-up image, none of them repeating within 256.
inline std::string Image(std::size_t n) {
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i * 7);
    return bytes;
}

// A rescue into fax.tiff of the scratch folder.
class FaxRescueTest : public MaintenanceTest {
protected:
    FaxRescueResult Rescue(const std::string& reply) {
        OpenPort();
        line.Reply(reply);
        return RescueFaxTo(com, ui, Path("fax.tiff"));
    }
    const std::string kSuccess = J("救出に成功し、指定のフォルダに tiff形式で保存しました。");
};

// Images that arrive whole: the length line the device sends and the bytes after it.
struct BlockCase {
    const char* name;
    long length;
    std::size_t sent;
    std::string Reply() const { return std::to_string(length) + "\r\n" + Image(sent); }
};
inline const BlockCase kBlockCases[] = {
    {"exact length", 3000, 3000},
    {"exactly one block", 1024, 1024}, // the next read finds silence
    {"one byte", 1, 1},
    {"an empty image", 0, 0},
};
