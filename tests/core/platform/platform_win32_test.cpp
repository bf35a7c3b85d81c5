// The Windows files of the platform layer: what the Linux build's tests
// check with file modes, links, pseudo-terminals and flock, checked here
// with what Windows has. Built only for Windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/platform/com_names.h"
#include "core/platform/input_file.h"
#include "core/platform/safe_file.h"
#include "core/platform/serial_line.h"
#include "core/platform/single_instance.h"
#include "core/platform/user_paths.h"
#include "tests/support/helpers/files.h"

namespace fs = std::filesystem;

namespace {

// Every name in the folder, so that a temporary file left behind shows.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::u8path(folder)))
        names.push_back(entry.path().filename().u8string());
    // Sorted so that the result does not depend on the order in which the directory iterator gives
    // the entries.
    std::sort(names.begin(), names.end());
    return names;
}

// Each WriteFileSafely call replaces the whole content, including a zero byte and 0xFF. A writer
// that is abandoned or destroyed before finishing leaves the previous content and no temporary
// file in the folder.
TEST(SafeFileWin32, ReplacesTheTargetWholeOrNotAtAll) {
    TempDir dir;
    const std::string target = dir.File("settings.txt");
    ASSERT_TRUE(platform::WriteFileSafely(target, "first\r\n"));
    EXPECT_EQ(ReadFileBytes(target), "first\r\n");
    // The length 8 is given explicitly, because the embedded zero byte would otherwise end the
    // string after "second".
    ASSERT_TRUE(platform::WriteFileSafely(target, std::string("second\0\xFF", 8)));
    EXPECT_EQ(ReadFileBytes(target), std::string("second\0\xFF", 8));

    {
        platform::SafeFileWriter writer;
        ASSERT_TRUE(writer.Begin(target));
        ASSERT_TRUE(writer.Write("never"));
        writer.Abandon();
    }
    {
        platform::SafeFileWriter writer; // dropped unfinished
        ASSERT_TRUE(writer.Begin(target));
        ASSERT_TRUE(writer.Write("never"));
    }
    EXPECT_EQ(ReadFileBytes(target), std::string("second\0\xFF", 8));
    // Only the target remains, so neither unfinished writer left a temporary file behind.
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"settings.txt"});
}

// A target that is a folder, a reserved device name (bare or with an extension), or a file inside
// a missing folder fails with a reason, and nothing new appears in the directory.
TEST(SafeFileWin32, RefusesWhatIsNoFile) {
    TempDir dir;
    fs::create_directory(dir.File("folder"));
    struct Case {
        std::string target;
        const char* why;
    };
    const Case cases[] = {
        {dir.File("folder"), "a folder"},
        {dir.File("NUL"), "a device name in a folder"},
        {dir.File("com1.txt"), "a device name with an extension"},
        {dir.File("missing\\x.txt"), "a folder that is not there"},
    };
    for (const Case& c : cases) {
        platform::FileReason error;
        EXPECT_FALSE(platform::WriteFileSafely(c.target, "x", &error)) << c.why;
        EXPECT_FALSE(error.Empty()) << c.why;
    }
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"folder"});
}

// With a 1000-byte limit, the 2000-byte file is TooLarge, while the folder and the device names
// NUL and CON are NotRegular.
TEST(InputFileWin32, OpensRegularFilesWithinTheLimitOnly) {
    TempDir dir;
    WriteFileBytes(dir.File("small.txt"), "[s]\r\nk=1\r\nlast");
    WriteFileBytes(dir.File("big.bin"), std::string(2000, 'x'));
    fs::create_directory(dir.File("folder"));
    using Refusal = platform::InputFile::Refusal;
    struct Case {
        std::string path;
        Refusal refusal;
    };
    const Case cases[] = {
        {dir.File("small.txt"), Refusal::None},    {dir.File("none.txt"), Refusal::Missing},
        {dir.File("folder"), Refusal::NotRegular}, {"NUL", Refusal::NotRegular},
        {dir.File("CON"), Refusal::NotRegular},    {dir.File("big.bin"), Refusal::TooLarge},
    };
    for (const Case& c : cases) {
        platform::InputFile file;
        EXPECT_EQ(file.Open(c.path, 1000), c.refusal == Refusal::None) << c.path;
        EXPECT_EQ(file.GetRefusal(), c.refusal) << c.path;
    }

    platform::InputFile file;
    ASSERT_TRUE(file.Open(dir.File("small.txt"), 1000));
    std::string line;
    ASSERT_EQ(file.ReadLine(line, 100), platform::InputFile::LineResult::Line);
    EXPECT_EQ(line, "[s]");
    ASSERT_EQ(file.ReadLine(line, 100), platform::InputFile::LineResult::Line);
    EXPECT_EQ(line, "k=1");
    // The last line has no line end and still comes back as a Line before End.
    ASSERT_EQ(file.ReadLine(line, 100), platform::InputFile::LineResult::Line);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(file.ReadLine(line, 100), platform::InputFile::LineResult::End);
}

