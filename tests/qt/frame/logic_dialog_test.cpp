// The Qt front's view of a window's logic: each call of the seam reaches the
// control with its ID, and each event of the window reaches the logic.
#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "qt/frame/logic_dialog.h"
#include "tests/support/qt/gui_env.h"

namespace {

// A logic that records what the window hands it.
class RecordingLogic : public IWindowLogic {
public:
    int DialogId() const override { return 999; }
    // The first test expects MissingControls to be empty, so each ID listed here must name a
    // control or the menu action of ProbeWindow.
    std::vector<int> ControlIds() const override { return {1, 2, 1060, 1061, 1075, 1052, 1059, 1003, 32824}; }
    void OnInit(IWindowView& view) override {
        events.push_back("init");
        if (onInit) onInit(view);
    }
    void OnCommand(IWindowView&, int id) override { events.push_back("command " + std::to_string(id)); }
    void OnTimer(IWindowView& view, int timer) override {
        events.push_back("timer " + std::to_string(timer));
        // The timer is killed before EndDialog(7), so the run ends on its first tick and exactly
        // one timer event is recorded.
        view.KillTimer(timer);
        view.EndDialog(7);
    }
    // OnOK only records the event. Clicking OK therefore leaves the window open, and Escape is
    // what ends the run in the event test.
    void OnOK(IWindowView&) override { events.push_back("ok"); }
    void OnCancel(IWindowView& view) override {
        events.push_back("cancel");
        view.EndDialog(IDCANCEL);
    }
    void OnEdited(IWindowView& view, int id) override {
        // The text is read back through the view, so each event shows the edit's whole content
        // after the change: "a", then "ab".
        events.push_back("edited " + std::to_string(id) + " " + view.GetText(id));
    }
    // Any text containing 'x' is refused. Typing a, x, b therefore yields only the edits "a" and
    // "ab".
    bool AcceptsText(int, const std::string& text) const override { return text.find('x') == std::string::npos; }

    std::vector<std::string> events;
    std::function<void(IWindowView&)> onInit;
};

class ProbeWindow : public CLogicDialog {
public:
    // Each control is registered under its ID. The menu action is tied to 32824 by ConnectCommand,
    // so triggering it reaches OnCommand like a button.
    explicit ProbeWindow(IWindowLogic& logic) : CLogicDialog(nullptr, logic) {
        auto* layout = new QVBoxLayout(this);
        auto add = [&](QWidget* w, int id) {
            SetControlId(w, id);
            layout->addWidget(w);
        };
        add(edit = new QLineEdit(this), 1060);
        // ID 1015 is absent from ControlIds, so it is not required. The first test uses it to
        // check that a long text is shown from its start.
        add(readOnly = new QLineEdit(this), 1015);
        readOnly->setReadOnly(true);
        add(send = new QPushButton(QStringLiteral("送信"), this), 1061);
        add(box = new QCheckBox(QStringLiteral("月曜"), this), 1075);
        add(rows = new QTreeWidget(this), 1052);
        rows->setColumnCount(3);
        add(lines = new QListWidget(this), 1059);
        add(bar = new QProgressBar(this), 1003);
        add(ok = new QPushButton(QStringLiteral("OK"), this), IDOK);
        add(cancel = new QPushButton(QStringLiteral("キャンセル"), this), IDCANCEL);
        auto* menu = new QMenuBar(this);
        format = menu->addAction(QStringLiteral("フォーマット"));
        ConnectCommand(format, 32824);
        layout->setMenuBar(menu);
    }
    QLineEdit* edit;
    QLineEdit* readOnly;
    QPushButton* send;
    QCheckBox* box;
    QTreeWidget* rows;
    QListWidget* lines;
    QProgressBar* bar;
    QPushButton* ok;
    QPushButton* cancel;
    QAction* format;
};

TEST(QtWindowView, EveryCallReachesTheControlWithItsId) {
    EnsureGuiApp();
    RecordingLogic logic;
    // onInit runs inside OnInit, before the modal run, so the checks queued with WhenModal see
    // every change it made.
    logic.onInit = [](IWindowView& view) {
        view.SetTitle("製品連番編集");
        view.SetText(1060, "T?");
        view.SetText(1015, "【回線の基本設定】 → 呼出回数・他の設定  → メール送信の設定 → とても長い行");
        view.SetText(1061, "コマンド送信");
        view.SetChecked(1075, true);
        view.Enable(1061, false);
        // The first row has text only in its first column, and the test expects it to span the row
        // as a heading. The second row is an ordinary row whose last cell also carries its text as
        // a tooltip.
        view.SetRows(1052, {{"回線の基本設定", "", ""}, {"", "(更新) FAX-ID", "03-1234-5678"}});
        view.AppendLine(1059, "09:05:03 OK");
        view.SetProgress(1003, 40);
        view.FocusAndSelect(1060);
        // No control has ID 4242. The call must do nothing, and GetText on it returns an empty
        // string.
        view.SetText(4242, "no such control"); // nothing happens
    };
    ProbeWindow window(logic);
    WhenModal([&] {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("製品連番編集"));
        EXPECT_EQ(window.edit->text(), QStringLiteral("T?"));
        EXPECT_EQ(window.edit->selectedText(), QStringLiteral("T?"));
        EXPECT_EQ(window.focusWidget(), window.edit);
        EXPECT_EQ(window.readOnly->cursorPosition(), 0) << "a line that only shows is read from its start";
        EXPECT_EQ(window.send->text(), QStringLiteral("コマンド送信"));
        EXPECT_FALSE(window.send->isEnabled());
        EXPECT_TRUE(window.box->isChecked());
        ASSERT_EQ(window.rows->topLevelItemCount(), 2);
        EXPECT_TRUE(window.rows->topLevelItem(0)->isFirstColumnSpanned()) << "a heading";
        EXPECT_FALSE(window.rows->topLevelItem(1)->isFirstColumnSpanned());
        EXPECT_EQ(window.rows->topLevelItem(1)->text(1), QStringLiteral("(更新) FAX-ID"));
        EXPECT_EQ(window.rows->topLevelItem(1)->toolTip(2), QStringLiteral("03-1234-5678"));
        ASSERT_EQ(window.lines->count(), 1);
        EXPECT_EQ(window.lines->item(0)->text(), QStringLiteral("09:05:03 OK"));
        EXPECT_EQ(window.bar->value(), 40);
        EXPECT_EQ(window.View().GetText(1060), "T?");
        EXPECT_TRUE(window.View().IsChecked(1075));
        EXPECT_EQ(window.View().GetText(4242), "");
        window.EndDialog(IDOK);
    });
    EXPECT_EQ(window.DoModal(), IDOK);
    EXPECT_TRUE(window.MissingControls().empty());
}

