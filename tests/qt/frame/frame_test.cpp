// Message boxes, file dialogs and message windows as the program shows them.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include "core/maintenance/console.h"
#include "core/maintenance/firmware.h"
#include "core/maintenance/system_log.h"
#include "core/platform/codepage.h"
#include "core/settings/settings_file_ops.h"
#include "desktop/app/file_folders.h"
#include "qt/app/ovra_win_app.h"
#include "qt/frame/dialog_message.h"
#include "qt/frame/frame.h"
#include "qt/frame/qt_user_interface.h"
#include "tests/support/qt/gui_env.h"

namespace {

TEST(AppFrame, OldFilterStringsBecomeQtNameFilters) {
    EnsureGuiApp();
    struct Case {
        const char* filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"Ovraファーム(*.mot)|*.mot|全てのファイル(*.*)|*.*||",
         {QStringLiteral("Ovraファーム (*.mot)"), QStringLiteral("全てのファイル (*)")}},
        {"設定ファイル|*.ini;*.txt||", {QStringLiteral("設定ファイル (*.ini *.txt)")}},
        {"TIFF (*.tif)|*.tif|", {QStringLiteral("TIFF (*.tif)")}},
        {"ログ(*.bin)|*.bin||余分|*.x|", {QStringLiteral("ログ (*.bin)")}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(frame::NameFilters(J(c.filter)), c.expected);
    }
}

TEST(AppFrame, FileDialogStartsWhereAskedAndProposesTheName) {
    EnsureGuiApp();
    QTemporaryDir dir;
    FileDialogSpec spec = FirmwareFileDialog(); // opens an existing .mot
    spec.folder = dir.path().toStdString();

    auto dialog = frame::BuildFileDialog(nullptr, spec);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Ovra本体のファームファイルを指定。"));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("mot"));
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), QStringLiteral("ovrafirm.mot"));

    spec.kind = FileDialogSpec::Kind::Save;
    spec.mustExist = false;
    EXPECT_EQ(frame::BuildFileDialog(nullptr, spec)->acceptMode(), QFileDialog::AcceptSave);
}

// Opened as Qt sizes it, the dialog cut the places' names and showed one and
// a half of its four columns.
TEST(AppFrame, FileDialogShowsThePlacesWholeAndEveryColumn) {
    EnsureGuiApp();
    QTemporaryDir dir;
    FileDialogSpec spec = FirmwareFileDialog();
    spec.folder = dir.path().toStdString();
    auto dialog = frame::BuildFileDialog(nullptr, spec);
    dialog->show();
    QApplication::processEvents();
    auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
    auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(places && files);
    EXPECT_GE(places->viewport()->width(), places->sizeHintForColumn(0));
    EXPECT_EQ(files->header()->count(), 4);
    EXPECT_LE(files->header()->length(), files->viewport()->width());
    dialog->hide();
}

// Qt's fixed widths cut the type and the date ("平…ト", "2026/1…") and left
// the right part of the list empty: the columns fit what they show, and the
// names take the rest, whatever the dialog's size.
TEST(AppFrame, FileDialogColumnsFitTheirContentsAndFillTheList) {
    EnsureGuiApp();
    QTemporaryDir dir;
    for (const QString& name : {QStringLiteral("ovrafirm.mot"), QStringLiteral("設定の控え（2026年12月）.txt")}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("S0");
    }
    FileDialogSpec spec = settings::SettingsFileDialog(FileDialogSpec::Kind::Open);
    spec.filter = J("全てのファイル(*.*)|*.*||");
    spec.folder = dir.path().toStdString();
    auto dialog = frame::BuildFileDialog(nullptr, spec);
    dialog->show();
    auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(files);
    QHeaderView* header = files->header();
    for (const int width : {dialog->width(), dialog->width() * 3 / 2}) {
        SCOPED_TRACE(width);
        dialog->resize(width, dialog->height());
        // The folder is read in the background: until both files are listed.
        for (int i = 0; i < 200 && files->model()->rowCount(files->rootIndex()) < 2; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        }
        QApplication::processEvents();
        ASSERT_EQ(files->model()->rowCount(files->rootIndex()), 2);
        // Every size, type and date shown whole, and its heading too.
        const QFontMetrics metrics(files->font());
        for (int column = 1; column < header->count(); ++column) {
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
            for (int row = 0; row < 2; ++row) {
                const QString shown = files->model()->index(row, column, files->rootIndex()).data().toString();
                EXPECT_GT(header->sectionSize(column), metrics.horizontalAdvance(shown)) << shown.toStdString();
            }
        }
        EXPECT_EQ(header->length(), files->viewport()->width());
        EXPECT_GT(header->sectionSize(0), header->sectionSize(1));
    }
    dialog->hide();
}

