#pragma once
#include <optional>
#include <string>

#include <QString>

#include "device/user_interface.h"

class QWidget;

// Message boxes, questions and file dialogs as the program shows them: boxes
// titled with the application name (the executable's base name), questions
// that go on only on OK or Yes, file dialogs with the old filter strings,
// proposed name, start folder and default-extension rule. Texts are CP932.
namespace frame {

QString FromCp932(const std::string& cp932);
std::string ToCp932(const QString& text);
QString AppName();

void MessageBox(QWidget* owner, const std::string& text);
bool AskOkCancel(QWidget* owner, const std::string& text);
bool AskYesNo(QWidget* owner, const std::string& text);
std::optional<std::string> ChooseFile(QWidget* owner, const FileDialogSpec& spec);
void OpenWebPage(const QString& url);

} // namespace frame
