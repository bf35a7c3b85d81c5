#pragma once
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "desktop/view.h"
#include "desktop/window_logic.h"
#include "qt/frame/dialog.h"

class CLogicDialog;

// The view of one window (desktop/view.h) over its Qt controls, found by
// their control IDs: edits, buttons and labels for texts, buttons for the
// checked state, a tree widget for a report list's rows, a list widget for
// appended lines, a progress bar. Texts are UTF-8 on the logic's side.
class QtWindowView : public IWindowView {
public:
    explicit QtWindowView(CLogicDialog& window) : m_window(window) {}

    void SetTitle(const std::string& text) override;
    std::string GetText(int id) const override;
    void SetText(int id, const std::string& text) override;
    bool IsChecked(int id) const override;
    void SetChecked(int id, bool checked) override;
    void Enable(int id, bool enabled) override;
    void FocusAndSelect(int id) override;
    void SetRows(int id, const std::vector<Row>& rows) override;
    int SelectedRow(int id) const override;
    void SelectRow(int id, int row) override;
    void AppendLine(int id, const std::string& text) override;
    void SetProgress(int id, int percent) override;
    void SetTimer(int timer, int periodMs) override;
    void KillTimer(int timer) override;
    void PaintNow() override;
    void EndDialog(int result) override;

private:
    CLogicDialog& m_window;
};

// A window whose behaviour is a desktop logic: the Qt class builds the
// controls (and gives each the ID the logic knows it by); this frame hands
// the logic every event with the view above. Buttons and menu commands go to
// OnCommand, buttons IDOK/IDCANCEL, Enter and Escape to OnOK/OnCancel, the
// close box to OnClose, typing to AcceptsText and OnEdited, the focus coming
// to an edit or a list to OnFocus, window timers to OnTimer. The window's
// radio buttons are grouped as desktop/radio_groups.h says.
class CLogicDialog : public CDialog {
    Q_OBJECT
public:
    CLogicDialog(QWidget* owner, IWindowLogic& logic);
    ~CLogicDialog() override;

    IWindowLogic& Logic() const { return m_logic; }
    IWindowView& View() { return m_view; }
    // Makes the window own its logic (a window built without a flow).
    void KeepLogic(std::unique_ptr<IWindowLogic> logic) { m_ownedLogic = std::move(logic); }

    // The control IDs the logic names that this window lacks (no control and
    // no menu command with that ID).
    std::vector<int> MissingControls() const;

protected:
    // Gives a menu entry its command ID; choosing it goes to the logic's
    // OnCommand (also before the window has run).
    void ConnectCommand(QAction* action, int id);

    bool OnInitDialog() override;
    void OnTimer(int id) override { m_logic.OnTimer(m_view, id); }
    void OnOK() override { m_logic.OnOK(m_view); }
    void OnCancel() override { m_logic.OnCancel(m_view); }
    void OnClose() override { m_logic.OnClose(m_view); }
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // After the logic's opening: what the drawing does with what it shows.
    virtual void AfterInit() {}

private:
    // The radio groups and the focus routing, once, at the opening or at the
    // first show (a window may be shown without its opening step).
    void Prepare();
    void ConnectControls();
    // What a screen reader calls each input control (desktop/control_names.h).
    void NameControls();
    // After a menu command: the keyboard back to the control that had it.
    void GiveKeyboardBack();

    IWindowLogic& m_logic;
    std::unique_ptr<IWindowLogic> m_ownedLogic;
    QtWindowView m_view;
    bool m_named = false;
    bool m_prepared = false;
    QPointer<QWidget> m_lastFocus;
};
