// The firmware progress window and the main window's firmware commands.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "desktop/window_texts.h"
#include "qt/app/ovra_win_dlg.h"
#include "qt/maintenance/firmup_dlg.h"
#include "tests/support/fixtures/firmware_file.h"
#include "tests/support/qt/logic_window.h"
#include "tests/support/qt/maint_fixture.h"

using namespace mainttest;

namespace {

// The window as the user sees it each time the bar moves.
struct Seen {
    QString status;
    int bar;
};
class WatchedLogic : public FirmupLogic {
public:
    using FirmupLogic::FirmupLogic;
    std::function<void()> onProgress;
    std::function<void()> onStatus;
    void SetStatus(const std::string& text) override {
        FirmupLogic::SetStatus(text);
        if (onStatus) onStatus();
    }
    void SetProgress(int percent) override {
        FirmupLogic::SetProgress(percent);
        if (onProgress) onProgress();
    }
};
class WatchedFirmup : public TestWindow<CDialogFirmup, WatchedLogic> {
public:
    explicit WatchedFirmup(const std::string& path) : TestWindow(theApp.m_context, path) {
        TheLogic().onProgress = [this] {
            seen.push_back({m_status->text(), m_progress->value()});
            if (onProgress) onProgress();
        };
        TheLogic().onStatus = [this] {
            if (onStatus) onStatus(m_status->text());
        };
    }
    std::vector<Seen> seen;
    std::function<void()> onProgress;
    std::function<void(const QString&)> onStatus;
};

class FirmwareWindow : public MaintGuiTest {
protected:
    // The device's side: handshake, a byte after every 100th line, and
    // "Complete" / "reset" / its idle line after the S9 line (unless `marks`
    // is false: then the 100th line gets no byte).
    void InstallDevice(bool marks = true, bool probe = false, const std::string& beforeComplete = {}) {
        if (probe) line.Reply("ZEL Ovra Version 1.20\r\n");
        line.Reply("update program\r\ntime: 3s\r\ndownload mode\r\n");
        line.Reply("Please send S-Recode.\r\n");
        Answer([this, marks, beforeComplete](const std::string& l) -> std::string {
            if (l == "format") return "format OK\r\n";
            records.push_back(l);
            if (l.find("S9") != std::string::npos)
                return beforeComplete + "Complete\r\nreset\r\n" + J("RING 待機中・・・\r\n");
            return marks && records.size() % 100 == 0 ? "." : "";
        });
    }
    // S0, 248 data records, S9: 250 lines to send.
    std::string Mot() {
        const std::string path = Path("ovrafirm.mot");
        WriteFileBytes(path, FirmwareFileText());
        return path;
    }
    std::vector<std::string> records;
};

TEST_F(FirmwareWindow, ShowsStatusAndBarEvery100LinesAndEndsWithOk) {
    OpenPort();
    InstallDevice();
    WatchedFirmup window(Mot());
    EXPECT_EQ(window.DoModal(), IDOK);
    ASSERT_EQ(window.seen.size(), 2u);
    EXPECT_EQ(window.seen[0].status, U("Ovraファームを更新中・・。(00100/00250)"));
    EXPECT_EQ(window.seen[0].bar, 40);
    EXPECT_EQ(window.seen[1].status, U("Ovraファームを更新中・・。(00200/00250)"));
    EXPECT_EQ(window.seen[1].bar, 80);
    EXPECT_EQ(window.m_status->text(), U("Ovraファーム更新完了。"));
    EXPECT_EQ(records.size(), 250u);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(theApp.m_com.m_firmupDlg, nullptr) << "no pointer to the window outlives it";
}

// The stop button, and Escape while lines are being sent, stop the transfer
// from within its message pumping; the run ends after the current line.
TEST_F(FirmwareWindow, StopDuringSendingEndsAfterTheCurrentLine) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "stop button");
        frame::testing::ClearShown();
        records.clear();
        OpenPort();
        InstallDevice();
        WatchedFirmup window(Mot());
        window.onProgress = [&] {
            // A user's press, dispatched by the transfer's next pumping.
            QMetaObject::invokeMethod(
                &window, [&] { escape ? Key(&window, Qt::Key_Escape) : window.m_btnStop->click(); },
                Qt::QueuedConnection);
            window.onProgress = nullptr;
        };
        EXPECT_EQ(window.DoModal(), IDCANCEL);
        EXPECT_TRUE(theApp.m_com.m_cancel);
        EXPECT_EQ(records.size(), 100u);
        EXPECT_EQ(window.m_status->text(), U("Ovraファーム更新を中止。"));
        EXPECT_EQ(Shown(), std::vector<QString>{U("更新ファイルの転送を中断しました。\r\n"
                                                  "Ovraファーム更新をキャンセルします。\r\nOvraを再起動して下さい。")});
        line.ClearWritten();
    }
}

