#pragma once
// Playing the user of the settings pages: each scripted step acts on the
// modal window on screen (typing, clicking), the way a person would.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "core/platform/codepage.h"
#include "qt/app/ovra_win_app.h"
#include "qt/frame/dialog.h"
#include "qt/frame/frame.h"
#include "qt/pages/setup_list.h"
#include "tests/support/qt/gui_env.h"

namespace pagestest {

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

inline QLineEdit* Edit(CDialog& d, int id) {
    auto* edit = d.Item<QLineEdit>(id);
    EXPECT_NE(edit, nullptr) << "edit " << id;
    return edit;
}
inline QAbstractButton* Button(CDialog& d, int id) {
    auto* button = d.Item<QAbstractButton>(id);
    EXPECT_NE(button, nullptr) << "button " << id;
    return button;
}
inline QString Text(CDialog& d, int id) {
    QWidget* w = d.GetDlgItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    ADD_FAILURE() << "no text control " << id;
    return {};
}
inline bool Checked(CDialog& d, int id) { return Button(d, id)->isChecked(); }
inline void Click(CDialog& d, int id) { Button(d, id)->click(); }

// Replaces the edit's text by typing, key by key.
inline void Type(CDialog& d, int id, const QString& text) {
    QLineEdit* edit = Edit(d, id);
    edit->selectAll();
    SendKey(edit, Qt::Key_Delete);
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
}
inline void Type(CDialog& d, int id, const char* utf8) { Type(d, id, U(utf8)); }

// Working value n (CP932) from a UTF-8 literal, and back.
inline std::string& Work(int index) { return theApp.m_store.m_strWorkValue[index]; }
inline QString WorkText(int index) { return frame::FromCp932(Work(index)); }

// Runs each step on the modal window in front when it is its turn. A step
// that leaves its window open (a check failed) hands the same window to the
// next step. The wait window of the apply is never handed to a step. A
// window left open with no step for it is cancelled and reported.
class UserScript {
public:
    using Step = std::function<void(CDialog&)>;

    UserScript() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(5);
    }
    ~UserScript() {
        m_timer.stop();
        EXPECT_EQ(m_next, m_steps.size()) << "steps not reached; windows seen: " << Seen();
    }

    UserScript& Then(Step step) {
        m_steps.push_back(std::move(step));
        return *this;
    }
    // Every window title handed to a step or passed by, in order.
    std::vector<QString> titles;
    std::string Seen() const {
        std::string out;
        for (const QString& t : titles) out += t.toStdString() + " | ";
        return out;
    }

private:
    void Poll() {
        auto* window = qobject_cast<CDialog*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) return;
        if (qobject_cast<CDialogSetupWait*>(window)) {
            if (window != m_lastWait) titles.push_back(window->windowTitle());
            m_lastWait = window;
            return;
        }
        if (m_next >= m_steps.size()) {
            if (!m_idle.isValid()) m_idle.start();
            if (m_idle.elapsed() > 2000) {
                ADD_FAILURE() << "window left open without a step: " << window->windowTitle().toStdString();
                window->close();
                m_idle.invalidate();
            }
            return;
        }
        m_idle.invalidate();
        titles.push_back(window->windowTitle());
        m_steps[m_next++](*window);
    }

    QTimer m_timer;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QElapsedTimer m_idle;
    CDialog* m_lastWait = nullptr;
};

// Message boxes are recorded, not shown; the store starts from known values.
class PagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApp();
        frame::testing::BeginScript();
        frame::testing::ClearShown();
        theApp.m_com.SetUserInterface(theApp.m_qtUi); // the pages' boxes go to the frame's script
        for (int i = 0; i < kItemCount; ++i) {
            theApp.m_store.m_strWorkValue[i].clear();
            theApp.m_store.m_items[i].m_strValue.clear();
        }
        theApp.m_store.m_bSettingsLoaded = false;
    }
    void TearDown() override { frame::testing::EndScript(); }

    static std::vector<QString> Shown() { return frame::testing::ShownTexts(); }
    // Sets item value and working value alike (as after a device read).
    static void Baseline(int index, const char* utf8) {
        Work(index) = J(utf8);
        theApp.m_store.m_items[index].m_strValue = J(utf8);
    }
};

} // namespace pagestest
