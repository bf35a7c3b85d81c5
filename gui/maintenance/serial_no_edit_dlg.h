#pragma once
#include "gui/frame/dialog.h"

class QLineEdit;
class QPushButton;

// The product serial number window of the maintenance console: shows item 38
// as the device holds it and writes a new one. The device is found by the
// console before the window opens.
class CDialogSerialNoEdit : public CDialog {
    Q_OBJECT
public:
    enum { IDC_SERIAL = 1070, IDC_WRITE = 1071 };

    explicit CDialogSerialNoEdit(QWidget* owner = nullptr);
    ~CDialogSerialNoEdit() override;

    QLineEdit* m_edit = nullptr;
    QPushButton* m_btnWrite = nullptr;

protected:
    bool OnInitDialog() override;
    void OnOK() override {}

private:
    void OnWrite();

    // The read failed and the edit still shows its "ERROR", untyped.
    bool m_bShowsReadError = false;
};
