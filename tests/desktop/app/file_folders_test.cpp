// Where the desktop program's file dialogs start: the documents folder, then
// the folder last used for the same kind of file; the console's log in the
// current folder.
#include <filesystem>

#include <gtest/gtest.h>

#include "core/maintenance/console.h"
#include "core/maintenance/fax_rescue.h"
#include "core/maintenance/firmware.h"
#include "core/maintenance/system_log.h"
#include "core/platform/user_paths.h"
#include "core/settings/settings_file_ops.h"
#include "desktop/app/file_folders.h"
#include "tests/support/helpers/files.h"
#include "tests/support/drivers/recording_ui.h"

namespace {

// Each test gets a fresh home holding the Documents, work, usb and Ovra folders. Members are built
// in declaration order, so these folders exist before `folders` is made.
class FileFolders : public ::testing::Test {
protected:
    TempDir home;
    const std::string documents = home.MakeSubdir(home.Path(), "Documents");
    const std::string work = home.MakeSubdir(home.Path(), "work");
    const std::string usb = home.MakeSubdir(home.Path(), "usb");
    const std::string program = home.MakeSubdir(home.Path(), "Ovra");
    RecordingUi front;
    // The three callbacks give the documents folder, the current folder and the program's folder,
    // as the console-log cases below show. Here the current folder is work, a folder of the
    // user's.
    FileDialogFolders folders{front, [this] { return documents; }, [this] { return work; }, [this] { return program; }};

