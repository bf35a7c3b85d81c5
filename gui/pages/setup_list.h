#pragma once
#include <functional>
#include <string>

#include "core/device/item_index.h"
#include "gui/pages/setup_page.h"

class QTreeWidget;

// Every setting the pages edit, with "(更新) " before each changed entry, the
// check of all values before the apply, and the apply button.
class CDialogSetupList : public CSetupPage {
    Q_OBJECT
public:
    explicit CDialogSetupList(QWidget* owner);

    enum { IDC_LIST = 1052 };

    QTreeWidget* m_list;
    int m_nRow = 0;

    // The schedule text of the report row, e.g. 月金曜日 9時0分 (CP932).
    static std::string ReportScheduleText(const std::string (&work)[kItemCount]);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void AddHeading(const char* heading);
    void FitList();
    void AddValue(const char* label, const std::string& content, std::initializer_list<int> compared);

    // Each shows its message and returns false on the first failure.
    bool CheckLength(const std::string& value, const std::string& label, int limit, bool emptyOk);
    bool CheckText(const std::string& value, const std::string& label, int limit, bool emptyOk);
    bool CheckAddress(const std::string& value, const std::string& label, int limit, bool emptyOk);
    bool CheckNumber(const std::string& value, const std::string& label, int limit, long low, long high);
};

// Shown while the apply runs (once it is on screen); closes itself when it
// is done. Without an apply it only shows.
class CDialogSetupWait : public CDialog {
    Q_OBJECT
public:
    explicit CDialogSetupWait(QWidget* owner, std::function<bool()> apply = {});

    bool m_bApplied = false;

protected:
    bool OnInitDialog() override;
    void OnTimer(int id) override;
    // The user cannot close it.
    void OnOK() override {}
    void OnCancel() override {}
    void OnClose() override {}

private:
    std::function<bool()> m_apply;
};