// The dialogs the old program started in its own folder or on the desktop
// start in the user's documents folder, then where the last file of their
// kind was chosen; the program's folder (/usr/bin once installed) is never
// offered. The console's log save starts in the current folder.
TEST(AppFrame, FileDialogsStartInTheDocumentsThenTheLastFolderOfTheirKind) {
    EnsureGuiApp();
    QTemporaryDir home, elsewhere;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    const QString documents = QDir(home.path()).filePath(QStringLiteral("Documents"));
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    theApp.m_strAppDir = "/usr/bin/";
    // The test runs in its own program's folder: the program counts as
    // installed elsewhere.
    FileDialogFolders folders(theApp.m_qtUi, {}, {}, [] { return std::string("/usr/bin/"); });
    QString shownIn;
    const auto choose = [&](const FileDialogSpec& spec, const QString& chosenIn) {
        WhenModal([&] {
            auto* dialog = ActiveModal<QFileDialog>();
            ASSERT_NE(dialog, nullptr);
            shownIn = dialog->directory().absolutePath();
            dialog->setDirectory(chosenIn);
            dialog->selectFile(QDir(chosenIn).filePath(QStringLiteral("mine.txt")));
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        });
        return folders.ChooseFile(spec).has_value();
    };

    const FileDialogSpec settings = settings::SettingsFileDialog(FileDialogSpec::Kind::Save);
    ASSERT_TRUE(choose(settings, elsewhere.path()));
    EXPECT_EQ(shownIn, QDir(documents).absolutePath());
    ASSERT_TRUE(choose(settings, elsewhere.path()));
    EXPECT_EQ(shownIn, QDir(elsewhere.path()).absolutePath());
    // Another kind of file, once on the desktop: the documents.
    ASSERT_TRUE(choose(SystemLogSaveDialog("Ovra_syslog.bin"), elsewhere.path()));
    EXPECT_EQ(shownIn, QDir(documents).absolutePath());
    // The console's log: where the program was started.
    ASSERT_TRUE(choose(ConsoleLogSaveDialog(), elsewhere.path()));
    EXPECT_EQ(shownIn, QDir::current().absolutePath());

    qputenv("HOME", oldHome);
    if (!oldConfig.isEmpty()) qputenv("XDG_CONFIG_HOME", oldConfig);
}

// A short text makes a narrow box; its caption still shows the whole title
// beside the caption's icon and buttons.
TEST(AppFrame, MessageBoxIsWideEnoughForItsWholeTitle) {
    EnsureGuiApp();
    for (const char* text : {"更新が完了しました。", "OK", "Ovraに接続できません。"}) {
        SCOPED_TRACE(text);
        auto box = frame::BuildMessageBox(nullptr, J(text), frame::BoxKind::Ok);
        box->show();
        QApplication::processEvents();
        QFont caption = box->font();
        caption.setBold(true);
        const int title = QFontMetrics(caption).horizontalAdvance(box->windowTitle());
        EXPECT_GE(box->width(), title + frame::kCaptionAllowance) << box->width();
        EXPECT_EQ(box->text(), QString::fromUtf8(text));
        box->hide();
    }
}

// The toolkit's own texts follow the system's locale: Japanese under a
// Japanese one (the file dialog's buttons, columns and tooltips, the boxes'
// standard buttons), Qt's English under one it has no texts for.
TEST(AppFrame, ToolkitTextsSpeakTheLanguageOfTheLocale) {
    EnsureGuiApp();
    struct Case {
        QLocale locale;
        bool loaded;
        QString cancel, name, lookIn, back;
    };
    const Case cases[] = {
        {QLocale(QLocale::Japanese, QLocale::Japan), true, QStringLiteral("キャンセル"), QStringLiteral("名前"),
         QStringLiteral("アドレス:"), QStringLiteral("戻る")},
        {QLocale(QLocale::Zulu, QLocale::SouthAfrica), false, QStringLiteral("Cancel"), QStringLiteral("Name"),
         QStringLiteral("Look in:"), QStringLiteral("Back")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(frame::LoadQtTranslations(c.locale), c.loaded);
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), c.cancel);
        FileDialogSpec spec = FirmwareFileDialog();
        auto dialog = frame::BuildFileDialog(nullptr, spec);
        auto* files = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->model()->headerData(0, Qt::Horizontal).toString(), c.name);
        auto* lookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"));
        ASSERT_NE(lookIn, nullptr);
        EXPECT_EQ(lookIn->text(), c.lookIn);
        auto* back = dialog->findChild<QToolButton*>(QStringLiteral("backButton"));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->toolTip(), c.back);
    }
    frame::LoadQtTranslations(QLocale(QLocale::Japanese, QLocale::Japan));
}

