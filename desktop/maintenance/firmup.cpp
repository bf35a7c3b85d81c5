#include "desktop/maintenance/firmup.h"

#include <utility>

#include "core/maintenance/firmware.h"
#include "core/platform/codepage.h"
#include "desktop/window_texts.h"

FirmupLogic::FirmupLogic(DesktopContext& ctx, std::string path)
    : m_strPath(std::move(path)), m_transfer(ctx.com, ctx.ui, *this) {}

void FirmupLogic::OnInit(IWindowView& view) {
    m_view = &view;
    view.SetProgress(IDC_FIRMUP_PROGRESS, 0);
    view.SetTimer(kStartTimer, 100);
}

void FirmupLogic::OnTimer(IWindowView& view, int timer) {
    m_view = &view;
    view.KillTimer(timer);
    if (timer != kStartTimer || m_transfer.GetPhase() != FirmwareTransferWindow::Phase::Waiting) return;
    const bool updated = m_transfer.Run(m_strPath);
    // A stop handled inside the transfer's pumping has ended the run already;
    // ending it again only keeps its result.
    view.EndDialog(updated ? IDOK : IDCANCEL);
}

void FirmupLogic::OnCommand(IWindowView& view, int id) {
    m_view = &view;
    // Called from within the transfer's pumping: the run ends once the
    // transfer has returned after its current line and the tick is over.
    if (id == IDC_FIRMUP_STOP && m_transfer.Stop()) view.EndDialog(IDCANCEL);
}

void FirmupLogic::OnCancel(IWindowView& view) {
    m_view = &view;
    if (m_transfer.Cancel()) {
        view.EndDialog(IDCANCEL);
        return;
    }
    // The device writes its flash: stopped now, it would have no firmware.
    if (m_transfer.GetPhase() == FirmwareTransferWindow::Phase::Writing) {
        view.SetText(IDC_FIRMUP_NOTE, TXT_FIRMUP_CANNOT_STOP);
        view.PaintNow();
    }
}

void FirmupLogic::SetStatus(const std::string& text) {
    if (!m_view) return;
    m_view->SetText(IDC_FIRMUP_STATUS, platform::Cp932ToUtf8(text));
    m_view->PaintNow();
}

void FirmupLogic::SetProgress(int percent) {
    if (!m_view) return;
    m_view->SetProgress(IDC_FIRMUP_PROGRESS, percent);
    m_view->PaintNow();
}

void FirmupLogic::EnableStop(bool enabled) {
    if (m_view) m_view->Enable(IDC_FIRMUP_STOP, enabled);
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
