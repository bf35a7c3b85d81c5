#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/device/input_port.h"

// The rule of CCom::ReadUntil as a state that its caller drives: Take()
// collects what the port has queued, byte by byte, and charges the idle
// budget for the silence before each byte, but never waits itself. ReadUntil
// waits on its one port between calls; discovery waits on all its ports at
// once, each with a collector and so with its own budget.
//
// The budget counts empty polls, each after a 1 ms wait: silence of d ms
// before a byte costs d - 1 polls, and the wait fails once budget + 1 ms pass
// in silence. Polls that find a byte cost nothing, and the budget is not
// restored when bytes arrive.
class LineCollector {
public:
    enum class State { Collecting, Done, Failed };

    LineCollector(IInputPort& port, std::string terminator, std::size_t maxLength, int idleBudget);

    // Takes every byte queued now. Done once the terminator has come; Failed
    // when the text grows past maxLength (terminator included), when the
    // budget is spent or when the port is closed or its device gone.
    // `wokenUp`: the caller's wait has just ended for this port; if that
    // brought nothing, the wake-up still costs its time, at least one poll.
    State Take(bool wokenUp = false);

    // Takes and waits on this port alone until done or failed (ReadUntil);
    // true when done.
    bool Collect();

    // Waits without burning CPU until a port of the collecting ones has input
    // (or has gone) or until the first of their deadlines, then lets each of
    // them take what came. The ports were all opened by the same port system.
    static void WaitAndTake(const std::vector<LineCollector*>& collectors);

    State Current() const { return m_state; }
    // While collecting: the tick at which the silence so far fails the wait.
    std::uint64_t Deadline() const { return m_idleSince + static_cast<std::uint64_t>(m_budget) + 1; }
    // What came so far, zero bytes dropped; without the terminator once done.
    const std::string& Text() const { return m_text; }

private:
    // Charges `polls` empty polls; false when that spends the budget.
    bool Charge(std::uint64_t polls);

    IInputPort& m_port;
    std::string m_terminator;
    std::size_t m_maxLength;
    int m_budget;
    std::string m_text;
    State m_state = State::Collecting;
    bool m_idle = false; // the queue was found empty and nothing has come since
    std::uint64_t m_idleSince = 0;
};
