#include "core/settings/apply.h"

#include "core/device/clock_check.h"
#include "core/device/zel_com.h"
#include "core/settings/settings_store.h"

namespace settings {

bool ApplySettings(SettingsStore& store, CZelCom& com, IUserInterface& ui, const WriteWords& words,
                   const StepReport& onStep) {
    if (!com.Connect()) return false;

    com.SetClock();
    // The clock is read back as the console's calibration reads it: a clock
    // the device did not take is told, and the settings still go.
    if (com.IsOpen() && com.m_bVerifyWrites) {
        const ClockCheck check = CheckDeviceClock(com);
        if (check.result == ClockCheck::Differs || check.result == ClockCheck::Unreadable)
            ui.Message(ClockCheckText(check));
    }
    // A clock set or read without a proper answer has told the user and
    // closed the port: the table would go out unheard, so nothing more is
    // sent, and the user hears it as a table that did not reach the device.
    if (!com.IsOpen()) return TellWriteOutcome(SendOutcome(SendResult::WriteFailed), ui, words);

    // Unnamed slots go back as the device reported them. The table the
    // device held is backed up first; without that backup nothing is written.
    if (!TellWriteOutcome(SendTableToDevice(com, ui, store.m_strWorkValue, onStep), ui, words)) return false;
    store.CommitWorkValues(com);
    return true;
}

} // namespace settings
