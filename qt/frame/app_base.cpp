/*
 * Runs a logic's window modally through the registered builder; a main window becomes the
 * services' main window only for its run, and the previous one is restored afterwards.
 */
#include "qt/frame/app_base.h"

#include <QString>

#include "qt/frame/frame.h"

int QtWindowFactory::RunModal(IWindowLogic& logic) {
    if (!m_builder) return IDCANCEL;
    std::unique_ptr<CLogicDialog> window = m_builder(m_ui.Owner(), logic);
    if (!window) return IDCANCEL;
    auto* main = dynamic_cast<CMainDialog*>(window.get());
    CMainDialog* before = m_ui.MainWindow();
    if (main) m_ui.SetMainWindow(main);
    const int result = window->DoModal();
    if (main) m_ui.SetMainWindow(before);
    return result;
}

void QtWindowFactory::OpenWebPage(const std::string& url) { frame::OpenWebPage(QString::fromStdString(url)); }