// Saving the device's settings merges them into the chosen file: the
// dialog must not ask whether to replace it. Other save dialogs still ask.
TEST(AppFrame, SaveDialogAsksAboutReplacingOnlyWhereTheFileIsReplaced) {
    EnsureGuiApp();
    struct Case {
        const char* name;
        FileDialogSpec spec;
        bool asks;
    };
    const Case cases[] = {
        {"settings file (merged)", settings::SettingsFileDialog(FileDialogSpec::Kind::Save), false},
        {"console log (replaced)", ConsoleLogSaveDialog(), true},
        {"system log (replaced)", SystemLogSaveDialog("Ovra_syslog.bin"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frame::BuildFileDialog(nullptr, c.spec)->testOption(QFileDialog::DontConfirmOverwrite), !c.asks);
    }
}

// The old dialogs added the default extension to a name typed without one,
// whichever filter was selected.
TEST(AppFrame, TypedNameGetsTheDefaultExtension) {
    EnsureGuiApp();
    QTemporaryDir dir;
    struct Case {
        const char* typed;
        std::optional<std::string> expected; // relative to the folder
    };
    const Case cases[] = {
        {"mysettings", "mysettings.ini"}, {"notes.txt", "notes.txt"}, {nullptr, std::nullopt}, // cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "cancel");
        FileDialogSpec spec;
        spec.kind = FileDialogSpec::Kind::Save;
        spec.filter = J("テキスト(*.txt)|*.txt||");
        spec.defaultExtension = "ini";
        spec.folder = dir.path().toStdString();
        WhenModal([&] {
            auto* dialog = ActiveModal<QFileDialog>();
            ASSERT_NE(dialog, nullptr);
            if (!c.typed) {
                dialog->reject();
                return;
            }
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromUtf8(c.typed));
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        });
        const auto chosen = frame::ChooseFile(nullptr, spec);
        if (c.expected)
            EXPECT_EQ(chosen, QDir(dir.path()).filePath(QString::fromStdString(*c.expected)).toStdString());
        else
            EXPECT_EQ(chosen, std::nullopt);
    }
}

TEST(AppFrame, BoxesAreTitledWithTheProgramNameAndGoOnOnlyOnOkOrYes) {
    EnsureGuiApp();
    frame::SetProgramPath({});
    enum Press { Default, Escape, Other };
    struct Case {
        const char* name;
        frame::BoxKind kind;
        Press press;
        bool expected;
    };
    const Case cases[] = {
        {"OK/Cancel: OK", frame::BoxKind::OkCancel, Default, true},
        {"OK/Cancel: Cancel", frame::BoxKind::OkCancel, Other, false},
        {"OK/Cancel: Escape", frame::BoxKind::OkCancel, Escape, false},
        {"Yes/No: Yes", frame::BoxKind::YesNo, Default, true},
        {"Yes/No: No", frame::BoxKind::YesNo, Other, false},
        {"Yes/No: Escape", frame::BoxKind::YesNo, Escape, false},
        {"plain", frame::BoxKind::Ok, Default, true},
    };
    const std::string text = J("Ovra本体のファームを書き換えます。\r\n続けますか？");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString title, shown;
        QStringList buttons;
        WhenModal([&] {
            auto* box = ActiveModal<QMessageBox>();
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            shown = box->text();
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
            QAbstractButton* press = c.press == Default  ? box->defaultButton()
                                     : c.press == Escape ? box->escapeButton()
                                                         : nullptr;
            if (!press)
                for (QAbstractButton* b : box->buttons())
                    if (b != box->defaultButton()) press = b;
            press->click();
        });
        bool answer = true;
        switch (c.kind) {
        case frame::BoxKind::Ok: frame::MessageBox(nullptr, text); break;
        case frame::BoxKind::OkCancel: answer = frame::AskOkCancel(nullptr, text); break;
        case frame::BoxKind::YesNo: answer = frame::AskYesNo(nullptr, text); break;
        }
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(title, QStringLiteral("test_qt"));
        EXPECT_EQ(shown, QStringLiteral("Ovra本体のファームを書き換えます。\r\n続けますか？"));
        if (c.kind == frame::BoxKind::YesNo) {
            EXPECT_TRUE(buttons.contains(QStringLiteral("はい(&Y)")));
            EXPECT_TRUE(buttons.contains(QStringLiteral("いいえ(&N)")));
        }
    }
}

