/*
 * Builds the maintenance console: a list of time-stamped device output, a command edit with send
 * and save buttons, and a menu of device and file operations. A poll timer reads what the device
 * has sent, splits it into lines through the assembler and appends them. Each operation stops
 * polling first and restarts it afterwards, so no poll reads the link during the operation.
 * Answers to sent commands arrive through that polling. The saved log is the entries collected in
 * m_entries.
 */
#include "gui/maintenance/debug_dlg.h"

#include <ctime>

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/maintenance/system_log.h"
#include "core/platform/codepage.h"
#include "core/settings/settings_file_ops.h"
#include "gui/frame/app_base.h"
#include "gui/frame/frame.h"
#include "gui/maintenance/serial_no_edit_dlg.h"

CDialogDebug::CDialogDebug(QWidget* owner) : CDialog(owner) {
    SetCaption(QStringLiteral("OvraWin 動作確認"));

    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setSortingEnabled(false);
    m_list->setMinimumSize(600, 320);
    m_list->installEventFilter(this);
    SetControlId(m_list, IDC_OUTPUT);

    m_edit = new QLineEdit(this);
    SetControlId(m_edit, IDC_COMMAND);

    m_btnSend = new QPushButton(QStringLiteral("コマンド送信"), this);
    m_btnSend->setAutoDefault(false);
    SetControlId(m_btnSend, IDC_SEND);
    connect(m_btnSend, &QPushButton::clicked, this, [this] { OnSend(); });

    m_btnSave = new QPushButton(QStringLiteral("ログ保存"), this);
    m_btnSave->setAutoDefault(false);
    SetControlId(m_btnSave, IDC_SAVE);
    connect(m_btnSave, &QPushButton::clicked, this, [this] { OnSaveLog(); });

    auto* commandRow = new QHBoxLayout;
    commandRow->setSpacing(8);
    commandRow->addWidget(m_edit, 1);
    commandRow->addWidget(m_btnSend);
    commandRow->addWidget(m_btnSave);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 10);
    layout->setSpacing(8);
    BuildMenu();
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_list, 1);
    layout->addLayout(commandRow);
}

CDialogDebug::~CDialogDebug() = default;

// Stops polling and runs op only when the device connects; after a failed connect polling stays
// stopped until a command or another operation restarts it.
template <class Op>
void CDialogDebug::RunDeviceOperation(Op op) {
    StopPolling();
    if (!frame::App().m_com.Connect()) return;
    op();
    StartPolling();
}

// Unlike RunDeviceOperation, it runs op without connecting and restarts polling after op returns.
template <class Op>
void CDialogDebug::RunFileOperation(Op op) {
    StopPolling();
    op();
    StartPolling();
}

void CDialogDebug::BuildMenu() {
    m_menuBar = new QMenuBar(this);
    // Adds one action with its command id to a menu or to the menu bar itself; this is the
    // connection context.
    auto add = [this](QWidget* menu, int id, const char* text, auto handler) {
        auto* action = new QAction(QString::fromUtf8(text), menu);
        SetCommandId(action, id);
        connect(action, &QAction::triggered, this, handler);
        menu->addAction(action);
    };
    QMenu* device = m_menuBar->addMenu(QStringLiteral("Ovra本体設定"));
    add(device, ID_FORMAT, "フォーマット",
        [this] { RunDeviceOperation([] { frame::App().m_com.FormatFaxData(false); }); });
    add(device, ID_ERASE, "設定値初期化", [this] { RunDeviceOperation([] { frame::App().m_com.EraseSettings(); }); });
    add(device, ID_SET_CLOCK, "時刻校正", [this] {
        RunDeviceOperation([this] {
            frame::App().m_com.SetClock();
            frame::App().m_com.Ui().ShowStatus(std::string(), false);
            // SetClock has told a failure itself and closed the port then;
            // only a clock the device took is reported as adjusted.
            if (frame::App().m_com.IsOpen()) frame::MessageBox(this, J("時刻校正をしました。"));
        });
    });
    add(device, ID_READ_CLOCK, "時刻読み出し", [this] { RunDeviceOperation([] { frame::App().m_com.ReadClock(); }); });
    add(device, ID_SEND_FILE, "設定ファイル転送", [this] {
        RunFileOperation(
            [] { settings::TransferFileToDevice(frame::App().m_store, frame::App().m_com, frame::App().m_com.Ui()); });
    });
    add(device, ID_SERIAL_NO, "製品連番", [this] {
        RunDeviceOperation([this] {
            CDialogSerialNoEdit window(this);
            window.DoModal();
        });
    });

    QMenu* files = m_menuBar->addMenu(QStringLiteral("PC設定ファイル"));
    add(files, ID_LOAD_FILE, "PCファイルから設定を読出", [this] {
        RunFileOperation([] { settings::LoadSettingsFromFile(frame::App().m_store, frame::App().m_com.Ui()); });
    });
    add(files, ID_SAVE_FILE, "Ovraから設定をPCファイルへ保存", [this] {
        RunFileOperation([] {
            settings::SaveDeviceSettingsToFile(frame::App().m_store, frame::App().m_com, frame::App().m_com.Ui());
        });
    });

    // Added straight to the menu bar, so it is a top-level entry.
    add(m_menuBar, ID_DECODE_LOG, "ログの復号化",
        [this] { RunFileOperation([] { RunLogDecoding(frame::App().m_com.Ui()); }); });
}

