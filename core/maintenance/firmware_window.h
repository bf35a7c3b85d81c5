#pragma once
#include <string>

#include "core/device/user_interface.h"
#include "core/device/zel_com.h"

// What a front draws of the firmware progress window: the status text and
// the bar (IFirmupView), and whether its stop button may be pressed.
class IFirmwareWindowView : public IFirmupView {
public:
    virtual void EnableStop(bool /*enabled*/) {}
};

// The firmware progress window's logic, the same for every front (the
// desktop program's window, ovractl's bar on the terminal). It is the
// progress window the transfer reports through: Run points com.m_firmupDlg
// at it for the transfer's length and forwards every status text and bar
// position to the front's view. Stop is the stop button: it sets
// com.m_cancel, which the transfer notices after the line it has just sent.
class FirmwareTransferWindow : public IFirmupView {
public:
    enum class Phase {
        Waiting, // before the first tick: nothing sent yet
        Sending, // the handshake and the lines of the file
        Writing, // the device writes its flash: nothing left to stop
        Done,    // the transfer has returned
    };

    FirmwareTransferWindow(CZelCom& com, IUserInterface& ui, IFirmwareWindowView& view);
    ~FirmwareTransferWindow() override;
    FirmwareTransferWindow(const FirmwareTransferWindow&) = delete;
    FirmwareTransferWindow& operator=(const FirmwareTransferWindow&) = delete;

    // The window's first tick: runs com.UpdateFirmware(path) with this
    // window as its progress window. True when the transfer succeeded (the
    // window then ends with IDOK, otherwise with IDCANCEL). Runs once.
    bool Run(const std::string& path);

    // The stop button: while the file is sent, asks the transfer to stop,
    // shows "Ovraファーム更新を中止。" and the stop message, and gives true
    // (the window ends with IDCANCEL). False, doing nothing, once the device
    // writes its flash or the transfer has returned.
    bool Stop();

    // Escape or the close box: true when the window ends (with IDCANCEL).
    // Before the transfer starts nothing was sent; while the file is sent
    // the window stops the transfer as the stop button does (the transfer
    // must not run on unseen and unstoppable); while the device writes its
    // flash, and after the transfer, the window stays.
    bool Cancel();

    Phase GetPhase() const { return m_phase; }
    bool CanStop() const { return m_phase == Phase::Waiting || m_phase == Phase::Sending; }

    // IFirmupView, as the transfer reports.
    void SetStatus(const std::string& text) override;
    void SetProgress(int percent) override;
    void SetLineCounts(int sent, int total) override;

    // The status text and the message of a stopped transfer (CP932).
    static std::string StoppedStatus();
    static std::string StoppedMessage();
    // The message of a stop while the device writes its flash (ovractl's
    // Ctrl-C: the window has no stop then): it writes on by itself.
    static std::string StoppedWhileWritingMessage();

private:
    CZelCom& m_com;
    IUserInterface& m_ui;
    IFirmwareWindowView& m_view;
    Phase m_phase = Phase::Waiting;
    bool m_stopTold = false; // Stop has shown its message
};
