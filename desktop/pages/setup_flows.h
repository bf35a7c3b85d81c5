#pragma once
#include <memory>

#include "desktop/context.h"
#include "desktop/pages/page_frame.h"

// The settings flows the main window's menu starts, and the mail test: each
// opens its windows through the context's window factory, one after another,
// and reads their results.
namespace pages {

// The settings page of dialog `dialogId` (IDD_LINE_SETUP1 ... IDD_REPORT_SETUP,
// IDD_SETUP_LIST), new, in single-page mode.
std::unique_ptr<SetupPageLogic> MakeSetupPage(DesktopContext& ctx, int dialogId);

// The intro page, then the navigator.
void RunSetupGuide(DesktopContext& ctx);
// Every page in turn, then the list and the apply.
void RunSetupNavigator(DesktopContext& ctx);
// One page (IDD_LINE_SETUP1 ...), then the list and the apply.
void RunSinglePage(DesktopContext& ctx, int dialogId);
// The list alone, then the apply.
void RunSetupList(DesktopContext& ctx);
// The question, then the mail sending test window.
void RunMailTest(DesktopContext& ctx);

} // namespace pages
