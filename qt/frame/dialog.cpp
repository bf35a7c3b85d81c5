#include "qt/frame/dialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QThread>
#include <QTimerEvent>
#include <QWindow>

namespace {
const char* const kIdProperty = "ovraControlId";
const char* const kCommandIdProperty = "ovraCommandId";
// While a window is being painted before the thread blocks, window timers
// wait: their handlers must not run in the middle of the caller's operation.
// A skipped tick comes again one period later.
int g_paintingNow = 0;
} // namespace

CDialog::CDialog(QWidget* owner) : QDialog(owner) {}

CDialog::~CDialog() = default;

void CDialog::Initialise() {
    if (m_initialised) return;
    m_initialised = true;
    // Buttons carrying the standard IDs behave like the old framework's.
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        const int id = button->property(kIdProperty).toInt();
        if (id == IDOK)
            connect(button, &QAbstractButton::clicked, this, [this] { OnOK(); });
        else if (id == IDCANCEL)
            connect(button, &QAbstractButton::clicked, this, [this] { OnCancel(); });
    }
    OnInitDialog();
}

int CDialog::DoModal() {
    m_result = IDCANCEL;
    Initialise();
    // A modal run started from inside a paint is a new level: its timers run.
    const int painting = g_paintingNow;
    g_paintingNow = 0;
    exec();
    g_paintingNow = painting;
    for (int qtId : m_timers) killTimer(qtId);
    m_timers.clear();
    return m_result;
}

void CDialog::EndDialog(int result) {
    m_result = result;
    if (!isVisible() || m_ending) return;
    m_ending = true;
    QDialog::done(result);
    m_ending = false;
}

void CDialog::CreateModeless() {
    Initialise();
    show();
    PaintNow();
}

void CDialog::PaintNow() {
    // The window system maps a new window asynchronously; wait briefly for it
    // so the first paint really reaches the screen before the thread blocks.
    ++g_paintingNow;
    QElapsedTimer waited;
    waited.start();
    QWindow* handle = windowHandle();
    while (handle && !handle->isExposed() && waited.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        if (!handle->isExposed()) QThread::msleep(5);
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --g_paintingNow;
}

void CDialog::SetTimer(int id, int periodMs) {
    KillTimer(id);
    m_timers.insert(id, startTimer(periodMs));
}

void CDialog::KillTimer(int id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end()) return;
    killTimer(it.value());
    m_timers.erase(it);
}

void CDialog::SetControlId(QWidget* control, int id) {
    control->setProperty(kIdProperty, id);
    if (control->objectName().isEmpty()) control->setObjectName(QStringLiteral("IDC_%1").arg(id));
}

QWidget* CDialog::GetDlgItem(int id) const {
    const QString name = QStringLiteral("IDC_%1").arg(id);
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->property(kIdProperty).toInt() == id || w->objectName() == name) return w;
    }
    return nullptr;
}

void CDialog::SetCaption(const QString& title, bool closeBox) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox) flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setWindowTitle(title);
}

void CDialog::SetCommandId(QAction* action, int id) { action->setProperty(kCommandIdProperty, id); }

QAction* CDialog::FindCommand(const QWidget* menuBar, int id) {
    for (QAction* action : menuBar->findChildren<QAction*>())
        if (action->property(kCommandIdProperty).toInt() == id) return action;
    return nullptr;
}

void CDialog::timerEvent(QTimerEvent* event) {
    if (g_paintingNow > 0 && m_timers.key(event->timerId(), -1) != -1) return;
    for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it) {
        if (it.value() == event->timerId()) {
            OnTimer(it.key());
            return;
        }
    }
    QDialog::timerEvent(event);
}

void CDialog::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A focused push button takes Enter, then the default button; with
        // neither, Enter is OK.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isEnabled()) {
            focused->click();
        } else if (QPushButton* def = [this]() -> QPushButton* {
                       for (QPushButton* b : findChildren<QPushButton*>())
                           if (b->isDefault() && b->isVisible() && b->isEnabled()) return b;
                       return nullptr;
                   }()) {
            def->click();
        } else {
            OnOK();
        }
        event->accept();
        return;
    }
    case Qt::Key_Escape:
        OnCancel();
        event->accept();
        return;
    default: QDialog::keyPressEvent(event);
    }
}

void CDialog::closeEvent(QCloseEvent* event) {
    if (m_ending) { // closing because EndDialog ended the run
        event->accept();
        return;
    }
    // The close box: the window decides in OnClose whether to end its run.
    event->ignore();
    OnClose();
}

void CDialog::reject() { OnCancel(); }

void CDialog::accept() { OnOK(); }
