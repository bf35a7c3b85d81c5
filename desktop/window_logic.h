#pragma once
#include <string>
#include <vector>

#include "desktop/resource.h"
#include "desktop/view.h"

// A window's logic: everything a window does that is not drawing. The front
// builds the window that DialogId() names, then hands every event to the
// logic together with the view of that window. One class per window
// (SmtpSetupLogic for the mail sending page, ...), in desktop/pages,
// desktop/maintenance and desktop/app.
//
// The front routes: the opening (after the controls exist, before the window
// shows) to OnInit; a click of a button, radio button or check box and a
// menu command to OnCommand, except buttons IDOK and IDCANCEL; Enter and
// button IDOK to OnOK; Escape and button IDCANCEL to OnCancel; the caption's
// close box to OnClose; a window timer to OnTimer; the user's typing in an
// edit to OnEdited, after the front has asked AcceptsText; the keyboard focus
// coming to an edit or a list of lines to OnFocus.
//
// Message boxes, questions, file dialogs, message windows and status texts
// are not the view's: the logic shows them through the user-interface
// services (core/device/user_interface.h) of its context.
class IWindowLogic {
public:
    virtual ~IWindowLogic() = default;

    // The dialog resource of the window (IDD_...).
    virtual int DialogId() const = 0;
    // The controls the logic reads, writes or takes commands from; a front
    // checks that its window has every one.
    virtual std::vector<int> ControlIds() const = 0;

    virtual void OnInit(IWindowView& view) = 0;
    virtual void OnCommand(IWindowView& view, int id) {}
    virtual void OnTimer(IWindowView& view, int timer) {}
    virtual void OnOK(IWindowView& view) { view.EndDialog(IDOK); }
    virtual void OnCancel(IWindowView& view) { view.EndDialog(IDCANCEL); }
    virtual void OnClose(IWindowView& view) { OnCancel(view); }

    // Edit or list `id` has taken the keyboard focus, however it came there
    // (a click, Tab, the window's activation, FocusAndSelect).
    virtual void OnFocus(IWindowView& view, int id) {}

    // The user changed the text of edit `id`.
    virtual void OnEdited(IWindowView& view, int id) {}
    // Whether edit `id` may take `text` (UTF-8) as its new content while the
    // user types; a front refuses the keystroke that would make it false.
    // Texts the logic sets itself are not asked about.
    virtual bool AcceptsText(int id, const std::string& text) const { return true; }
};
