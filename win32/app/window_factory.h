#pragma once
#include "desktop/context.h"

namespace win32 {

// The front's windows: each logic runs in the window its dialog ID names,
// owned by the innermost running window; the few windows that add to their
// template (the main window, the settings list, the console) get their own
// class.
class Win32WindowFactory : public IWindowFactory {
public:
    int RunModal(IWindowLogic& logic) override;
    void OpenWebPage(const std::string& url) override;
};

} // namespace win32
