// The Qt windows show the shared table's titles and texts in reading order,
// as the Windows front's templates do (tests/win32/templates_test.cpp): both
// fronts put the same texts, in the same order, on each window.
#include <memory>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QLabel>
#include <QLayout>

#include "desktop/app/about.h"
#include "desktop/maintenance/debug.h"
#include "desktop/maintenance/firmup.h"
#include "desktop/maintenance/serial_no_edit.h"
#include "desktop/pages/line_setup1.h"
#include "desktop/pages/line_setup2.h"
#include "desktop/pages/report_setup.h"
#include "desktop/pages/restore.h"
#include "desktop/pages/setup_list.h"
#include "desktop/pages/smtp_setup.h"
#include "desktop/pages/trans_mail_setup.h"
#include "desktop/pages/trans_mail_test.h"
#include "qt/app/ovra_win_app.h"
#include "qt/frame/dialog_message.h"
#include "qt/frame/logic_dialog.h"
#include "tests/support/qt/gui_env.h"
#include "tests/support/fixtures/window_texts_table.h"

namespace {

// Maps a dialog id to the logic object that drives that window, each built on the application's
// shared context where its constructor takes one. FirmupLogic gets an empty path and RestoreLogic
// an empty choice list. Any id without a case returns nullptr, which fails the test's ASSERT_NE;
// IDD_MESSAGE and IDD_MESSAGE2 are built by the test itself and never reach here.
std::unique_ptr<IWindowLogic> LogicOf(int dialog, DesktopContext& ctx) {
    switch (dialog) {
    case IDD_ABOUTBOX: return std::make_unique<AboutLogic>(ctx);
    case IDD_SETUP_GUIDE: return std::make_unique<SetupGuideLogic>();
    case IDD_LINE_SETUP1: return std::make_unique<LineSetup1Logic>(ctx);
    case IDD_LINE_SETUP2: return std::make_unique<LineSetup2Logic>(ctx);
    case IDD_SMTP_SETUP: return std::make_unique<SmtpSetupLogic>(ctx);
    case IDD_TRANS_MAIL_SETUP: return std::make_unique<TransMailSetupLogic>(ctx);
    case IDD_REPORT_SETUP: return std::make_unique<ReportSetupLogic>(ctx);
    case IDD_SETUP_LIST: return std::make_unique<SetupListLogic>(ctx);
    case IDD_SETUP_WAIT: return std::make_unique<SetupWaitLogic>();
    case IDD_SETUP_POST: return std::make_unique<SetupPostLogic>();
    case IDD_TRANS_MAIL_TEST: return std::make_unique<TransMailTestLogic>(ctx);
    case IDD_FIRMUP: return std::make_unique<FirmupLogic>(ctx, std::string());
    case IDD_DEBUG: return std::make_unique<DebugLogic>(ctx);
    case IDD_SERIAL_NO_EDIT: return std::make_unique<SerialNoEditLogic>(ctx);
    case IDD_RESTORE: return std::make_unique<pages::RestoreLogic>(ctx, std::vector<pages::RestoreChoice>{});
    default: return nullptr;
    }
}

// The window's static texts and button captions where its layout puts them.
std::vector<std::string> TextsInReadingOrder(QWidget* window) {
    // Sizes the window and activates its layout first, so the child positions read below come from
    // the laid-out window.
    window->adjustSize();
    if (window->layout()) window->layout()->activate();
    std::vector<PlacedText> placed;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // Visibility is judged relative to the window rather than the screen, because the window
        // itself is never shown.
        if (!child->isVisibleTo(window)) continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(child))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(child))
            text = button->text();
        // Only labels and buttons give text. Other widgets, and labels or buttons with an empty
        // caption, add nothing.
        if (text.isEmpty()) continue;
        // Each position is mapped into the window's coordinates, so widgets nested in inner
        // containers compare directly with top-level ones.
        const QPoint at = child->mapTo(window, QPoint(0, 0));
        placed.push_back({at.x(), at.y(), child->width(), child->height(), text.toStdString()});
    }
    return InReadingOrder(placed);
}

// Each table row names a dialog, its title and its texts. Each Qt window must match the title
// exactly and give the same texts in the same reading order.
TEST(WindowTexts, EveryQtWindowShowsTheSharedTableInReadingOrder) {
    EnsureGuiApp();
    for (const auto& row : WindowTextsTable()) {
        // Tags every failure in this iteration with the row's dialog id, so a failure points to
        // its window.
        SCOPED_TRACE(row.dialog);
        std::unique_ptr<QWidget> window;
        std::unique_ptr<IWindowLogic> logic;
        // The two message windows are built as their own classes without a logic object. Every
        // other window is built from its logic.
        if (row.dialog == IDD_MESSAGE) {
            window = std::make_unique<CDialogMessage>();
        } else if (row.dialog == IDD_MESSAGE2) {
            window = std::make_unique<CDialogMessage2>();
        } else {
            logic = LogicOf(row.dialog, theApp.m_context);
            ASSERT_NE(logic, nullptr);
            window = BuildQtWindow(nullptr, *logic);
            ASSERT_NE(window, nullptr);
        }
        EXPECT_EQ(window->windowTitle().toStdString(), row.title);
        const std::vector<std::string> expected(row.texts.begin(), row.texts.end());
        // An empty difference means the texts and their order both match the table.
        EXPECT_EQ(TextListDifference(TextsInReadingOrder(window.get()), expected), "");
    }
}

} // namespace