TEST(PathsWin32, NamesOutsideTheSystemsCodePageArriveWhole) {
    // Paths are UTF-8: a Japanese folder and a name that no single code page
    // holds (Japanese, Korean, an emoji) are written, listed and read back
    // under the names the user gave, whatever the system's code page.
    TempDir dir;
    const std::string folder = dir.File("設定ファイル");
    fs::create_directory(fs::u8path(folder));
    const std::string name = "控え_한글_😀.txt";
    const std::string path = folder + "\\" + name;
    ASSERT_TRUE(platform::WriteFileSafely(path, "[s]\r\nk=1\r\n"));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"設定ファイル"});
    std::vector<std::wstring> wide;
    // Comparing native wide names checks the name as stored on disk rather than through a UTF-8
    // round trip; a single entry also shows that no temporary file remained beside the written
    // one.
    for (const auto& entry : fs::directory_iterator(fs::u8path(folder))) wide.push_back(entry.path().filename());
    EXPECT_EQ(wide, std::vector<std::wstring>{L"控え_한글_😀.txt"});

    platform::InputFile file;
    // If the UTF-8 path did not reach the system whole, the message shows why the file was
    // refused.
    ASSERT_TRUE(file.Open(path, 1000)) << platform::EnglishReason(file.Reason());
    std::string bytes;
    ASSERT_TRUE(file.ReadAll(bytes));
    EXPECT_EQ(bytes, "[s]\r\nk=1\r\n");
    // FolderOf keeps the trailing backslash, so the folder it returns is the created folder plus
    // one separator.
    EXPECT_EQ(platform::FolderOf(path), folder + "\\");
}

// Names that are not a COM port the system reports give no line. NotTerminal marks a path that
// exists but is not a serial port. ResolveComName maps 0 and 100 to empty, and every listed port
// resolves back to its own path.
TEST(SerialLineWin32, OpensOnlyPortsTheSystemNames) {
    struct Case {
        const char* name;
        platform::OpenError error;
    };
    const Case cases[] = {
        {"COM99", platform::OpenError::Missing},                // no such port here
        {"", platform::OpenError::Missing},                     //
        {"C:\\windows\\win.ini", platform::OpenError::NotTerminal}, // a file is never opened
        {"C:\\no-such-folder\\port", platform::OpenError::Missing},  // a path that leads nowhere
        {"..\\no-such-port", platform::OpenError::Missing},
        {"NUL", platform::OpenError::NotTerminal}, // a device, but no serial port: closed unwritten
    };
    for (const Case& c : cases) {
        const platform::OpenResult r = platform::SystemPorts().Open(c.name);
        EXPECT_EQ(r.line, nullptr) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
    }
    EXPECT_EQ(platform::ResolveComName(0), "");
    EXPECT_EQ(platform::ResolveComName(100), "");
    for (const platform::ComPort& port : platform::ListComPorts()) {
        EXPECT_EQ(platform::ResolveComName(port.number), port.path);
    }
}

TEST(SingleInstanceWin32, ASecondCopyOfTheSameNameIsRefused) {
    // The process id keeps the name distinct between test processes that run at the same time.
    const std::string name = "OvraTest-" + std::to_string(GetCurrentProcessId());
    EXPECT_TRUE(platform::AcquireSingleInstance(name));
    // A second request in the same process is refused while the first still holds the name; a
    // different name is unaffected.
    EXPECT_FALSE(platform::AcquireSingleInstance(name));
    EXPECT_TRUE(platform::AcquireSingleInstance(name + "-other"));
}

TEST(UserPathsWin32, FoldersFollowTheSystemsVariables) {
    // Each value is saved, as an empty string when unset, so that both variables can be put back
    // after the checks.
    const std::string saved = std::getenv("LOCALAPPDATA") ? std::getenv("LOCALAPPDATA") : "";
    const std::string savedRoaming = std::getenv("APPDATA") ? std::getenv("APPDATA") : "";
    _putenv_s("LOCALAPPDATA", "C:\\local");
    // One value has no trailing backslash and the other has one; both must give exactly one
    // separator before ZEL.
    _putenv_s("APPDATA", "C:\\roaming\\");
    EXPECT_EQ(platform::ZelStateDir(), "C:\\local\\ZEL\\");
    EXPECT_EQ(platform::ZelConfigDir(), "C:\\roaming\\ZEL\\");
    _putenv_s("LOCALAPPDATA", saved.c_str());
    _putenv_s("APPDATA", savedRoaming.c_str());

    const std::string exe = platform::ExecutablePath();
    EXPECT_EQ(fs::path(exe).filename().string(), "test_platform.exe");
    // ProgramFolder is the executable's path with its file name cut off, keeping the trailing
    // separator.
    EXPECT_EQ(platform::ProgramFolder(), exe.substr(0, exe.size() - std::string("test_platform.exe").size()));
    // Either slash separates, and so does a drive's colon.
    EXPECT_EQ(platform::FolderOf("C:\\logs.old/syslog"), "C:\\logs.old/");
    // The colon alone separates here, so only the drive prefix remains as the folder, with no
    // separator added.
    EXPECT_EQ(platform::FolderOf("D:syslog.bin"), "D:");
    // A bare name yields the current folder, written as ".\".
    EXPECT_EQ(platform::FolderOf("syslog.bin"), ".\\");
    // The Documents and Desktop folders must be found and must end in a backslash, like the other
    // folder functions.
    for (const std::string& folder : {platform::DocumentsFolder(), platform::DesktopFolder()}) {
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(folder.back(), '\\') << folder;
    }
}

} // namespace