// Once every line is sent the device writes its flash: nothing can stop that,
// so the stop button is off, and Escape and the close box wait for the
// outcome, the window saying why.
TEST_F(FirmwareWindow, WhileTheDeviceWritesItsFlashNothingStopsTheWindow) {
    OpenPort();
    InstallDevice(true, false, "writing\r\nwriting\r\n");
    WatchedFirmup window(Mot());
    bool stopEnabled = true;
    QString note;
    window.onStatus = [&](const QString& status) {
        if (!status.startsWith(U("Ovraファームを書き込み中"))) return;
        stopEnabled = window.m_btnStop->isEnabled();
        QMetaObject::invokeMethod(
            &window,
            [&] {
                Key(&window, Qt::Key_Escape);
                window.m_btnStop->click();
                window.close();
                note = window.Item<QLabel>(IDC_FIRMUP_NOTE)->text();
            },
            Qt::QueuedConnection);
        window.onStatus = nullptr;
    };
    EXPECT_EQ(window.DoModal(), IDOK);
    EXPECT_FALSE(stopEnabled);
    EXPECT_EQ(note, U(TXT_FIRMUP_CANNOT_STOP));
    EXPECT_FALSE(theApp.m_com.m_cancel);
    EXPECT_EQ(window.m_status->text(), U("Ovraファーム更新完了。"));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(FirmwareWindow, EnterDoesNothingEscapeBeforeTheStartSendsNothing) {
    OpenPort();
    InstallDevice();
    TestWindow<CDialogFirmup, FirmupLogic> window(theApp.m_context, Mot());
    bool openAfterEnter = false;
    WhenModal([&] {
        Key(&window, Qt::Key_Return);
        openAfterEnter = window.isVisible();
        Key(&window, Qt::Key_Escape);
    });
    EXPECT_EQ(window.DoModal(), IDCANCEL);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_FALSE(theApp.m_com.m_cancel);
    Spin(200);
    EXPECT_TRUE(line.Written().empty());
}

// A transfer that breaks off leaves the device in its boot loader: nothing
// more is sent (no "format"), no completion is claimed, and the main window
// closes through its cancel path.
TEST_F(FirmwareWindow, FailedUpdateSendsNothingMoreAndClosesTheMainWindow) {
    const std::string path = Mot();
    TestWindow<COvraWinDlg, OvraWinLogic> main(theApp.m_context);
    theApp.m_qtUi.SetMainWindow(&main);
    WhenModal(
        [&] {
            frame::testing::ClearShown(); // the start-up found no device
            InstallDevice(/*marks=*/false, /*probe=*/true);
            frame::testing::SetNextFileName(path);
            frame::testing::SetNextAnswer(true);
            main.CommandAction(32815)->trigger();
        },
        300);
    const int result = main.DoModal();
    theApp.m_qtUi.SetMainWindow(nullptr);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(records.size(), 100u);
    EXPECT_EQ(line.Written().find("format\r"), std::string::npos) << "nothing after the broken transfer";
    const std::vector<QString> shown = Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].startsWith(U("Ovra本体のファームを書き換えます。")));
    EXPECT_EQ(
        shown[1],
        U("更新ファイルの転送が中断しました。\r\nOvraファーム更新をキャンセルします。\r\nOvraを再起動して下さい。"));
    EXPECT_EQ(shown[2], U("アプリケーションを一旦終了します。"));
}

TEST_F(FirmwareWindow, VersionCommandConnectsAndShowsTheVersion) {
    Answer();
    TestWindow<COvraWinDlg, OvraWinLogic> main(theApp.m_context);
    main.CommandAction(32820)->trigger();
    EXPECT_EQ(Shown(), std::vector<QString>{U("ファームウエアのバージョンは Version 1.20 です。")});
}

} // namespace
