#pragma once
#include <string>
#include <vector>

// The seam between a window's logic and the front that draws it: what the
// logic may do to the window, by control ID (desktop/resource.h). Values and
// events only, never geometry: where a control sits and how it looks is the
// front's. Each front implements this once over its own controls.
//
// Texts are UTF-8. A call naming a control the window does not have does
// nothing (reads give "" and false).
class IWindowView {
public:
    virtual ~IWindowView() = default;

    // The window's title.
    virtual void SetTitle(const std::string& text) = 0;

    // The text of an edit or static text, or a button's caption.
    virtual std::string GetText(int id) const = 0;
    virtual void SetText(int id, const std::string& text) = 0;

    // Check boxes and radio buttons. Checking a radio button does not clear
    // the others of its group: the logic says what each one shows.
    virtual bool IsChecked(int id) const = 0;
    virtual void SetChecked(int id, bool checked) = 0;

    virtual void Enable(int id, bool enabled) = 0;

    // The keyboard focus into control `id`, its whole text selected (the
    // next typing replaces it).
    virtual void FocusAndSelect(int id) = 0;

    // A report list: its rows, replacing those it had. A row holds the text
    // of each column in order; a row whose only text is in its first column
    // is a heading.
    using Row = std::vector<std::string>;
    virtual void SetRows(int id, const std::vector<Row>& rows) = 0;
    // The report list's selected row (0 is the first), -1 when none is.
    virtual int SelectedRow(int id) const = 0;
    // Selects row `row` of a report list (the current row for the keyboard
    // too) and scrolls it into view.
    virtual void SelectRow(int id, int row) = 0;

    // A list box: `text` as the new last entry, scrolled to be the topmost
    // visible one.
    virtual void AppendLine(int id, const std::string& text) = 0;

    // A progress bar's position, 0 to 100.
    virtual void SetProgress(int id, int percent) = 0;

    // Window timers by number: the logic's OnTimer(timer) comes every
    // `periodMs` until KillTimer; setting a running timer restarts it.
    virtual void SetTimer(int timer, int periodMs) = 0;
    virtual void KillTimer(int timer) = 0;

    // Paints the window now: the logic is about to block the thread in a
    // device operation (or is inside one and has changed what it shows).
    virtual void PaintNow() = 0;

    // Ends the window's modal run with `result` (IDOK, IDCANCEL, ...), once
    // the handler that calls it has returned.
    virtual void EndDialog(int result) = 0;
};