// The windows shown before a blocking operation must be on screen, painted,
// when the call returns, since no event is handled until the operation ends.
TEST(AppFrame, MessageWindowsAreShownBeforeTheCallReturns) {
    EnsureGuiApp();
    QtUserInterface ui;
    struct Case {
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {{"Ovraと通信中・・", ""}, {"ただいま起動中です。", "しばらくお待ちください・・・"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line1);
        auto window = ui.ShowMessageWindow(J(c.line1), J(c.line2));
        CDialog* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<CDialog*>(w); d && d->isVisible()) shown = d;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("メッセージ"));
        EXPECT_FALSE(shown->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(shown->windowFlags() & Qt::WindowSystemMenuHint);
        EXPECT_EQ(shown->Item<QLabel>(IDC_MESSAGE_TEXT1)->text(), QString::fromUtf8(c.line1));
        EXPECT_EQ(shown->Item<QLabel>(IDC_MESSAGE_TEXT1)->alignment(), Qt::AlignCenter);
        if (*c.line2) {
            EXPECT_EQ(shown->Item<QLabel>(IDC_MESSAGE_TEXT2)->text(), QString::fromUtf8(c.line2));
        } else {
            EXPECT_EQ(shown->GetDlgItem(IDC_MESSAGE_TEXT2), nullptr);
        }
        // Escape does not close it; only its owner does.
        SendKey(shown, Qt::Key_Escape);
        EXPECT_TRUE(shown->isVisible());
        QPointer<CDialog> guard(shown);
        window.reset();
        EXPECT_TRUE(guard.isNull());
    }
}

// The window made for a close request stays hidden until the user asks
// another window to close during the wait (Escape, the close box): then it
// shows, saying why; the window asked stays.
TEST(AppFrame, MessageWindowMadeOnCloseShowsOnlyWhenAnotherWindowIsAskedToClose) {
    EnsureGuiApp();
    QtUserInterface ui;
    CDialog asked;
    asked.CreateModeless();
    auto window = ui.MessageWindowOnClose(J("Ovraと通信中・・"), J("書き込み中のため閉じられません。"));
    auto shownWindow = [] {
        CMessageWindowBase* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<CMessageWindowBase*>(w); m && m->isVisible()) shown = m;
        return shown;
    };
    ui.PumpMessages();
    EXPECT_EQ(shownWindow(), nullptr);
    QCoreApplication::postEvent(&asked, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    ui.PumpMessages();
    CMessageWindowBase* shown = shownWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Item<QLabel>(IDC_MESSAGE_TEXT1)->text(), QStringLiteral("Ovraと通信中・・"));
    EXPECT_EQ(shown->Item<QLabel>(IDC_MESSAGE_PROGRESS)->text(), QStringLiteral("書き込み中のため閉じられません。"));
    EXPECT_TRUE(asked.isVisible());
    EXPECT_FALSE(ui.StopRequested());
    window.reset();
    EXPECT_EQ(shownWindow(), nullptr);
}

// A box shown from within a device wait (the firmware stop's message) takes
// the user's keys: the wait keeps them from the other windows only.
TEST(AppFrame, BoxShownDuringAWaitTakesTheUsersKeys) {
    EnsureGuiApp();
    QtUserInterface ui;
    bool pressed = false, forced = false;
    QTimer press, force;
    press.setSingleShot(true);
    force.setSingleShot(true);
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            SendKey(box, Qt::Key_Return);
            pressed = true;
        }
    });
    // A box that took no key would hold the test for ever.
    QObject::connect(&force, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            forced = true;
            box->done(0);
        }
    });
    QTimer show;
    show.setSingleShot(true);
    QObject::connect(&show, &QTimer::timeout, [&] {
        press.start(100);
        force.start(3000);
        frame::MessageBox(nullptr, J("更新ファイルの転送を中断しました。"));
    });
    show.start(0);
    ui.PumpMessages();
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(forced);
}

} // namespace
