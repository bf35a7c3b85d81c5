// The restore window on the Qt front: its list, the keyboard, and a restore
// end to end against the simulated device on a pseudo-terminal (real serial
// layer, real time).
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "core/settings/item_table.h"
#include "core/settings/profile.h"
#include "core/settings/settings_backup.h"
#include "desktop/pages/restore.h"
#include "desktop/pages/setup_flows.h"
#include "qt/frame/qt_user_interface.h"
#include "qt/pages/restore_dlg.h"
#include "tests/support/qt/sim_pages_fixture.h"

using namespace pagestest;

namespace {

class SimRestore : public SimPagesTest {};

TEST_F(SimRestore, AnApplyIsUndoneFromTheMenuByKeyboard) {
    const auto before = m_sim->Device().Table();
    Work(kItemFaxId) = "03-5555-0000";
    {
        UserScript apply;
        apply.Then([](CDialog& d) { Click(d, IDOK); }).Then([](CDialog& d) { Click(d, IDOK); });
        pages::RunSetupList(theApp.m_context);
    }
    ASSERT_EQ(m_sim->Device().Table()[kItemFaxId], "03-5555-0000");
    frame::testing::ClearShown();

    frame::testing::SetNextAnswer(true);
    UserScript user;
    user.Then([](CDialog& d) {
            auto* list = d.Item<QTreeWidget>(IDC_BACKUP_LIST);
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->topLevelItemCount(), 1);
            EXPECT_EQ(list->topLevelItem(0)->text(1), U("1 項目"));
            EXPECT_TRUE(list->topLevelItem(0)->isSelected());
            // The keyboard starts in the list; Enter chooses its row.
            ASSERT_EQ(d.focusWidget(), list);
            SendKey(list, Qt::Key_Return);
        })
        .Then([](CDialog& d) {
            EXPECT_TRUE(d.windowTitle().endsWith(U("【設定完了】"))) << d.windowTitle().toStdString();
            Click(d, IDOK);
        });
    pages::RunRestore(theApp.m_context);
    EXPECT_EQ(user.titles.front(), U(TXT_RESTORE_TITLE));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].indexOf(U("[36] その他の設定/FAX-ID: 03-5555-0000 → ") + frame::FromCp932(before[kItemFaxId])),
              -1)
        << Shown()[0].toStdString();

    const auto table = m_sim->Device().Table();
    for (int k = 0; k < kItemCount; ++k) {
        EXPECT_EQ(table[k], before[k]) << k;
        EXPECT_EQ(theApp.m_store.m_items[k].GetValue(), before[k]) << k;
    }
    // Two backups now: the restore's own holds the applied table.
    EXPECT_EQ(settings::ListBackups("OV-2026-0815").size(), 2u);
}

TEST_F(SimRestore, TheWindowShowsItsColumnsWholeAndLeavesTheDeviceAloneWithoutAYes) {
    Work(kItemFaxId) = "03-5555-0000";
    {
        UserScript apply;
        apply.Then([](CDialog& d) { Click(d, IDOK); }).Then([](CDialog& d) { Click(d, IDOK); });
        pages::RunSetupList(theApp.m_context);
    }
    frame::testing::ClearShown();
    UserScript user;
    user.Then([](CDialog& d) {
        auto* list = d.Item<QTreeWidget>(IDC_BACKUP_LIST);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->headerItem()->text(0), U(TXT_RESTORE_COLUMN_TIME));
        EXPECT_EQ(list->headerItem()->text(1), U(TXT_RESTORE_COLUMN_CHANGES));
        const QFontMetrics metrics = list->fontMetrics();
        EXPECT_GE(list->columnWidth(0), metrics.horizontalAdvance(list->topLevelItem(0)->text(0)));
        // The label names the list for the keyboard and a screen reader.
        bool named = false;
        for (QLabel* label : d.findChildren<QLabel*>()) named = named || label->buddy() == list;
        EXPECT_TRUE(named);
        // A double click on a row asks as Enter does; no keeps the window.
        emit list->itemDoubleClicked(list->topLevelItem(0), 0);
        EXPECT_TRUE(d.isVisible());
        SendKey(list, Qt::Key_Escape);
    });
    pages::RunRestore(theApp.m_context);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].endsWith(U("よろしいですか？"))) << Shown()[0].toStdString();
    EXPECT_EQ(m_sim->Device().Table()[kItemFaxId], "03-5555-0000");
}

} // namespace
