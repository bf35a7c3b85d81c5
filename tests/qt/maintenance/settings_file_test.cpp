// The console's three settings file commands against the simulated device.
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include "desktop/window_texts.h"
#include "qt/frame/dialog_message.h"
#include "qt/maintenance/debug_dlg.h"
#include "tests/support/qt/logic_window.h"
#include "tests/support/qt/maint_fixture.h"
#include "tests/support/fixtures/sim_fixture.h"

using namespace mainttest;

namespace {

class SettingsFileCommands : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApp();
        ASSERT_TRUE(sim.Ready()) << sim.Error();
        theApp.m_com.SetUserInterface(ui);
        // A new device: nothing of an earlier one's table may be sent to it.
        theApp.m_com.m_bValuesRead = false;
        for (auto& v : theApp.m_com.m_values) v.clear();
        theApp.m_store = SettingsStore{};
        theApp.DefineItems(); // defaults: the profile of the fresh config folder is empty
        for (int k = 0; k < kItemCount; ++k) defaults[k] = theApp.m_store.m_items[k].m_strValue;
        theApp.m_strAppDir = sim.ConfigHome() + "/";
        frame::testing::BeginScript();
        ASSERT_TRUE(theApp.m_com.Connect()); // the port an earlier operation left open
        sim.Device().ClearReceived();
    }
    void TearDown() override {
        frame::testing::EndScript();
        theApp.m_com.Close();
        theApp.m_com.SetUserInterface(NullUserInterface());
    }
    // Runs console command `id` with `file` chosen in its dialog; true when
    // the console polls again afterwards.
    bool RunCommand(int id, const std::string& file) {
        TestWindow<CDialogDebug, DebugLogic> console(theApp.m_context);
        bool polling = false;
        WhenModal([&] {
            frame::testing::SetNextFileName(file);
            console.CommandAction(id)->trigger();
            polling = console.IsPolling();
            Key(&console, Qt::Key_Escape);
        });
        console.DoModal();
        return polling;
    }
    bool Received(const std::string& line) const {
        const auto r = sim.Received();
        return std::find(r.begin(), r.end(), line) != r.end();
    }
    std::string File(const std::string& name) const { return sim.ConfigHome() + "/" + name; }

    SimInProcess sim;
    QtUserInterface ui;
    Table defaults;
};

TEST_F(SettingsFileCommands, SaveReadsTheDeviceAndWritesItsNamedItems) {
    std::vector<std::string> table = sim.Device().Table();
    table[kItemRingCount] = "4";
    table[kItemSerialNumber] = "SERIAL-1";
    sim.Device().SetTable(table);
    const std::string path = File("ZelData.txt");

    EXPECT_TRUE(RunCommand(ID_CONSOLE_SAVE_FILE, path));

    EXPECT_TRUE(Received("rdsetup"));
    const std::string text = ReadFileBytes(path);
    EXPECT_NE(text.find(J("[その他の設定]\r\n")), std::string::npos) << text;
    EXPECT_NE(text.find(J("着信ベル回数=4\r\n")), std::string::npos);
    EXPECT_EQ(text.find("SERIAL-1"), std::string::npos) << "the serial number never goes into a file";
    for (int k = 0; k < kItemCount; ++k) {
        EXPECT_EQ(theApp.m_store.m_items[k].m_strValue, table[k]) << k;
        EXPECT_EQ(theApp.m_store.m_strWorkValue[k], table[k]) << k;
    }
    EXPECT_FALSE(theApp.m_store.m_bSettingsLoaded) << "saving does not count as loading";
    EXPECT_TRUE(Shown().empty());
}

