#pragma once
#include "core/settings/table_check.h"
#include "core/settings/table_transfer.h"

// How the desktop program words the check after a write of the whole table:
// each slot that differs in Japanese, and its own menu item as the way back
// to the table the write replaced.
extern const settings::CheckWords kDesktopCheckWords;

// The outcome of the apply and of the restore window's write: the check as
// above, and a table that did not reach the device, each with its own way to
// try again.
extern const settings::WriteWords kDesktopApplyWords;
extern const settings::WriteWords kDesktopRestoreWords;
