#pragma once
#include <QDialog>
#include <QHash>
#include <QString>

class QTimerEvent;

enum { IDOK = 1, IDCANCEL = 2 };

// The few things the windows of this program rely on from the old dialog
// framework: a modal run ending with OK or cancel, an opening step run
// before the window shows (OnInitDialog), window timers addressed by number,
// controls addressed by their IDs, and Enter/Escape going to OnOK/OnCancel.
class CDialog : public QDialog {
    Q_OBJECT
public:
    explicit CDialog(QWidget* owner = nullptr);
    ~CDialog() override;

    // Runs the window modally; returns IDOK, IDCANCEL or the EndDialog value.
    int DoModal();
    void EndDialog(int result);

    // Window timers by number; a running timer with the same number restarts.
    void SetTimer(int id, int periodMs);
    void KillTimer(int id);

    // Controls by their IDs (set with SetControlId when the layout is built).
    static void SetControlId(QWidget* control, int id);
    QWidget* GetDlgItem(int id) const;
    template <class T> T* Item(int id) const { return qobject_cast<T*>(GetDlgItem(id)); }

protected:
    // Called once, after the layout exists and before the window is shown.
    virtual bool OnInitDialog() { return true; }
    virtual void OnTimer(int id) {}
    // Enter / the default button, and Escape / the close box.
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void accept() override;

private:
    QHash<int, int> m_timers;  // window timer number -> Qt timer id
    int m_result = IDCANCEL;
};
