/*
 * Shows the version on the about box. When the version control is clicked and cog.txt exists in
 * m_ctx.appDir, it runs the maintenance console modally and then closes the box.
 */
#include "desktop/app/about.h"

#include "core/platform/file_status.h"
#include "desktop/maintenance/debug.h"

void AboutLogic::OnInit(IWindowView& view) { view.SetText(IDC_VERSION, "Version " + m_ctx.version); }

void AboutLogic::OnCommand(IWindowView& view, int id) {
    if (id != IDC_VERSION) return;
    // Only a service engineer's marker file opens the console.
    if (!platform::LookAtFile(m_ctx.appDir + "cog.txt").IsRegular()) return;
    DebugLogic console(m_ctx);
    m_ctx.windows.RunModal(console);
    OnCancel(view);
}
