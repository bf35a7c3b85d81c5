#pragma once
#include <QDialog>
#include <QHash>
#include <QString>

#include "desktop/resource.h"

class QAction;
class QTimerEvent;

// The Qt frame under CLogicDialog (and the message windows): a modal run
// ending with OK or cancel, an opening step before the window shows, window
// timers addressed by number, controls and menu commands addressed by their
// IDs, and Enter/Escape/the close box as events. It holds no behaviour of a
// program window: a window's rules are its logic's (desktop/), which
// CLogicDialog hands these events to. A window of the program derives from
// CLogicDialog, builds its controls in its constructor and gives the ones
// its logic addresses an ID with SetControlId (or names them "IDC_<id>").
class CDialog : public QDialog {
    Q_OBJECT
public:
    explicit CDialog(QWidget* owner = nullptr);
    ~CDialog() override;

    // Runs the window modally; returns IDOK, IDCANCEL or the EndDialog value.
    // Modal runs nest: a window run from a handler of another blocks it.
    int DoModal();
    void EndDialog(int result);

    // Shows the window modeless (after OnInitDialog) and paints it at once,
    // so that it stays visible while the caller blocks the thread.
    void CreateModeless();

    // Window timers by number; a running timer with the same number restarts.
    void SetTimer(int id, int periodMs);
    void KillTimer(int id);

    // Controls by their IDs (set with SetControlId when the layout is built,
    // or by naming the control "IDC_<id>").
    static void SetControlId(QWidget* control, int id);
    QWidget* GetDlgItem(int id) const;
    template <class T>
    T* Item(int id) const {
        return qobject_cast<T*>(GetDlgItem(id));
    }

    // Menu commands by their IDs: the ID given to a menu action, and the
    // action under `menuBar` that carries `id` (null when there is none).
    static void SetCommandId(QAction* action, int id);
    static QAction* FindCommand(const QWidget* menuBar, int id);

    // A fixed window's caption: the title bar with `title`, no system menu,
    // and the close box only when `closeBox`.
    void SetCaption(const QString& title, bool closeBox = true);

    // Paints the window now, without waiting for the event loop (used before
    // the thread blocks in a device operation).
    void PaintNow();

protected:
    // The events, for CLogicDialog to hand to the logic (the message windows
    // take Enter and Escape themselves). Buttons with the IDs IDOK and
    // IDCANCEL go to OnOK and OnCancel when clicked.
    // Once, after the layout exists and before the window is shown.
    virtual bool OnInitDialog() { return true; }
    virtual void OnTimer(int id) {}
    // Enter / the default button, and Escape / the close box.
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // The caption's close box; goes to OnCancel unless a window says otherwise.
    virtual void OnClose() { OnCancel(); }

    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void accept() override;

private:
    void Initialise();

    QHash<int, int> m_timers; // window timer number -> Qt timer id
    int m_result = IDCANCEL;
    bool m_initialised = false;
    bool m_ending = false;
};
