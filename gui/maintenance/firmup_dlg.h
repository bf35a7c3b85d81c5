#pragma once
#include <string>

#include "core/maintenance/firmware_window.h"
#include "gui/frame/dialog.h"

class QLineEdit;
class QProgressBar;
class QPushButton;

// The firmware transfer's progress window: the drawing of
// FirmwareTransferWindow, which holds its logic. Its first tick runs the
// transfer inside the tick handler; the transfer reports through the logic
// to here and pumps messages between lines, so the window repaints and the
// stop button works while it runs. The run ends with IDOK only when the
// transfer succeeded.
class CDialogFirmup : public CDialog, public IFirmwareWindowView {
    Q_OBJECT
public:
    enum { IDC_STATUS = 1002, IDC_PROGRESS = 1003, IDC_STOP = 1004 };
    enum { kStartTimer = 1 };

    explicit CDialogFirmup(QWidget* owner = nullptr);
    ~CDialogFirmup() override;

    // IFirmwareWindowView: the status text (CP932) and the bar, each painted
    // at once, and the stop button.
    void SetStatus(const std::string& text) override;
    void SetProgress(int percent) override;
    void EnableStop(bool enabled) override;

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

    FirmwareTransferWindow m_logic;
};

// The firmware update from the menu: the file choice, this window over the
// transfer, the restart wait. True when the update did not end normally and
// the program must close.
bool RunFirmwareUpdateWindow(QWidget* owner);
