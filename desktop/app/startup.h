#pragma once
#include <string>

#include "desktop/context.h"

// The program's product version: on Windows from the program's own version
// resource, elsewhere from the build; "-" when unavailable.
std::string ProductVersion();

// Defines the 44 named settings items from the per-user profile of
// ctx.appName (the main window does this when it opens). The profile is only
// read, never written.
void DefineItems(DesktopContext& ctx);

// The whole life of the desktop program once its front is ready: one copy per
// executable name (a copy stored under another name runs beside it with its
// own profile), the program folder and version into `ctx`, then the main
// window's modal run. `exePath` is the running executable's path.
void RunDesktopProgram(DesktopContext& ctx, const std::string& exePath);
