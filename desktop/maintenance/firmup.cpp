#include "desktop/maintenance/firmup.h"

#include <utility>

#include "core/maintenance/firmware.h"
#include "core/platform/codepage.h"

FirmupLogic::FirmupLogic(DesktopContext& ctx, std::string path) : m_strPath(std::move(path)), m_ctx(ctx) {}

FirmupLogic::~FirmupLogic() {
    if (m_ctx.com.m_firmupDlg == this) m_ctx.com.m_firmupDlg = nullptr;
}

void FirmupLogic::OnInit(IWindowView& view) {
    view.SetProgress(IDC_FIRMUP_PROGRESS, 0);
    view.SetTimer(kStartTimer, 100);
}

void FirmupLogic::OnTimer(IWindowView& view, int timer) {
    view.KillTimer(timer);
    if (timer != kStartTimer || m_phase != Phase::Waiting) return;
    m_phase = Phase::Sending;
    m_view = &view;
    CZelCom& com = m_ctx.com;
    com.m_firmupDlg = this;
    const bool updated = com.UpdateFirmware(m_strPath);
    com.m_firmupDlg = nullptr;
    m_phase = Phase::Done;
    m_view = nullptr;
    // A stop handled inside the transfer's pumping has ended the run already;
    // ending it again only keeps its result.
    view.EndDialog(updated ? IDOK : IDCANCEL);
}

void FirmupLogic::SetStatus(const std::string& text) {
    if (!m_view) return;
    // Once the device writes its flash there is nothing left to stop.
    if (m_phase == Phase::Sending && text.rfind(J("Ovraファームを書き込み中"), 0) == 0) {
        m_phase = Phase::Writing;
        m_view->Enable(IDC_FIRMUP_STOP, false);
    }
    m_view->SetText(IDC_FIRMUP_STATUS, platform::Cp932ToUtf8(text));
    m_view->PaintNow();
}

void FirmupLogic::SetProgress(int percent) {
    if (!m_view) return;
    m_view->SetProgress(IDC_FIRMUP_PROGRESS, percent);
    m_view->PaintNow();
}

void FirmupLogic::OnCommand(IWindowView& view, int id) {
    if (id == IDC_FIRMUP_STOP) OnStop(view);
}

void FirmupLogic::OnStop(IWindowView& view) {
    if (m_phase == Phase::Writing || m_phase == Phase::Done) return;
    m_ctx.com.m_cancel = true;
    view.SetText(IDC_FIRMUP_STATUS, "Ovraファーム更新を中止。");
    view.PaintNow();
    m_ctx.ui.Message(J("更新ファイルの転送を中断しました。\r\n"
                       "Ovraファーム更新をキャンセルします。\r\n"
                       "Ovraを再起動して下さい。"));
    // Called from within the transfer's pumping: the run ends once the
    // transfer has returned after its current line and the tick is over.
    view.EndDialog(IDCANCEL);
}

void FirmupLogic::OnCancel(IWindowView& view) {
    switch (m_phase) {
    case Phase::Waiting: // the transfer has not started: nothing was sent
        view.EndDialog(IDCANCEL);
        break;
    case Phase::Sending:
        // Leaving the window must not leave the transfer running unseen and
        // unstoppable: it stops like the stop button, with its message.
        OnStop(view);
        break;
    case Phase::Writing: // the device is writing its flash; it cannot be stopped
    case Phase::Done: break;
    }
}

bool RunFirmwareUpdateWindow(DesktopContext& ctx) {
    bool closeAfter = false;
    RunFirmwareUpdate(
        ctx.com, ctx.ui,
        [&ctx](const std::string& path) {
            FirmupLogic window(ctx, path);
            return ctx.windows.RunModal(window) == IDOK;
        },
        [&closeAfter] { closeAfter = true; });
    // After a transfer that did not end normally the program closes, once the
    // rest of the procedure (restart wait, history format) has run.
    return closeAfter;
}
