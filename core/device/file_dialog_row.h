#pragma once
#include <string>

#include "core/device/user_interface.h"
#include "core/platform/codepage.h"

// A file dialog as one row of the source: its texts in UTF-8 as written
// there (an empty title: the dialog's own). An open dialog wants a file
// that exists.
struct FileDialogRow {
    FileDialogSpec::Kind kind;
    const char* title;
    const char* filter;
    const char* defaultExtension;
    FileDialogSpec::StartFolder startFolder;
};

// The dialog of `row`, offering `proposedName` (CP932).
inline FileDialogSpec FileDialogOf(const FileDialogRow& row, const std::string& proposedName) {
    FileDialogSpec spec;
    spec.kind = row.kind;
    spec.title = J(row.title);
    spec.filter = J(row.filter);
    spec.proposedName = proposedName;
    spec.defaultExtension = row.defaultExtension;
    spec.startFolder = row.startFolder;
    spec.mustExist = row.kind == FileDialogSpec::Kind::Open;
    return spec;
}
