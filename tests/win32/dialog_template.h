#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// A dialog template of the running program, read from its resources as the
// dialog manager reads it (the extended form that the resource compiler
// writes for DIALOGEX).
struct TemplateControl {
    int id = 0;
    std::wstring className; // "Button", "Edit", "Static", "ListBox", or the class name given
    std::wstring text;
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
};

struct DialogTemplate {
    DWORD style = 0;
    std::wstring title;
    int menu = 0; // menu resource, 0 for none
    int cx = 0, cy = 0;
    int pointSize = 0;
    int charset = 0;
    std::wstring face;
    std::vector<TemplateControl> controls;

    const TemplateControl* Find(int id) const;
};

std::optional<DialogTemplate> LoadDialogTemplate(int id);
