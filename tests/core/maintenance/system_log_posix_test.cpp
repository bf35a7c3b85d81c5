// System log files and what the Linux build alone has: file modes under a
// umask, the system's own reason text, device nodes and pipes.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/maintenance/system_log.h"
#include "tests/core/maintenance/maintenance_fixture.h"

namespace {

using SystemLogTest = MaintenanceTest;

TEST_F(SystemLogTest, SavedAndDecodedLogsAreTheUsersAloneWhateverTheUmask) {
    AnswerProbe();
    line.Reply("boot\r\nmail sent\r\n" + J("受信完了\r\n"));
    const std::string path = Path("out.bin");
    ui.files.push_back(path);
    const mode_t oldMask = ::umask(022);
    EXPECT_EQ(RunSystemLogOutput(com, ui).outcome, SystemLogResult::Outcome::Saved);
    const auto decoded = DecodeSystemLogFile(ui, path);
    ::umask(oldMask);
    EXPECT_EQ(decoded.textPath, Path("out.txt"));

    // Both hold what the device logged: the user's alone, whatever the umask.
    for (const std::string& file : {path, decoded.textPath}) {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    }
}

TEST_F(SystemLogTest, OutputToAFileThatCannotBeCreatedTellsTheSystemsReason) {
    OpenPort();
    const auto result = SaveSystemLog(com, ui, Path("no/such/folder/log.bin"));
    EXPECT_EQ(result.outcome, SystemLogResult::Outcome::FileError);
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J("システムログ出力が保存できません\r\nファイルまたはフォルダーが見つかりません。")});
}

TEST_F(SystemLogTest, DecodingTakesOnlyARegularFile) {
    ASSERT_EQ(::mkfifo(Path("pipe.bin").c_str(), 0600), 0); // no writer: a plain open would wait for ever
    for (const std::string& path : {std::string("/dev/zero"), Path("pipe.bin")}) {
        RecordingUi u;
        EXPECT_EQ(DecodeSystemLogFile(u, path).outcome, LogDecodeResult::Outcome::Failed) << path;
        EXPECT_EQ(u.Boxes(), std::vector<std::string>{J("システムログ読み出しができません\r\n通常のファイルではありません。")});
    }
}

} // namespace
