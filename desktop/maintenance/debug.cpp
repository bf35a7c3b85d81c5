/*
 * Drives the maintenance console window. A 200 ms timer reads whatever the open port holds,
 * assembles it into lines and lists each one with the device clock's time. The send button and
 * Enter send a typed command. Each menu operation runs with the polling stopped and a close
 * request answered meanwhile, and starts the polling again afterwards. Entries are kept as CP932
 * and converted to UTF-8 only for the list.
 */
#include "desktop/maintenance/debug.h"

#include <ctime>

#include "core/device/clock_check.h"
#include "core/maintenance/system_log.h"
#include "core/platform/codepage.h"
#include "core/settings/settings_file_ops.h"
#include "desktop/check_words.h"
#include "desktop/maintenance/serial_no_edit.h"
#include "desktop/wait_close.h"
#include "desktop/window_texts.h"

std::vector<int> DebugLogic::ControlIds() const {
    return {IDC_CONSOLE_OUTPUT,   IDC_CONSOLE_COMMAND,    IDC_CONSOLE_SEND,      IDC_CONSOLE_SAVE,
            ID_CONSOLE_FORMAT,    ID_CONSOLE_ERASE,       ID_CONSOLE_SET_CLOCK,  ID_CONSOLE_READ_CLOCK,
            ID_CONSOLE_SEND_FILE, ID_CONSOLE_SERIAL_NO,   ID_CONSOLE_LOAD_FILE,  ID_CONSOLE_SAVE_FILE,
            ID_CONSOLE_DECODE_LOG};
}

template <class Op>
void DebugLogic::RunDeviceOperation(IWindowView& view, Op op, const char* whyItStays) {
    StopPolling(view);
    // Failed discovery returns before StartPolling, so the polling stays off until a later command
    // or operation finds the device.
    if (!Connect()) return;
    {
        // The answer lives only for this block, so it covers op but not the restart of polling.
        // With no reason given, none is made, because the window that op runs answers for itself.
        const auto answer = whyItStays ? AnswerCloseDuring(m_ctx.ui, whyItStays) : nullptr;
        op();
    }
    StartPolling(view);
}

template <class Op>
void DebugLogic::RunFileOperation(IWindowView& view, Op op, const char* whyItStays) {
    StopPolling(view);
    {
        const auto answer = AnswerCloseDuring(m_ctx.ui, whyItStays);
        op();
    }
    StartPolling(view);
}

bool DebugLogic::Connect() {
    // The answer lasts until Connect returns, covering the discovery only.
    const auto answer = AnswerCloseDuring(m_ctx.ui);
    return m_ctx.com.Connect();
}

void DebugLogic::OnInit(IWindowView& view) {
    m_assembler.Clear();
    StartPolling(view);
    view.FocusAndSelect(IDC_CONSOLE_COMMAND);
}

void DebugLogic::OnFocus(IWindowView& view, int id) {
    if (id == IDC_CONSOLE_OUTPUT) view.FocusAndSelect(IDC_CONSOLE_COMMAND);
}

void DebugLogic::OnCommand(IWindowView& view, int id) {
    CZelCom& com = m_ctx.com;
    IUserInterface& ui = m_ctx.ui;
    SettingsStore& store = m_ctx.store;
    switch (id) {
    case IDC_CONSOLE_SEND: return OnSend(view);
    case IDC_CONSOLE_SAVE: return OnSaveLog(view);
    case ID_CONSOLE_FORMAT: return RunDeviceOperation(view, [&] { com.FormatFaxData(false); });
    case ID_CONSOLE_ERASE: return RunDeviceOperation(view, [&] { com.EraseSettings(); });
    case ID_CONSOLE_SET_CLOCK:
        return RunDeviceOperation(view, [&] {
            const bool holds = SetClockAndCheck(com);
            // The status line is cleared before any outcome box appears.
            ui.ShowStatus(std::string(), false);
            // A failure has been told; only a clock the device took and
            // gives back is reported as adjusted.
            if (holds) ui.Message(J("時刻校正をしました。"));
        });
    case ID_CONSOLE_READ_CLOCK: return RunDeviceOperation(view, [&] { com.ReadClock(); });
    case ID_CONSOLE_SEND_FILE:
        return RunFileOperation(
            view, [&] { settings::TransferFileToDevice(store, com, ui, kDesktopCheckWords); }, TXT_WAIT_CANNOT_STOP);
    case ID_CONSOLE_SERIAL_NO:
        // The window answers a close during its own reads and writes.
        return RunDeviceOperation(
            view,
            [&] {
                // The serial window runs nested inside op, so the polling stays off until that
                // window closes.
                SerialNoEditLogic window(m_ctx);
                m_ctx.windows.RunModal(window);
            },
            nullptr);
    case ID_CONSOLE_LOAD_FILE: return RunFileOperation(view, [&] { settings::LoadSettingsFromFile(store, ui); });
    case ID_CONSOLE_SAVE_FILE:
        return RunFileOperation(view, [&] { settings::SaveDeviceSettingsToFile(store, com, ui); });
    case ID_CONSOLE_DECODE_LOG: return RunFileOperation(view, [&] { RunLogDecoding(ui); });
    default: break;
    }
}

