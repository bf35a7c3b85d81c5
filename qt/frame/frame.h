#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/device/user_interface.h"

class QFileDialog;
class QLocale;
class QMessageBox;
class QWidget;

// Message boxes, questions and file dialogs as the program shows them: boxes
// titled with the application name (the executable's base name), questions
// that go on only on OK or Yes, file dialogs with the old filter strings,
// proposed name, start folder and default-extension rule. Texts are CP932.
namespace frame {

QString FromCp932(const std::string& cp932);
std::string ToCp932(const QString& text);
// Once at start-up: the program's path, whose base name is the application
// name (empty, as until it is set: the running executable's).
void SetProgramPath(const std::string& path);
QString AppName();

// Once, after the QApplication exists: a Japanese-capable font and the
// toolkit's own texts (file dialog columns, buttons, tooltips) in the
// language of the system's locale.
void PrepareApplication();
// Replaces the toolkit's texts by those for `locale` (Qt's own English when
// the system has no translation for it); false when there is none.
bool LoadQtTranslations(const QLocale& locale);

// Room a window's caption needs beside its title's text: the window icon
// and the minimise, maximise and close buttons at their widest (46 pixels
// each on Windows 10 and 11), with the caption's margins.
constexpr int kCaptionAllowance = 3 * 46 + 32 + 24;

// Each box or dialog belongs to `owner`, or to the active modal window when
// it is null.
void MessageBox(QWidget* owner, const std::string& text);
bool AskOkCancel(QWidget* owner, const std::string& text);
bool AskYesNo(QWidget* owner, const std::string& text);
std::optional<std::string> ChooseFile(QWidget* owner, const FileDialogSpec& spec);
void OpenWebPage(const QString& url);

// The box MessageBox/AskOkCancel/AskYesNo run; its default button is the
// one that goes on (OK or Yes), its escape button the other.
enum class BoxKind { Ok, OkCancel, YesNo };
std::unique_ptr<QMessageBox> BuildMessageBox(QWidget* owner, const std::string& text, BoxKind kind);

// The pieces of ChooseFile, open for inspection: the entries of a filter
// string (ParseFileFilter) as Qt name filters, and the dialog as ChooseFile
// would run it.
QStringList NameFilters(const std::string& cp932Filter);
std::unique_ptr<QFileDialog> BuildFileDialog(QWidget* owner, const FileDialogSpec& spec);

// Test seam, used only by tests: while scripted, no box or file dialog is
// shown; every box's text is recorded, questions and file dialogs take the
// queued answers (ScriptedAnswers: Cancel/No and cancel when none is left),
// and web pages are recorded instead of opened.
namespace testing {
void BeginScript();
void EndScript();
void SetNextAnswer(bool okOrYes);
void SetNextFileName(std::optional<std::string> path);
std::vector<QString> ShownTexts(); // boxes and questions, in order (UTF-16)
std::vector<QString> OpenedPages();
void ClearShown();
} // namespace testing

} // namespace frame
