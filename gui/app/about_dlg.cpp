/*
 * Builds the about box and sends its version button to a console runner that is kept for the whole
 * process. SetConsoleRunner stores the runner once in a function-local static, so it outlives
 * every about box. OnInitDialog puts the application's version text on the button. A click runs
 * the console only when the marker file is in the program folder and a runner is set, then closes
 * the box.
 */
#include "gui/app/about_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/platform/file_status.h"
#include "gui/app/ovra_win_app.h"

namespace {

// A function-local static, so a runner registered before any about box exists is seen by all of
// them; an empty std::function means no console was registered.
CAboutDlg::ConsoleRunner& Runner() {
    static CAboutDlg::ConsoleRunner runner;
    return runner;
}

// Only a regular file counts, so a folder with the marker's name does not open the console.
bool FileExists(const std::string& path) { return platform::LookAtFile(path).IsRegular(); }

} // namespace

CAboutDlg::CAboutDlg(QWidget* owner) : CDialog(owner) {
    SetCaption(QStringLiteral("バージョン情報 Ovra"));

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/ovra/ovra_icon.png")).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* maker = new QLabel(QStringLiteral("Copyright (C) ZEL Corporation"), this);

    m_btnVersion = new QPushButton(QStringLiteral("Ovra"), this);
    m_btnVersion->setFlat(true);
    m_btnVersion->setAutoDefault(false);
    m_btnVersion->setFocusPolicy(Qt::TabFocus);
    m_btnVersion->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0px; border: none; }"));
    SetControlId(m_btnVersion, IDC_VERSION);
    connect(m_btnVersion, &QPushButton::clicked, this, [this] { OnVersion(); });

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    ok->setMinimumWidth(80);
    SetControlId(ok, IDOK);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(m_btnVersion, 0, Qt::AlignLeft);
    texts->addWidget(maker);
    texts->addStretch();

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    row->addWidget(ok, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::SetConsoleRunner(ConsoleRunner runner) { Runner() = std::move(runner); }

bool CAboutDlg::OnInitDialog() {
    // The version comes from the application object; it reads "-" when none was built in.
    m_btnVersion->setText(QStringLiteral("Version ") + QString::fromStdString(theApp.m_strVersion));
    return true;
}

void CAboutDlg::OnVersion() {
    // Only a service engineer's marker file opens the console.
    if (!FileExists(theApp.m_strAppDir + "cog.txt") || !Runner()) return;
    Runner()(this);
    // Runner()(this) returns after the modal console closes, and the about box then closes through
    // the cancel path.
    OnCancel();
}
