// The settings text file's merge writer and reader: the named values are
// merged into whatever file is there and read back exactly (values the
// file's encoding can hold, within the reader's length); a value that cannot
// be stored leaves the file untouched and tells the user.
#include <sys/stat.h>

#include "core/platform/codepage.h"
#include "core/settings/item_table.h"
#include "core/settings/private_profile.h"
#include "core/settings/settings_file_ops.h"
#include "fuzz/fuzz_device.h"

using settings::PrivateProfileFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    Table values;
    bool storable = true;
    for (int k = 0; k < kItemCount; ++k) {
        if (!settings::IsNamedItem(k)) continue;
        values[k] = in.ConsumeRandomLengthString(48);
        if (values[k].find_first_of(std::string("\r\n\0", 3)) != std::string::npos) storable = false;
    }
    const std::string original = in.ConsumeRemainingBytesAsString();
    const std::string path = FuzzScratchPath("ZelData.txt");
    WriteWholeFile(path, original);
    ::chmod(path.c_str(), 0600); // the user's own file: no warning about other readers
    // A file over the reader's limits is refused, not merged.
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i <= original.size(); ++i) {
        if (i < original.size() && original[i] != '\r' && original[i] != '\n') continue;
        if (i - lineStart > PrivateProfileFile::kMaxLineBytes) storable = false;
        lineStart = i + 1;
    }
    if (original.size() > PrivateProfileFile::kMaxFileBytes) storable = false;

    RecordingUi ui;
    const bool saved = settings::SaveNamedValues(values, path, ui);
    FUZZ_CHECK(saved == storable);
    const std::string bytes = ReadWholeFile(path);
    if (!saved) {
        FUZZ_CHECK(bytes == original);
        FUZZ_CHECK(ui.Boxes().size() == 1);
        return 0;
    }
    FUZZ_CHECK(ui.events.empty());

    PrivateProfileFile before;
    before.Parse(original);
    PrivateProfileFile after;
    after.Parse(bytes);
    Table loaded;
    FUZZ_CHECK(settings::LoadNamedValues(path, loaded, ui));
    for (int k = 0; k < kItemCount; ++k) {
        if (!settings::IsNamedItem(k)) {
            FUZZ_CHECK(loaded[k].empty());
            continue;
        }
        const bool representable = after.GetEncoding() == PrivateProfileFile::Encoding::Cp932 ||
                                   platform::Utf8ToCp932(platform::Cp932ToUtf8(values[k])) == values[k];
        if (representable && after.GetEncoding() == before.GetEncoding()) FUZZ_CHECK(loaded[k] == values[k]);
    }
    return 0;
}
