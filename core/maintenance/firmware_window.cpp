/*
 * Manages the firmware transfer window's state across its phases. Run holds the Sending phase
 * while com.UpdateFirmware runs with com.m_firmupDlg pointing at this window. The transfer's
 * status texts arrive through SetStatus, which moves the phase to Writing. Stop and Cancel act
 * according to that phase, and m_stopTold keeps a stop from being told twice.
 */
#include "core/maintenance/firmware_window.h"

#include "core/platform/codepage.h"

FirmwareTransferWindow::FirmwareTransferWindow(CZelCom& com, IUserInterface& ui, IFirmwareWindowView& view)
    : m_com(com), m_ui(ui), m_view(view) {}

FirmwareTransferWindow::~FirmwareTransferWindow() {
    // The pointer is cleared only when it still names this window, so one that another window has
    // taken is left alone.
    if (m_com.m_firmupDlg == this) m_com.m_firmupDlg = nullptr;
}

std::string FirmwareTransferWindow::StoppedStatus() { return J("Ovraファーム更新を中止。"); }

std::string FirmwareTransferWindow::StoppedMessage() {
    return J("更新ファイルの転送を中断しました。\r\n"
             "Ovraファーム更新をキャンセルします。\r\n"
             "Ovraを再起動して下さい。");
}

std::string FirmwareTransferWindow::StoppedWhileWritingMessage() {
    return J("Ovraがファームを書き込み中に中止したため、書き込みの完了は確かめていません。\r\n"
             "書き込み中は絶対に本体の電源を切らないでください。\r\n"
             "しばらく待ってからOvraを再起動して下さい。");
}

bool FirmwareTransferWindow::Run(const std::string& path) {
    // A second call returns false without starting another transfer.
    if (m_phase != Phase::Waiting) return false;
    m_phase = Phase::Sending;
    m_com.m_firmupDlg = this;
    const bool updated = m_com.UpdateFirmware(path);
    m_com.m_firmupDlg = nullptr;
    // A stop the stop button did not tell (ovractl's Ctrl-C outside the
    // sending, or while the device writes its flash) is told here, in place
    // of the missing answers it caused.
    if (!updated && !m_stopTold && m_ui.StopRequested()) {
        SetStatus(StoppedStatus());
        m_ui.Message(m_phase == Phase::Writing ? StoppedWhileWritingMessage() : StoppedMessage());
    }
    m_phase = Phase::Done;
    return updated;
}

bool FirmwareTransferWindow::Stop() {
    // CanStop also holds in Waiting, so a stop before the first tick sets m_cancel before
    // UpdateFirmware is called.
    if (!CanStop()) return false;
    m_com.m_cancel = true;
    SetStatus(StoppedStatus());
    m_ui.Message(StoppedMessage());
    m_stopTold = true;
    return true;
}

bool FirmwareTransferWindow::Cancel() {
    switch (m_phase) {
    case Phase::Waiting: return true;
    case Phase::Sending: return Stop();
    case Phase::Writing:
    case Phase::Done: break;
    }
    return false;
}

void FirmwareTransferWindow::SetStatus(const std::string& text) {
    // Once the device writes its flash there is nothing left to stop.
    if (m_phase == Phase::Sending && text.rfind(J("Ovraファームを書き込み中"), 0) == 0) {
        m_phase = Phase::Writing;
        m_view.EnableStop(false);
    }
    m_view.SetStatus(text);
}

void FirmwareTransferWindow::SetProgress(int percent) { m_view.SetProgress(percent); }

void FirmwareTransferWindow::SetLineCounts(int sent, int total) { m_view.SetLineCounts(sent, total); }
