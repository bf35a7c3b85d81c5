/*
 * Answers a close request during a device operation with the line its window shows: why it stays,
 * or, once a stop is offered, one stop call and the stopping text thereafter.
 */
#include "desktop/wait_close.h"

#include <utility>

#include "core/platform/codepage.h"

WaitCloseRule::WaitCloseRule(std::string whyItStays) : m_whyItStays(std::move(whyItStays)) {}

void WaitCloseRule::OfferStop(std::function<void()> stop) { m_stop = std::move(stop); }

std::string WaitCloseRule::OnCloseRequest() {
    if (!m_stop) return m_whyItStays;
    // m_stopping guards the callback, so repeated close requests run it once.
    if (!m_stopping) {
        m_stopping = true;
        m_stop();
    }
    return TXT_MESSAGE_STOPPING;
}

std::string WaitCloseRule::ProgressLine(const std::string& text) const {
    return m_stopping ? std::string(TXT_MESSAGE_STOPPING) : text;
}

std::unique_ptr<MessageWindow> AnswerCloseDuring(IUserInterface& ui, const char* whyItStays) {
    // Both lines go to the interface converted from UTF-8 to CP932.
    return ui.MessageWindowOnClose(platform::Utf8ToCp932(TXT_MESSAGE_BUSY), platform::Utf8ToCp932(whyItStays));
}