QAction* CDialogDebug::CommandAction(int id) const { return FindCommand(m_menuBar, id); }

bool CDialogDebug::OnInitDialog() {
    // Each opening of the console starts with an empty assembler.
    m_assembler.Clear();
    StartPolling();
    FocusCommand();
    return true;
}

bool CDialogDebug::IsPolling() const { return m_polling; }

void CDialogDebug::StartPolling() {
    m_polling = true;
    // m_polling mirrors whether the poll timer is armed, which OnSend checks.
    SetTimer(kPollTimer, kPollMs);
}

void CDialogDebug::StopPolling() {
    m_polling = false;
    KillTimer(kPollTimer);
}

void CDialogDebug::OnTimer(int id) {
    if (id == kPollTimer) PollTick();
}

void CDialogDebug::PollTick() {
    // The timer is stopped during the tick so no further tick fires while this one reads; it is
    // rearmed at the end only if the port is still open.
    StopPolling();
    CZelCom& com = frame::App().m_com;
    std::string chunk;
    if (com.IsOpen() && com.ReadAvailable(chunk)) {
        // Every line that Feed returns is stamped with the time of this tick.
        for (const std::string& line : m_assembler.Feed(chunk)) AddEntry(Stamp() + line);
    }
    // No port: polling rests until a command or an operation has found the
    // device again. A device that went away under the polling is told once.
    if (!com.IsOpen()) {
        if (com.LineLost() && !m_bToldNotConnected) AddEntry(Stamp() + J("Ovraが接続されていません。"));
        // The flag stays set once the line was lost and resets only when a tick finds the port
        // open. For example, three closed-port ticks after one loss give one message.
        m_bToldNotConnected = m_bToldNotConnected || com.LineLost();
        return;
    }
    m_bToldNotConnected = false;
    StartPolling();
}

std::string CDialogDebug::Stamp() const {
    // The time comes from the device link's clock object.
    const std::tm now = frame::App().m_com.Clock().LocalTime();
    char stamp[16];
    // "HH:MM:SS " is 9 characters plus the terminator, which fits the 16-byte buffer.
    std::strftime(stamp, sizeof stamp, "%H:%M:%S ", &now);
    return stamp;
}

void CDialogDebug::AddEntry(const std::string& entry) {
    m_entries.push_back(entry);
    auto* item = new QListWidgetItem(frame::FromCp932(entry), m_list);
    m_list->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

bool CDialogDebug::eventFilter(QObject* watched, QEvent* event) {
    // The list only shows; the keyboard stays with the command edit.
    if (watched == m_list && event->type() == QEvent::FocusIn) FocusCommand();
    // The event is still passed on, so the list's own handling goes ahead.
    return CDialog::eventFilter(watched, event);
}

void CDialogDebug::FocusCommand() {
    m_edit->setFocus();
    m_edit->selectAll();
}

void CDialogDebug::OnSend() {
    // The answer comes in through the polling, which keeps running.
    const ConsoleSendStatus status =
        SendConsoleCommand(frame::App().m_com, frame::App().m_com.Ui(), frame::ToCp932(m_edit->text()));
    // A failed write stops polling until a later send or operation restarts it.
    if (status == ConsoleSendStatus::WriteFailed) StopPolling();
    // Discovery has found the device again: its answer comes in through the polling.
    if (status == ConsoleSendStatus::Sent && !IsPolling()) StartPolling();
    FocusCommand();
}

void CDialogDebug::OnSaveLog() {
    StopPolling();
    // Polling rests while the file dialog is open, so no entries are added before saving; a
    // cancelled choice saves nothing but still restarts polling.
    if (const auto path = frame::ChooseFile(this, ConsoleLogSaveDialog()))
        SaveConsoleLog(frame::App().m_com.Ui(), *path, m_entries);
    FocusCommand();
    StartPolling();
}

// The about box reaches this function through its registered runner; the console is modal, so the
// call returns when it closes.
void RunMaintenanceConsole(QWidget* owner) {
    CDialogDebug console(owner);
    console.DoModal();
}
