#pragma once
#include "core/settings/table_check.h"

// How the desktop program words the check after a write of the whole table:
// each slot that differs in Japanese, and its own menu item as the way back
// to the table the write replaced.
extern const settings::CheckWords kDesktopCheckWords;
