#pragma once
#include <string>

#include "tests/core/maintenance/maintenance_fixture.h"

// The end of every message that stops a firmware update: cancelled, the
// device to be restarted.
inline const std::string kTail = J("\r\nOvraファーム更新をキャンセルします。\r\nOvraを再起動して下さい。");
