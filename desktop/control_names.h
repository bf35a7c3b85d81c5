#pragma once
#include <vector>

// The name a screen reader gives each input control of the program's windows
// (edits, lists, and buttons without a caption of their own), held once for
// both fronts. Windows names a control after the static text right before it
// in the dialog template; the Qt front sets the name on the control. A name
// that is not shown on screen stands in the template as an invisible label.
// A new window adds a row for each of its input controls.
struct ControlName {
    int dialog;
    int control;
    const char* name; // UTF-8, a text of window_texts.h
    bool shown;       // the label is on screen (else only a screen reader reads it)
};

const std::vector<ControlName>& ControlNames();
