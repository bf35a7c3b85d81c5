#pragma once
#include <string>
#include <vector>

#include "core/maintenance/console.h"
#include "gui/frame/dialog.h"

class QAction;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;

// The maintenance console for service engineers: the device's serial output
// line by line with the time of arrival, raw commands typed to the device,
// the log saved to a text file, and a menu of maintenance operations. The
// polling timer reads the port left open by the last device operation; it is
// stopped around every operation and started again when the operation ends.
class CDialogDebug : public CDialog {
    Q_OBJECT
public:
    enum { IDC_OUTPUT = 1059, IDC_COMMAND = 1060, IDC_SEND = 1061, IDC_SAVE = 1062 };
    enum { kPollTimer = 1, kPollMs = 200 };
    enum {
        ID_FORMAT = 32824,
        ID_ERASE = 32834,
        ID_SET_CLOCK = 32825,
        ID_READ_CLOCK = 32826,
        ID_SEND_FILE = 32828,
        ID_SERIAL_NO = 32837,
        ID_LOAD_FILE = 32830,
        ID_SAVE_FILE = 32836,
        ID_DECODE_LOG = 32851,
    };

    explicit CDialogDebug(QWidget* owner = nullptr);
    ~CDialogDebug() override;

    // The action of menu command `id` (null when there is none).
    QAction* CommandAction(int id) const;
    QMenuBar* MenuBar() const { return m_menuBar; }

    // Adds an entry (CP932, stamp included) as the last line and scrolls it
    // to the top.
    void AddEntry(const std::string& entry);
    // "%H:%M:%S " of the device clock's local time now, before each entry.
    std::string Stamp() const;
    const std::vector<std::string>& Entries() const { return m_entries; }
    bool IsPolling() const;

    QListWidget* m_list = nullptr;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_btnSend = nullptr;
    QPushButton* m_btnSave = nullptr;

protected:
    bool OnInitDialog() override;
    void OnTimer(int id) override;
    // Enter sends the command, as the send button does.
    void OnOK() override { OnSend(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void StartPolling();
    void StopPolling();
    void PollTick();
    void FocusCommand();

    void OnSend();
    void OnSaveLog();
    // Stop polling, discovery, `op`, polling again; on failed discovery the
    // polling stays off.
    template <class Op>
    void RunDeviceOperation(Op op);
    // Stop polling, `op` (a file command that needs no discovery), polling again.
    template <class Op>
    void RunFileOperation(Op op);

    QMenuBar* m_menuBar = nullptr;
    ConsoleLineAssembler m_assembler;   // the pending text
    std::vector<std::string> m_entries; // the list's lines as CP932
    bool m_polling = false;
    bool m_bToldNotConnected = false; // the list says the device went away
};

// Runs the console modally over `owner` (the about box opens it when the
// marker file allows).
void RunMaintenanceConsole(QWidget* owner);
