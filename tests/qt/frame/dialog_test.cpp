// The dialog frame every window of the program is built on.
#include <gtest/gtest.h>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "qt/frame/dialog.h"
#include "qt/frame/dialog_message.h"
#include "tests/support/qt/gui_env.h"

namespace {

// ProbeDialog records how many times OnInitDialog ran, whether the window was visible at that
// moment, and each timer number in the order its ticks arrived. The tests read these fields after
// DoModal returns.
class ProbeDialog : public CDialog {
public:
    ProbeDialog() {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        SetControlId(edit, 1015);
        ok = new QPushButton(QStringLiteral("OK"), this);
        SetControlId(ok, IDOK);
        cancel = new QPushButton(QStringLiteral("キャンセル"), this);
        SetControlId(cancel, IDCANCEL);
        named = new QLabel(this);
        // The label gets no SetControlId call. The test below still expects Item<QLabel>(1064) to
        // return it, so the object name IDC_1064 alone must make it control 1064.
        named->setObjectName(QStringLiteral("IDC_1064"));
        layout->addWidget(edit);
        layout->addWidget(named);
        layout->addWidget(ok);
        layout->addWidget(cancel);
    }
    QLineEdit* edit;
    QPushButton* ok;
    QPushButton* cancel;
    QLabel* named;
    int inits = 0;
    // This starts true, so a run in which OnInitDialog never ran fails the check on it instead of
    // passing by default.
    bool visibleAtInit = true;
    std::vector<int> timerIds;
    std::function<void(int)> onTimer;

protected:
    bool OnInitDialog() override {
        ++inits;
        visibleAtInit = isVisible();
        return true;
    }
    void OnTimer(int id) override {
        timerIds.push_back(id);
        if (onTimer) onTimer(id);
    }
};

TEST(AppDialog, EveryWayOutGivesItsResult) {
    EnsureGuiApp();
    struct Case {
        const char* name;
        std::function<void(ProbeDialog&)> act;
        int result;
    };
    // Each case pairs one way of ending the modal run with the result DoModal must return. Enter
    // in the edit gives IDOK, but Enter on the focused Cancel button gives IDCANCEL.
    const Case cases[] = {
        {"Enter in an edit",
         [](ProbeDialog& d) {
             d.edit->setFocus();
             SendKey(&d, Qt::Key_Return);
         },
         IDOK},
        {"keypad Enter",
         [](ProbeDialog& d) {
             d.edit->setFocus();
             SendKey(&d, Qt::Key_Enter);
         },
         IDOK},
        {"Escape", [](ProbeDialog& d) { SendKey(&d, Qt::Key_Escape); }, IDCANCEL},
        {"close box", [](ProbeDialog& d) { d.close(); }, IDCANCEL},
        {"OK button", [](ProbeDialog& d) { d.ok->click(); }, IDOK},
        {"Cancel button", [](ProbeDialog& d) { d.cancel->click(); }, IDCANCEL},
        {"Enter on the focused Cancel button",
         [](ProbeDialog& d) {
             d.cancel->setFocus();
             SendKey(&d, Qt::Key_Return);
         },
         IDCANCEL},
        {"EndDialog with a value", [](ProbeDialog& d) { d.EndDialog(7); }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case keeps inits at the count of this run alone.
        ProbeDialog dialog;
        // DoModal blocks until the dialog ends, so the action is queued with WhenModal first and
        // ends the run from inside it.
        WhenModal([&] { c.act(dialog); });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.inits, 1);
        EXPECT_FALSE(dialog.visibleAtInit) << "OnInitDialog runs before the window shows";
    }
}

TEST(AppDialog, ControlsByIdAndModalRunsNest) {
    EnsureGuiApp();
    ProbeDialog outer;
    EXPECT_EQ(outer.GetDlgItem(1015), outer.edit);
    EXPECT_EQ(outer.Item<QLabel>(1064), outer.named);
    // Control 1015 is a QLineEdit, so asking for it as a QLabel must give null rather than a wrong
    // cast.
    EXPECT_EQ(outer.Item<QLabel>(1015), nullptr);
    EXPECT_EQ(outer.GetDlgItem(9999), nullptr);

    int innerResult = 0;
    bool outerOpenAfterInner = false;
    // The inner run starts inside the outer one. The inner action finds the inner dialog to be the
    // active modal widget and ends it with IDOK. Only then does the outer action go on, finding
    // the outer dialog still open and ending it with IDCANCEL.
    WhenModal([&] {
        ProbeDialog inner;
        WhenModal([&] {
            EXPECT_EQ(QApplication::activeModalWidget(), &inner);
            inner.EndDialog(IDOK);
        });
        innerResult = inner.DoModal();
        outerOpenAfterInner = outer.isVisible();
        outer.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_EQ(innerResult, IDOK);
    EXPECT_TRUE(outerOpenAfterInner);
}

TEST(AppDialog, TimersByNumber) {
    EnsureGuiApp();
    ProbeDialog dialog;
    int fires2 = 0;
    dialog.onTimer = [&](int id) {
        if (id == 1) dialog.KillTimer(1); // a one-shot, as the program uses them
        if (id == 2 && ++fires2 == 3) dialog.EndDialog(IDOK);
    };
    WhenModal([&] {
        // Timer 1 ticks after 5 ms, before timer 2's 20 ms, which is why timerIds.front() must be
        // 1. It kills itself on its first tick, so it is counted once.
        dialog.SetTimer(1, 5);
        dialog.SetTimer(2, 30);
        // Exactly three ticks of timer 2 before EndDialog shows that the second SetTimer restarted
        // the timer rather than adding one.
        dialog.SetTimer(2, 20); // restarts, does not add a second timer
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::count(dialog.timerIds.begin(), dialog.timerIds.end(), 1), 1);
    EXPECT_EQ(std::count(dialog.timerIds.begin(), dialog.timerIds.end(), 2), 3);
    EXPECT_EQ(dialog.timerIds.front(), 1);
}

// A window shown before a blocking operation is painted at once; the
// window timers of the caller must not run inside that paint.
TEST(AppDialog, TimersWaitWhileAMessageWindowIsPainted) {
    EnsureGuiApp();
    ProbeDialog dialog;
    int depth = 0, deepest = 0, fires = 0;
    // depth counts OnTimer calls nested inside one another. After the 5 ms sleep the 1 ms timer is
    // due again, so a tick run during the message window's paint would raise deepest to 2.
    dialog.onTimer = [&](int) {
        ++depth;
        deepest = std::max(deepest, depth);
        if (++fires == 3) dialog.EndDialog(IDOK);
        QThread::msleep(5); // the next tick is due
        CDialogMessage message(&dialog);
        message.m_strText = "...";
        message.CreateModeless();
        --depth;
    };
    WhenModal([&] { dialog.SetTimer(1, 1); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(deepest, 1);
}

} // namespace
