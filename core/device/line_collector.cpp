/*
 * Take drains the port's queue one byte at a time until the terminator appears, charging silence
 * against the idle budget, while Collect and WaitAndTake do the waiting between Take calls.
 * Between calls the state lives in m_idle and m_idleSince, which mark when the queue was first
 * found empty. Deadline is derived from them and the remaining budget.
 */
#include "core/device/line_collector.h"

#include <algorithm>
#include <utility>
#include <vector>

LineCollector::LineCollector(IInputPort& port, std::string terminator, std::size_t maxLength, int idleBudget)
    : m_port(port), m_terminator(std::move(terminator)), m_maxLength(maxLength), m_budget(idleBudget) {}

bool LineCollector::Charge(std::uint64_t polls) {
    // Clamping to budget + 1 keeps the cast and the subtraction in range for a huge silence and
    // still drives the budget to -1. For example, budget 5 with 1000 polls subtracts 6.
    m_budget -= static_cast<int>(std::min<std::uint64_t>(polls, static_cast<std::uint64_t>(m_budget) + 1));
    return m_budget >= 0;
}

LineCollector::State LineCollector::Take(bool wokenUp) {
    if (m_state != State::Collecting) return m_state;
    bool tookAny = false;
    for (;;) {
        // Tested after every single appended byte, so the first occurrence always ends the text
        // and the resize cuts off exactly the terminator.
        if (m_text.find(m_terminator) != std::string::npos) {
            m_text.resize(m_text.size() - m_terminator.size());
            return m_state = State::Done;
        }
        const long queued = m_port.QueueLength();
        if (queued < 0) return m_state = State::Failed;
        const std::uint64_t now = m_port.Clock().TickMs();
        if (queued == 0) {
            if (!m_idle) {
                m_idle = true;
                m_idleSince = now;
            } else if (wokenUp && !tookAny) {
                // A wake-up that brought nothing still costs its time, at
                // least one poll, so a line that keeps waking cannot hold
                // the wait for ever.
                if (!Charge(std::max<std::uint64_t>(now - m_idleSince, 1))) return m_state = State::Failed;
                m_idleSince = now;
            }
            if (now >= Deadline()) return m_state = State::Failed;
            return State::Collecting;
        }
        if (m_idle) {
            // One empty poll per millisecond of silence; the last one found the byte.
            if (!Charge(now > m_idleSince ? now - m_idleSince - 1 : 0)) return m_state = State::Failed;
            m_idle = false;
        }
        char c = 0;
        const long n = m_port.ReadRaw(&c, 1);
        if (n < 0) return m_state = State::Failed;
        tookAny = true;
        // A zero byte is read but not kept, so it neither counts toward maxLength nor can form
        // part of the terminator.
        if (n == 1 && c != 0) m_text += c;
        if (m_text.size() > m_maxLength) return m_state = State::Failed;
    }
}

bool LineCollector::Collect() {
    Take();
    while (m_state == State::Collecting) WaitAndTake({this});
    return m_state == State::Done;
}

void LineCollector::WaitAndTake(const std::vector<LineCollector*>& collectors) {
    std::vector<LineCollector*> waiting;
    std::vector<platform::SerialLine*> lines;
    std::uint64_t deadline = UINT64_MAX;
    LineCollector* woken = nullptr;
    for (LineCollector* c : collectors) {
        if (c->m_state != State::Collecting) continue;
        platform::SerialLine* line = c->m_port.LineToWaitOn();
        // Input fetched ahead, or no line left: nothing to wait for.
        if (!line) woken = c;
        waiting.push_back(c);
        lines.push_back(line);
        deadline = std::min(deadline, c->Deadline());
    }
    if (waiting.empty()) return;
    waiting.front()->m_port.KeepAnswering();
    if (!woken) {
        IInputPort& first = waiting.front()->m_port;
        const std::uint64_t now = first.Clock().TickMs();
        // In slices, so that a stop request is seen within one.
        const int timeoutMs =
            static_cast<int>(std::min<std::uint64_t>(deadline > now ? deadline - now : 0, IInputPort::kStopCheckMs));
        if (lines.size() == 1) {
            if (lines.front()->WaitForInput(timeoutMs)) woken = waiting.front();
        } else {
            const int index = first.Opener().WaitForAnyInput(lines, timeoutMs);
            if (index >= 0) woken = waiting[static_cast<std::size_t>(index)];
        }
    }
    // Every waiting collector takes, not only the woken one, so each sees its own deadline pass
    // and any input that reached its queue meanwhile.
    for (LineCollector* c : waiting) c->Take(c == woken);
}
