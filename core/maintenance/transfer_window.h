#pragma once
#include <memory>
#include <string>

#include "core/device/user_interface.h"
#include "core/platform/codepage.h"

// The message window over a transfer from the device into a file. A failure
// found while it is up is told before it closes; the outcome of the transfer
// after it has closed. Its close box and Escape stop the transfer, as
// Ctrl-C does on a terminal; it shows how much has come.
class TransferWindow {
public:
    explicit TransferWindow(IUserInterface& ui) : m_ui(ui), m_window(ui.ShowMessageWindow(J("Ovraと通信中・・"))) {
        if (m_window) m_window->OfferStop();
    }

    void Progress(const std::string& text) {
        if (m_window) m_window->SetProgress(text);
    }

    void FailWhileOpen(const std::string& message) {
        m_ui.Message(message);
        m_window.reset();
    }
    // Closes it without a word (the user stopped the transfer).
    void Close() { m_window.reset(); }
    void CloseAndTell(const std::string& message) {
        m_window.reset();
        m_ui.Message(message);
    }

private:
    IUserInterface& m_ui;
    std::unique_ptr<MessageWindow> m_window;
};