void DebugLogic::StartPolling(IWindowView& view) {
    m_polling = true;
    view.SetTimer(kPollTimer, kPollMs);
}

void DebugLogic::StopPolling(IWindowView& view) {
    m_polling = false;
    view.KillTimer(kPollTimer);
}

void DebugLogic::OnTimer(IWindowView& view, int timer) {
    if (timer == kPollTimer) PollTick(view);
}

void DebugLogic::PollTick(IWindowView& view) {
    StopPolling(view);
    CZelCom& com = m_ctx.com;
    std::string chunk;
    if (com.IsOpen() && com.ReadAvailable(chunk)) {
        // Feed returns only complete lines; text still without its line end waits in the assembler
        // for a later tick.
        for (const std::string& line : m_assembler.Feed(chunk)) AddEntry(view, Stamp() + line);
    }
    // No port: polling rests until a command or an operation has found the
    // device again. A device that went away under the polling is told once.
    if (!com.IsOpen()) {
        if (com.LineLost() && !m_bToldNotConnected) AddEntry(view, Stamp() + J("Ovraが接続されていません。"));
        // The flag stays set while the port is closed, so the message appears once per loss. Only
        // a tick that finds the port open clears it.
        m_bToldNotConnected = m_bToldNotConnected || com.LineLost();
        return;
    }
    m_bToldNotConnected = false;
    StartPolling(view);
}

std::string DebugLogic::Stamp() const {
    const std::tm now = m_ctx.com.Clock().LocalTime();
    char stamp[16];
    // Sixteen bytes hold "HH:MM:SS ", which is nine characters plus the terminator.
    std::strftime(stamp, sizeof stamp, "%H:%M:%S ", &now);
    return stamp;
}

void DebugLogic::AddEntry(IWindowView& view, const std::string& entry) {
    m_entries.push_back(entry);
    // The entry is kept as CP932 for the saved log and converted only for display.
    view.AppendLine(IDC_CONSOLE_OUTPUT, platform::Cp932ToUtf8(entry));
}

void DebugLogic::OnSend(IWindowView& view) {
    const auto answer = AnswerCloseDuring(m_ctx.ui); // discovery, when the port has gone
    const ConsoleSendStatus status =
        SendConsoleCommand(m_ctx.com, m_ctx.ui, platform::Utf8ToCp932(view.GetText(IDC_CONSOLE_COMMAND)));
    // After a failed write the polling stays off until a later command or operation finds the
    // device.
    if (status == ConsoleSendStatus::WriteFailed) StopPolling(view);
    // Discovery has found the device again: its answer comes in through the polling.
    if (status == ConsoleSendStatus::Sent && !m_polling) StartPolling(view);
    view.FocusAndSelect(IDC_CONSOLE_COMMAND);
}

void DebugLogic::OnSaveLog(IWindowView& view) {
    StopPolling(view);
    // A cancelled file choice saves nothing; the polling restarts either way.
    if (const auto path = m_ctx.ui.ChooseFile(ConsoleLogSaveDialog())) SaveConsoleLog(m_ctx.ui, *path, m_entries);
    view.FocusAndSelect(IDC_CONSOLE_COMMAND);
    StartPolling(view);
}
