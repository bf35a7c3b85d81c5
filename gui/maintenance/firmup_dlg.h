#pragma once
#include <string>

#include "core/device/zel_com.h"
#include "gui/frame/dialog.h"

class QLineEdit;
class QProgressBar;
class QPushButton;

// The firmware transfer's progress window. Its first tick runs the transfer
// (CZelCom::UpdateFirmware) inside the tick handler; the transfer reports
// here and pumps messages between lines, so the window repaints and the stop
// button works while it runs. The run ends with IDOK only when the transfer
// succeeded.
class CDialogFirmup : public CDialog, public IFirmupView {
    Q_OBJECT
public:
    enum { IDC_STATUS = 1002, IDC_PROGRESS = 1003, IDC_STOP = 1004 };
    enum { kStartTimer = 1 };

    explicit CDialogFirmup(QWidget* owner = nullptr);
    ~CDialogFirmup() override;

    // IFirmupView: the status text (CP932) and the bar, each painted at once.
    void SetStatus(const std::string& text) override;
    void SetProgress(int percent) override;

    std::string m_strPath; // the firmware file, set before the run

    QLineEdit* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_btnStop = nullptr;

protected:
    bool OnInitDialog() override;
    void OnTimer(int id) override;
    void OnOK() override {}
    void OnCancel() override;

private:
    void OnStop();

    enum class Phase { Waiting, Sending, Writing, Done };
    Phase m_phase = Phase::Waiting;
};

// The firmware update from the menu: the file choice, this window over the
// transfer, the restart wait. True when the update did not end normally and
// the program must close.
bool RunFirmwareUpdateWindow(QWidget* owner);
