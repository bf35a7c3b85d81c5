#include "qt/frame/frame.h"

#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLibraryInfo>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QSplitter>
#include <QTreeView>
#include <QTranslator>
#include <QUrl>

#include "core/device/file_filter.h"
#include "core/device/scripted_answers.h"
#include "core/platform/codepage.h"
#include "desktop/box_text.h"
#include "desktop/window_texts.h"

// The pictures live in the static library; the executable must pull them in.
static void InitResources() { Q_INIT_RESOURCE(ovra); }

namespace frame {

namespace {

struct Script {
    bool active = false;
    ScriptedAnswers answers;
    std::vector<QString> shown;
    std::vector<QString> pages;
};

Script& TheScript() {
    static Script script;
    return script;
}

std::string& TheProgramPath() {
    static std::string path;
    return path;
}

// A box or dialog whose caller names no owner belongs to the active modal window.
QWidget* OwnerOr(QWidget* owner) { return owner ? owner : QApplication::activeModalWidget(); }

// True for OK or Yes.
bool RunBox(QWidget* owner, const std::string& text, BoxKind kind) {
    Script& script = TheScript();
    if (script.active) {
        script.shown.push_back(FromCp932(text));
        return kind == BoxKind::Ok || script.answers.NextAnswer();
    }
    auto box = BuildMessageBox(owner, text, kind);
    box->exec();
    return box->clickedButton() == box->defaultButton();
}

// The patterns of one entry as Qt writes them: "*.*" means every file on the
// old platform, where every name had a dot.
QString PatternsToQt(const std::vector<std::string>& patterns) {
    QStringList out;
    for (const std::string& pattern : patterns) {
        QString p = QString::fromStdString(pattern);
        if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        if (!out.contains(p)) out << p;
    }
    return out.join(QLatin1Char(' '));
}

// The patterns a name shows in its parentheses ("(*.ini; *.txt)").
std::vector<std::string> GroupPatterns(const QString& group) {
    std::vector<std::string> patterns;
    static const QRegularExpression separators(QStringLiteral("[ ;]"));
    for (const QString& p : group.split(separators, Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty()) patterns.push_back(p.trimmed().toStdString());
    return patterns;
}

} // namespace

QString FromCp932(const std::string& cp932) { return QString::fromStdString(platform::Cp932ToUtf8(cp932)); }

std::string ToCp932(const QString& text) { return platform::Utf8ToCp932(text.toStdString()); }

void SetProgramPath(const std::string& path) { TheProgramPath() = path; }

QString AppName() {
    const std::string& program = TheProgramPath();
    const QString path = program.empty() ? QCoreApplication::applicationFilePath() : QString::fromStdString(program);
    return QFileInfo(path).completeBaseName();
}

void PrepareApplication() {
    static bool done = false;
    if (done) return;
    done = true;
    InitResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ovra/ovra_icon.png")));
    QFont font = QApplication::font();
    const QStringList available = QFontDatabase::families();
    QStringList families;
    for (const char* name : {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP", "VL PGothic", "TakaoPGothic"})
        if (available.contains(QLatin1String(name))) families << QLatin1String(name);
    if (!families.isEmpty()) {
        families << font.family();
        font.setFamilies(families);
        if (font.pointSizeF() < 10) font.setPointSizeF(10);
        QApplication::setFont(font);
    }
    // Qt's own texts (the file dialog's columns, buttons, tooltips) speak the
    // program's language, which is Japanese whatever the system's locale: a
    // file dialog in English inside a Japanese window reads as a fault.
    // The same for what Qt formats by locale: the file dialog's dates, sizes
    // and kinds of file.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    LoadQtTranslations(japanese);
}

bool LoadQtTranslations(const QLocale& locale) {
    static QTranslator* installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    auto translator = std::make_unique<QTranslator>();
    // qt_<lang>.qm gathers the toolkit's modules (qtbase: dialogs, buttons,
    // the file dialog's columns and tooltips).
    for (const char* name : {"qt", "qtbase"}) {
        if (translator->load(locale, QString::fromLatin1(name), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            installed = translator.release();
            QCoreApplication::installTranslator(installed);
            return true;
        }
    }
    return false;
}

std::unique_ptr<QMessageBox> BuildMessageBox(QWidget* owner, const std::string& text, BoxKind kind) {
    auto box = std::make_unique<QMessageBox>(OwnerOr(owner));
    box->setWindowTitle(AppName());
    box->setText(QString::fromStdString(BreakBoxText(platform::Cp932ToUtf8(text))));
    box->setTextFormat(Qt::PlainText);
    box->setIcon(kind == BoxKind::Ok ? QMessageBox::NoIcon : QMessageBox::Question);
    // The default button is the one that goes on (OK or Yes).
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    switch (kind) {
    case BoxKind::Ok:
        yes = box->addButton(QStringLiteral(TXT_BUTTON_OK), QMessageBox::AcceptRole);
        no = yes;
        break;
    case BoxKind::OkCancel:
        yes = box->addButton(QStringLiteral(TXT_BUTTON_OK), QMessageBox::AcceptRole);
        no = box->addButton(QStringLiteral(TXT_BUTTON_CANCEL), QMessageBox::RejectRole);
        break;
    case BoxKind::YesNo:
        yes = box->addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
        no = box->addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
        break;
    }
    box->setDefaultButton(yes);
    box->setEscapeButton(no);
    // A box sizes itself to its text and buttons; a short text would leave
    // the caption too narrow for the title beside the caption's icon and
    // buttons, and the title would be cut ("Ov…in").
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        QFont captionFont = box->font();
        captionFont.setBold(true);
        const int wanted = QFontMetrics(captionFont).horizontalAdvance(box->windowTitle()) + kCaptionAllowance;
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    return box;
}

void MessageBox(QWidget* owner, const std::string& text) { RunBox(owner, text, BoxKind::Ok); }

bool AskOkCancel(QWidget* owner, const std::string& text) { return RunBox(owner, text, BoxKind::OkCancel); }

bool AskYesNo(QWidget* owner, const std::string& text) { return RunBox(owner, text, BoxKind::YesNo); }

QStringList NameFilters(const std::string& cp932Filter) {
    QStringList filters;
    for (const FileFilter& filter : ParseFileFilter(cp932Filter)) {
        const QString name = QString::fromStdString(filter.name);
        const QString patterns = PatternsToQt(filter.patterns);
        // Old filter names often repeat their patterns ("S-record (*.mot)").
        // Qt reads a trailing "(...)" as the patterns, so such a group is
        // replaced by the converted patterns rather than repeated.
        static const QRegularExpression trailing(QStringLiteral("\\(([^()]*)\\)\\s*$"));
        const QRegularExpressionMatch m = trailing.match(name);
        QString shown = name;
        if (m.hasMatch() && PatternsToQt(GroupPatterns(m.captured(1))) == patterns)
            shown = name.left(m.capturedStart()).trimmed();
        if (shown.isEmpty()) shown = patterns;
        filters << QStringLiteral("%1 (%2)").arg(shown, patterns);
    }
    return filters;
}

namespace {

// The list of files: size, type and date as wide as what they show (Qt's
// fixed widths cut "2026/12/13 18:52" and the types' names), the name
// taking the rest, so that no part of the list stays empty at any size of
// the dialog. The header sizes them again whenever a folder's files come in.
void FitFileColumns(QFileDialog& dialog) {
    auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!files) return;
    QHeaderView* header = files->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

} // namespace

std::unique_ptr<QFileDialog> BuildFileDialog(QWidget* owner, const FileDialogSpec& spec) {
    auto dialog = std::make_unique<QFileDialog>(OwnerOr(owner));
    // Qt's own dialog, the same on every desktop and drivable by the tests.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    const bool save = spec.kind == FileDialogSpec::Kind::Save;
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(!save && spec.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // A file that is merged into, not replaced, is no reason for a question.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, save && !spec.askBeforeReplacing);
    if (!spec.title.empty())
        dialog->setWindowTitle(FromCp932(spec.title));
    else
        dialog->setWindowTitle(save ? QStringLiteral("名前を付けて保存") : QStringLiteral("ファイルを開く"));
    const QStringList filters = NameFilters(spec.filter);
    if (!filters.isEmpty()) dialog->setNameFilters(filters);
    // A name typed without an extension gets the default one, whichever
    // filter is selected.
    if (!spec.defaultExtension.empty()) dialog->setDefaultSuffix(FromCp932(spec.defaultExtension));
    // No folder: the current one (Qt's dialog would start where the last
    // one of the process was left).
    const QString folder = QString::fromStdString(spec.folder);
    dialog->setDirectory(!folder.isEmpty() && QDir(folder).exists() ? folder : QDir::currentPath());
    if (!spec.proposedName.empty()) dialog->selectFile(FromCp932(spec.proposedName));
    // Qt's own size cuts the places' names and the columns' headings; room
    // for a name, size, type and date column as the font needs them.
    const QFontMetrics metrics(dialog->font());
    dialog->resize(dialog->sizeHint().expandedTo(QSize(metrics.averageCharWidth() * 110, metrics.height() * 30)));
    // The places beside the files as wide as their longest name.
    auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog->findChild<QSplitter*>(QStringLiteral("splitter"));
    if (places && splitter && splitter->count() == 2) {
        const int wanted = places->sizeHintForColumn(0) + 2 * places->frameWidth() + metrics.averageCharWidth() * 2;
        // Before the dialog is first laid out the splitter has no sizes; the
        // proportions given here are kept when it is.
        const int total = dialog->width();
        if (wanted < total / 2) splitter->setSizes({wanted, total - wanted});
    }
    FitFileColumns(*dialog);
    return dialog;
}

std::optional<std::string> ChooseFile(QWidget* owner, const FileDialogSpec& spec) {
    Script& script = TheScript();
    if (script.active) return script.answers.NextFile();
    auto dialog = BuildFileDialog(owner, spec);
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(chosen.first()).toStdString();
}

void OpenWebPage(const QString& url) {
    Script& script = TheScript();
    if (script.active) {
        script.pages.push_back(url);
        return;
    }
    // A failing open is not reported.
    QDesktopServices::openUrl(QUrl(url));
}

namespace testing {
void BeginScript() {
    TheScript() = Script{};
    TheScript().active = true;
}
void EndScript() { TheScript() = Script{}; }
void SetNextAnswer(bool okOrYes) { TheScript().answers.answers.push_back(okOrYes); }
void SetNextFileName(std::optional<std::string> path) { TheScript().answers.files.push_back(std::move(path)); }
std::vector<QString> ShownTexts() { return TheScript().shown; }
std::vector<QString> OpenedPages() { return TheScript().pages; }
void ClearShown() { TheScript().shown.clear(); }
} // namespace testing

} // namespace frame