TEST(QtWindowView, EveryEventReachesTheLogic) {
    EnsureGuiApp();
    RecordingLogic logic;
    // Timer 3 is also set in the first window, but the queued actions end that run with Escape
    // before 50 ms pass, so the first event list holds no timer event.
    logic.onInit = [](IWindowView& view) { view.SetTimer(3, 50); };
    ProbeWindow window(logic);
    WhenModal([&] {
        window.send->click();
        window.box->click();
        window.format->trigger();
        window.edit->setFocus();
        // Each character goes as a key event that carries only its text, so every keystroke meets
        // AcceptsText separately.
        for (QChar c : QStringLiteral("axb")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(window.edit, &press);
        }
        window.ok->click();
        SendKey(&window, Qt::Key_Escape);
    });
    EXPECT_EQ(window.DoModal(), IDCANCEL);
    EXPECT_EQ(logic.events, (std::vector<std::string>{"init", "command 1061", "command 1075", "command 32824",
                                                      "edited 1060 a", "edited 1060 ab", "ok", "cancel"}));
    // A timer's tick, and the result it ends the run with.
    logic.events.clear();
    // The same logic is reused with its events cleared. Nothing is queued here, so only the timer
    // ends the run, and its EndDialog(7) becomes the result of DoModal.
    ProbeWindow ticking(logic);
    EXPECT_EQ(ticking.DoModal(), 7);
    EXPECT_EQ(logic.events, (std::vector<std::string>{"init", "timer 3"}));
}

TEST(QtWindowView, ControlsTheLogicNamesAndTheWindowLacksAreListed) {
    EnsureGuiApp();
    class Wanting : public RecordingLogic {
    public:
        // Neither the window nor its menu has 1234 or 32999. ID 1060 and action 32824 are found,
        // so only the two absent IDs are listed.
        std::vector<int> ControlIds() const override { return {1060, 1234, 32824, 32999}; }
    } logic;
    ProbeWindow window(logic);
    EXPECT_EQ(window.MissingControls(), (std::vector<int>{1234, 32999}));
}

} // namespace
