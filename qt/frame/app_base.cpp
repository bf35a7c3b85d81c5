#include "qt/frame/app_base.h"

#include <QString>

#include "qt/frame/frame.h"

namespace {
CAppBase* g_app = nullptr;
} // namespace

int QtWindowFactory::RunModal(IWindowLogic& logic) {
    if (!m_builder) return IDCANCEL;
    std::unique_ptr<CLogicDialog> window = m_builder(frame::DefaultOwner(), logic);
    if (!window) return IDCANCEL;
    auto* main = dynamic_cast<CMainDialog*>(window.get());
    CMainDialog* before = frame::App().m_pMainWnd;
    if (main) frame::App().m_pMainWnd = main;
    const int result = window->DoModal();
    if (main) frame::App().m_pMainWnd = before;
    return result;
}

void QtWindowFactory::OpenWebPage(const std::string& url) { frame::OpenWebPage(QString::fromStdString(url)); }

CAppBase::CAppBase() { g_app = this; }

CAppBase::~CAppBase() {
    if (g_app == this) g_app = nullptr;
}

CAppBase& frame::App() { return *g_app; }
