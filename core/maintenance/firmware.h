#pragma once
#include <functional>
#include <string>

#include "core/device/firmware_file.h"
#include "core/device/user_interface.h"
#include "core/device/zel_com.h"

// Command 32820: discovery, then the version exchange (CZelCom::QueryVersion),
// which reports through message boxes.
void ShowFirmwareVersion(CZelCom& com);

// The open dialog of the firmware update (program folder, "ovrafirm.mot").
FileDialogSpec FirmwareFileDialog();

// The question before the transfer (CP932).
std::string FirmwareUpdateQuestion();

enum class FirmwareUpdateOutcome {
    Cancelled,      // dialog or question cancelled: nothing was sent
    BadFile,        // the file was refused before the device was touched
    NoDevice,       // discovery failed (it has shown its message)
    TransferFailed, // the transfer failed or was stopped; the application closes
    NotFinished,    // written, but the restart or the clearing of the history was not confirmed (told)
    Stopped,        // written, then the user stopped the restart wait or the clearing (told)
    Updated,        // written, the device back and its history cleared
};

// Command 32815, the whole flow: choose the file, check it, discovery, the
// question, the transfer, the restart wait and the clearing of the receive
// history (only after a transfer that succeeded). "更新が完了しました。" is
// said only when all of it was done.
//
// `runTransferWindow(path)` shows the progress window modally: it points
// com.m_firmupDlg at itself, runs com.UpdateFirmware(path) from its first
// tick (100 ms), sets com.m_cancel from its stop button, and returns true
// only when UpdateFirmware returned true.
// `closeApplication()` asks the main window to close through its cancel path
// once this function has returned; it is called after a failed or stopped
// transfer, which sends nothing more to the device and shows no completion.
FirmwareUpdateOutcome RunFirmwareUpdate(CZelCom& com, IUserInterface& ui,
                                        const std::function<bool(const std::string& path)>& runTransferWindow,
                                        const std::function<void()>& closeApplication);
