#pragma once
#include <string>
#include <vector>

#include "core/maintenance/console.h"
#include "desktop/context.h"
#include "desktop/window_texts.h"

// The maintenance console (CDialogDebug) for service engineers: the device's
// serial output line by line with the time of arrival, raw commands typed to
// the device, the log saved to a text file, and a menu of maintenance
// operations. The polling timer reads the port left open by the last device
// operation; it is stopped around every operation and started again when the
// operation ends.
class DebugLogic : public IWindowLogic {
public:
    enum { kPollTimer = 1, kPollMs = 200 };

    explicit DebugLogic(DesktopContext& ctx) : m_ctx(ctx) {}

    int DialogId() const override { return IDD_DEBUG; }
    std::vector<int> ControlIds() const override;
    void OnInit(IWindowView& view) override;
    void OnCommand(IWindowView& view, int id) override;
    void OnTimer(IWindowView& view, int timer) override;
    // Enter sends the command, as the send button does.
    void OnOK(IWindowView& view) override { OnSend(view); }
    // The list only shows: the keyboard stays with the command line.
    void OnFocus(IWindowView& view, int id) override;

    // "%H:%M:%S " of the device clock's local time now, before each entry.
    std::string Stamp() const;
    // The list's lines as CP932, stamps included.
    const std::vector<std::string>& Entries() const { return m_entries; }
    bool IsPolling() const { return m_polling; }

private:
    void AddEntry(IWindowView& view, const std::string& entry);
    void StartPolling(IWindowView& view);
    void StopPolling(IWindowView& view);
    void PollTick(IWindowView& view);
    void OnSend(IWindowView& view);
    void OnSaveLog(IWindowView& view);
    // Stop polling, discovery, `op`, polling again; on failed discovery the
    // polling stays off. A close request meanwhile is answered with
    // `whyItStays` (none: `op` is a window that answers itself).
    template <class Op>
    void RunDeviceOperation(IWindowView& view, Op op, const char* whyItStays = TXT_MESSAGE_CANNOT_STOP);
    // Stop polling, `op` (a file command that needs no discovery), polling again.
    template <class Op>
    void RunFileOperation(IWindowView& view, Op op, const char* whyItStays = TXT_MESSAGE_CANNOT_STOP);
    // Discovery, a close request meanwhile answered.
    bool Connect();

    DesktopContext& m_ctx;
    ConsoleLineAssembler m_assembler;   // the pending text
    std::vector<std::string> m_entries; // the list's lines as CP932
    bool m_polling = false;
    bool m_bToldNotConnected = false; // the list says the device went away
};
