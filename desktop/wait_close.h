#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/device/user_interface.h"
#include "desktop/window_texts.h"

// How the window over a running device operation answers the user's request
// to close it: its close box, Escape, or a close of another window while the
// operation waits (the other windows take no input then). An operation that
// can stop is asked to stop, once, as Ctrl-C does in ovractl, and the window
// says it is stopping until it closes; one that cannot stays and says why.
// Each front's message window hands the request here and shows the line it
// gives; it never decides itself.
class WaitCloseRule {
public:
    // `whyItStays` (UTF-8): the answer while the operation cannot stop.
    explicit WaitCloseRule(std::string whyItStays = TXT_MESSAGE_CANNOT_STOP);

    // From now on a close request stops the operation: `stop` runs once.
    void OfferStop(std::function<void()> stop);
    bool CanStop() const { return static_cast<bool>(m_stop); }
    bool Stopping() const { return m_stopping; }

    // A close request: the line the window shows from now on (UTF-8).
    std::string OnCloseRequest();

    // The line the window shows when the operation reports how far it has
    // got (`text`, UTF-8): that, unless the window is stopping, which it
    // keeps saying.
    std::string ProgressLine(const std::string& text) const;

private:
    std::string m_whyItStays;
    std::function<void()> m_stop;
    bool m_stopping = false;
};

// Around an operation of a window that shows no message window of its own
// (the console's operations, the serial number): while the returned window
// lives, a close request during the operation's waits shows the message
// window "Ovraと通信中・・" with `whyItStays` (UTF-8), so the request is
// answered instead of being lost. None of these operations stops half way:
// most are one exchange of a second or two, and a write cut short would
// leave the device with part of it.
std::unique_ptr<MessageWindow> AnswerCloseDuring(IUserInterface& ui, const char* whyItStays = TXT_MESSAGE_CANNOT_STOP);