// The file holds the device's passwords: a new one is the user's alone; an
// existing one that others can read keeps its mode, and the desktop says so
// once, in a message box.
TEST_F(SettingsFileCommands, SaveIsPrivateAndTellsOnceWhenOthersCanRead) {
    const std::string fresh = File("fresh.txt");
    EXPECT_TRUE(RunCommand(ID_CONSOLE_SAVE_FILE, fresh));
    EXPECT_EQ(std::filesystem::status(fresh).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(Shown().empty());

    const std::string shared = File("shared.txt");
    WriteFileBytes(shared, J("[メモ]\r\n担当=佐藤\r\n"));
    std::filesystem::permissions(shared, std::filesystem::perms(0644));
    EXPECT_TRUE(RunCommand(ID_CONSOLE_SAVE_FILE, shared));
    EXPECT_EQ(std::filesystem::status(shared).permissions(), std::filesystem::perms(0644));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("このファイルは他のユーザーも読むことができます。\r\n") +
                                      QString::fromStdString(shared)))
        << Shown()[0].toStdString();
}

TEST_F(SettingsFileCommands, LoadTakesTheFileAndDefaultsForMissingKeys) {
    const std::string path = File("ring.txt");
    WriteFileBytes(path, J("[その他の設定]\r\n着信ベル回数=3\r\n"));

    EXPECT_TRUE(RunCommand(ID_CONSOLE_LOAD_FILE, path));

    EXPECT_TRUE(sim.Received().empty()) << "loading needs no device";
    EXPECT_TRUE(theApp.m_store.m_bSettingsLoaded);
    for (int k = 0; k < kItemCount; ++k) {
        const std::string expected = k == kItemRingCount ? "3" : defaults[k];
        EXPECT_EQ(theApp.m_store.m_items[k].m_strValue, expected) << k;
        EXPECT_EQ(theApp.m_store.m_strWorkValue[k], expected) << k;
    }
}

TEST_F(SettingsFileCommands, TransferLoadsTheFileAndWritesTheTableToTheDevice) {
    const std::string path = File("ring.txt");
    WriteFileBytes(path, J("[その他の設定]\r\n着信ベル回数=5\r\n"));
    const std::string serial = sim.Device().Table()[38];

    EXPECT_TRUE(RunCommand(ID_CONSOLE_SEND_FILE, path));

    EXPECT_TRUE(Received("wrsetup"));
    EXPECT_EQ(sim.Device().Table()[kItemRingCount], "5");
    EXPECT_EQ(sim.Device().Table()[38], serial) << "unnamed slots go back as the device had them";
    EXPECT_TRUE(theApp.m_store.m_bSettingsLoaded);
    EXPECT_EQ(theApp.m_store.m_strWorkValue[kItemRingCount], "5");
}

// The console shows no window of its own over the transfer: Escape on it
// during the write is answered by a message window saying why the console
// stays, and the whole table goes.
TEST_F(SettingsFileCommands, CloseDuringTheTransferSaysWhyAndTheTableGoesWhole) {
    const std::string path = File("ring.txt");
    WriteFileBytes(path, J("[その他の設定]\r\n着信ベル回数=5\r\n"));
    TestWindow<CDialogDebug, DebugLogic> console(theApp.m_context);
    QString answer;
    bool consoleStayed = false;
    QTimer asker;
    asker.setInterval(10);
    // Once the table has gone out: the device restarts meanwhile.
    QObject::connect(&asker, &QTimer::timeout, [&] {
        if (!Received("wrsetup")) return;
        asker.stop();
        Key(&console, Qt::Key_Escape);
        consoleStayed = console.isVisible();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<CDialogMessage*>(w); window && window->isVisible())
                answer = window->Item<QLabel>(IDC_MESSAGE_PROGRESS)->text();
    });
    bool windowLeft = true;
    WhenModal([&] {
        frame::testing::SetNextFileName(path);
        asker.start();
        console.CommandAction(ID_CONSOLE_SEND_FILE)->trigger();
        windowLeft = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<CDialogMessage*>(w) && w->isVisible()) windowLeft = true;
        Key(&console, Qt::Key_Escape);
    });
    console.DoModal();
    EXPECT_EQ(answer, QString::fromUtf8(TXT_WAIT_CANNOT_STOP));
    EXPECT_TRUE(consoleStayed);
    EXPECT_FALSE(windowLeft) << "the answer closes with the operation";
    EXPECT_EQ(sim.Device().Table()[kItemRingCount], "5");
    EXPECT_TRUE(Shown().empty()) << Shown().front().toStdString();
}

} // namespace
