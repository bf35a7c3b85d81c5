#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "desktop/window_logic.h"

namespace win32 {

// A window of the program: the dialog template that its logic names, run
// modally, with every event handed to the logic and the logic's requests
// carried out on the controls (the view). The template holds the layout and
// the fixed texts; what a window adds beyond its template (a list's columns,
// the main window's picture) a subclass does in OnCreated.
class DialogWindow : public IWindowView {
public:
    DialogWindow(IWindowLogic& logic, HWND owner);
    ~DialogWindow() override;
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    // Runs the window modally; returns the result it ended with, or -1 when
    // the template could not be loaded.
    int RunModal();

    HWND Handle() const { return m_hwnd; }
    IWindowLogic& Logic() const { return m_logic; }
    int DialogId() const { return m_logic.DialogId(); }

    // The windows running now, the innermost last: the owner of the next
    // window and of message boxes.
    static const std::vector<DialogWindow*>& Running();
    // The innermost running window, null when none runs.
    static HWND ActiveHandle();

    // The view.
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

protected:
    // After the template's controls exist, before the logic's OnInit.
    virtual void OnCreated() {}
    // A control notification the logic does not take; true when the window
    // handled it.
    virtual bool OnFrontCommand(int id, int code) { return false; }
    // A window message before the standard handling; true when handled, with
    // the dialog procedure's result in `result`.
    virtual bool OnFrontMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) { return false; }

    HWND Control(int id) const;

private:
    static INT_PTR CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommandMessage(int id, int code, HWND control);
    void OnEditChanged(int id, HWND control);
    void Init();

    IWindowLogic& m_logic;
    HWND m_owner;
    HWND m_hwnd = nullptr;
    bool m_focusSet = false;
    bool m_ended = false;
    int m_settingText = 0;                  // >0 while the window itself changes an edit
    std::map<int, std::wstring> m_accepted; // each edit's last text the logic took
};

// Registers the common controls the templates use (report list, progress
// bar); once, before the first window.
void RegisterControlClasses();

// A static text's or button's caption, an edit's text, as UTF-16.
std::wstring WindowText(HWND hwnd);

} // namespace win32
