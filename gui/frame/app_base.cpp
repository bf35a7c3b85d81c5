/*
 * Keeps the single CAppBase in a global pointer that App() dereferences.
 */
#include "gui/frame/app_base.h"

namespace {
CAppBase* g_app = nullptr;
} // namespace

CAppBase::CAppBase() { g_app = this; }

CAppBase::~CAppBase() {
    if (g_app == this) g_app = nullptr;
}

CAppBase& frame::App() { return *g_app; }
