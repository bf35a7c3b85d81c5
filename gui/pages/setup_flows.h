#pragma once

class QWidget;

// The settings flows that the main window's menu starts, and the mail test.
// `owner` is the window the pages open over.
namespace pages {

// The intro page, then the navigator.
void RunSetupGuide(QWidget* owner);
// Every page in turn, then the list and the apply.
void RunSetupNavigator(QWidget* owner);
// One page (CDialogLineSetup1, ...), then the list and the apply.
template <class Page>
void RunSinglePage(QWidget* owner);
// The list alone, then the apply.
void RunSetupList(QWidget* owner);
// Clock set, bulk write, restart wait; true when the device took the table.
bool ApplySettings();
// The question, then the mail sending test window.
void RunMailTest(QWidget* owner);

} // namespace pages