    // Runs the dialog of `spec`, the user choosing `chosen` (nullopt:
    // cancel); the folder the dialog started in.
    std::string Choose(const FileDialogSpec& spec, std::optional<std::string> chosen) {
        // The answer is queued first, so the fake answers this very dialog with `chosen`, and
        // ChooseFile must hand that answer back unchanged.
        front.files.push_back(chosen);
        EXPECT_EQ(folders.ChooseFile(spec), chosen);
        // This is the start folder recorded for the dialog just run. An empty string is what the
        // console log's dialog gets when the current folder is usable.
        return front.fileDialogs.back().folder;
    }
};

TEST_F(FileFolders, EachKindStartsInTheDocumentsThenWhereItsLastFileWasChosen) {
    const FileDialogSpec firmware = FirmwareFileDialog();
    const FileDialogSpec settingsSave = settings::SettingsFileDialog(FileDialogSpec::Kind::Save);
    const FileDialogSpec settingsOpen = settings::SettingsFileDialog(FileDialogSpec::Kind::Open);
    const FileDialogSpec logSave = SystemLogSaveDialog("Ovra_syslog.bin");
    const FileDialogSpec logOpen = SystemLogOpenDialog();
    const FileDialogSpec fax = FaxRescueDialog("ovra__20_.tiff");
    struct Step {
        const char* name;
        const FileDialogSpec& spec;
        std::optional<std::string> chosen;
        std::string startsIn;
    };
    // The steps run in order, and each relies on what earlier steps left remembered. The settings
    // open after a save starts in work, since both settings dialogs share one memory, while
    // firmware still starts in usb. The fax dialog, cancelled at first, still starts in the
    // documents; only its later choice moves it to usb.
    const Step steps[] = {
        // Never the program's folder, never the desktop: the documents.
        {"firmware, first", firmware, usb + "/ovrafirm.mot", documents},
        {"firmware, again", firmware, std::nullopt, platform::FolderOf(usb + "/ovrafirm.mot")},
        {"settings, first", settingsSave, work + "/ZelData.txt", documents},
        {"settings open after a save", settingsOpen, std::nullopt, platform::FolderOf(work + "/x")},
        {"firmware keeps its own", firmware, std::nullopt, platform::FolderOf(usb + "/x")},
        {"system log, first", logSave, work + "/Ovra_syslog.bin", documents},
        {"its decoding opens where it was saved", logOpen, std::nullopt, platform::FolderOf(work + "/x")},
        {"fax, first, cancelled", fax, std::nullopt, documents},
        {"a cancel remembered nothing", fax, usb + "/f.tiff", documents},
        {"fax, again", fax, std::nullopt, platform::FolderOf(usb + "/x")},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(Choose(s.spec, s.chosen), s.startsIn);
    }
}

TEST_F(FileFolders, ConsoleLogStartsInTheCurrentFolderWhateverWasChosenBefore) {
    const FileDialogSpec log = ConsoleLogSaveDialog();
    // The fixture's current folder is work, a user's folder, so both dialogs start with an empty
    // folder. The earlier choice of work changes nothing.
    EXPECT_EQ(Choose(log, work + "/ログ保存.txt"), "");
    EXPECT_EQ(Choose(log, std::nullopt), "");
    // Its choice is no settings file's folder either (both are "*.txt").
    EXPECT_EQ(Choose(settings::SettingsFileDialog(FileDialogSpec::Kind::Open), std::nullopt), documents);
}

// Started from the Start menu, the current folder is the program's own
// under Program Files: no standard user may write there, and what is saved
// there stays behind after the uninstall.
TEST(FileFoldersConsoleLog, StartsInTheDocumentsWhereTheCurrentFolderIsNoPlaceForIt) {
    TempDir home;
    const std::string documents = home.MakeSubdir(home.Path(), "Documents");
    const std::string program = home.MakeSubdir(home.Path(), "Ovra");
    const std::string work = home.MakeSubdir(home.Path(), "work");
    struct Case {
        const char* name;
        std::string current;
        std::string startsIn;
    };
    // The program callback returns its path with a trailing slash, and program/./ names the same
    // folder, so folders are compared, not strings. A missing or empty current folder falls back
    // to the documents.
    const Case cases[] = {
        {"a folder of the user's", work, ""},
        {"the program's folder", program, documents},
        {"the program's folder, named otherwise", program + "/./", documents},
        {"a folder that is gone", home.Path() + "/gone", documents},
        {"no current folder at all", "", documents},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh front and a fresh FileDialogFolders are made for each case, so nothing is
        // remembered between cases.
        RecordingUi front;
        FileDialogFolders folders(
            front, [&] { return documents; }, [&] { return c.current; }, [&] { return program + "/"; });
        front.files.push_back(std::nullopt);
        EXPECT_EQ(folders.ChooseFile(ConsoleLogSaveDialog()), std::nullopt);
        EXPECT_EQ(front.fileDialogs.back().folder, c.startsIn);
    }
}

TEST_F(FileFolders, AFolderThatIsGoneIsNotOffered) {
    const FileDialogSpec firmware = FirmwareFileDialog();
    Choose(firmware, usb + "/ovrafirm.mot");
    ASSERT_EQ(Choose(firmware, std::nullopt), platform::FolderOf(usb + "/x"));
    // u8path is used because the path is held as UTF-8. Once the remembered folder is gone, the
    // dialog starts in the documents again.
    std::filesystem::remove(std::filesystem::u8path(usb)); // the stick is unplugged
    EXPECT_EQ(Choose(firmware, std::nullopt), documents);
}

TEST_F(FileFolders, OtherServicesReachTheFrontUnchanged) {
    // Answers are used in order: true goes to AskOkCancel and false to AskYesNo.
    front.answers = {true, false};
    folders.Message("a");
    EXPECT_TRUE(folders.AskOkCancel("b"));
    EXPECT_FALSE(folders.AskYesNo("c"));
    // A status with true shows as a box and one with false as a progress text, as the expectations
    // below check.
    folders.ShowStatus("d", true);
    folders.ShowStatus("e", false);
    folders.PumpMessages();
    { auto window = folders.ShowMessageWindow("f", "g"); }
    EXPECT_EQ(front.Boxes(), (std::vector<std::string>{"a", "d"}));
    EXPECT_EQ(front.Questions(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(front.ProgressTexts(), std::vector<std::string>{"e"});
    EXPECT_EQ(front.pumps, 1);
    EXPECT_EQ(front.openWindows, 0);
    ASSERT_GE(front.events.size(), 2u);
    // The message window's two texts reach the front joined by a newline.
    EXPECT_EQ(front.events[front.events.size() - 2].text, "f\ng");
}

} // namespace
