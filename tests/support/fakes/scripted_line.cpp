/*
 * Implements a fake serial line whose incoming bytes are scheduled on a shared virtual clock, and
 * a fake port opener that hands such lines out by name. Scheduled bytes wait in a time-ordered
 * multimap until a query, read or wait calls Arrive, which moves everything due into the read
 * queue. Each write is recorded and may trigger the next scripted reply or a device callback,
 * whose answer is scheduled later on the same clock. Waits never block: they advance the clock to
 * the next arrival or unplug, or by the timeout. Opening marks the line open, and destroying the
 * returned proxy marks it closed again.
 */
#include "tests/support/fakes/scripted_line.h"

#include <algorithm>
#include <cstring>

void ScriptedLine::At(std::uint64_t t, const std::string& bytes, Pace pace) { Schedule(t, bytes, pace); }

void ScriptedLine::Schedule(std::uint64_t t, const std::string& bytes, Pace pace) {
    if (bytes.empty()) return;
    if (pace.chunk == 0) {
        m_arrivals.emplace(t, bytes);
        return;
    }
    // With a chunk size the bytes are split into pieces scheduled gapMs apart; e.g. 40 bytes with
    // pace {16, 5} at t=100 give 16 bytes at 100, 16 at 105 and 8 at 110.
    for (std::size_t pos = 0; pos < bytes.size(); pos += pace.chunk, t += pace.gapMs)
        m_arrivals.emplace(t, bytes.substr(pos, pace.chunk));
}

void ScriptedLine::Reply(const std::string& bytes, unsigned delayMs, Pace pace) {
    m_replies.push_back({bytes, delayMs, pace});
}

void ScriptedLine::Arrive() const {
    const std::uint64_t now = m_clock.Now();
    // Equal times keep their order of scheduling (multimap inserts after equals).
    while (!m_arrivals.empty() && m_arrivals.begin()->first <= now) {
        m_queue += m_arrivals.begin()->second;
        m_arrivals.erase(m_arrivals.begin());
    }
}

std::string ScriptedLine::Written() const {
    std::string all;
    for (const auto& w : m_writes) all += w;
    return all;
}

std::size_t ScriptedLine::Queued() const {
    Arrive();
    return m_queue.size();
}

std::size_t ScriptedLine::Pending() const {
    Arrive();
    std::size_t n = 0;
    for (const auto& a : m_arrivals) n += a.second.size();
    return n;
}

bool ScriptedLine::Configure() {
    ++configureCalls;
    return configureResult;
}

long ScriptedLine::QueuedBytes() {
    ++queueQueries;
    if (Unplugged()) return -1;
    Arrive();
    return static_cast<long>(m_queue.size());
}

long ScriptedLine::Read(void* buffer, std::size_t max) {
    ++readCalls;
    if (Unplugged()) return -1;
    Arrive();
    const std::size_t n = std::min(max, m_queue.size());
    std::memcpy(buffer, m_queue.data(), n);
    m_queue.erase(0, n);
    return static_cast<long>(n);
}

long ScriptedLine::Write(const void* data, std::size_t size, int timeoutMs) {
    std::string bytes(static_cast<const char*>(data), size);
    // A held line makes the write wait on the virtual clock. An unplug before both the hold's end
    // and the timeout moves the clock to the unplug, so the write below is recorded and fails. A
    // hold lasting past the timeout uses it up, and the write is neither taken nor recorded.
    // Otherwise the clock moves to the hold's end and the write goes on. E.g. at now 0, hold until
    // 50, timeout 20: the clock goes to 20 and 0 is returned.
    if (m_holdUntil > m_clock.Now() && !Unplugged()) {
        const std::uint64_t limit = m_clock.Now() + static_cast<std::uint64_t>(std::max(timeoutMs, 0));
        if (m_unplugAt < std::min(limit, m_holdUntil)) {
            m_clock.AdvanceTo(m_unplugAt);
        } else if (m_holdUntil > limit) {
            m_clock.AdvanceTo(limit);
            ++heldWrites;
            return 0;
        } else {
            m_clock.AdvanceTo(m_holdUntil);
        }
    }
    m_writes.push_back(bytes);
    if (Unplugged() || failWrites) return -1;
    // The hold starts only when the write count equals the number HoldAfterWrites fixed, so it is
    // set once.
    if (m_writes.size() == m_holdAfterWrites) m_holdUntil = m_holdMs == kForever ? kForever : m_clock.Now() + m_holdMs;

    // Scripted replies come first; only once they are used up does the device callback see the
    // bytes. These gather in m_partialLine until a CR, so a line split over writes is answered
    // once, and several lines in one write each get their own answer.
    if (m_nextReply < m_replies.size()) {
        const PendingReply& r = m_replies[m_nextReply++];
        Schedule(m_clock.Now() + r.delayMs, r.bytes, r.pace);
    } else if (m_device) {
        m_partialLine += bytes;
        std::size_t cr;
        while ((cr = m_partialLine.find('\r')) != std::string::npos) {
            std::string answer = m_device(m_partialLine.substr(0, cr));
            m_partialLine.erase(0, cr + 1);
            Schedule(m_clock.Now() + m_deviceDelay, answer, {});
        }
    }
    // The unplug comes after this write is recorded and its answer scheduled, and sets m_unplugAt
    // to now, so later reads and queries give -1.
    if (m_writes.size() >= m_unplugAfterWrites) Unplug();
    return static_cast<long>(size);
}

std::uint64_t ScriptedLine::NextEvent() const {
    Arrive();
    // With nothing scheduled and no unplug set this stays UINT64_MAX.
    std::uint64_t next = m_unplugAt;
    if (!m_arrivals.empty()) next = std::min(next, m_arrivals.begin()->first);
    return next;
}

namespace {

// The wait of one line or of several on one virtual clock: the lowest index
// whose input is ready now, else time moves on to the first event ahead
// (that line's index) or by the timeout (-1).
int WaitForEvent(const std::vector<const ScriptedLine*>& lines, int timeoutMs) {
    // Ready lines are checked before the clock moves, so queued input or an unplug returns at once
    // without spending virtual time.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i]->InputReady()) return static_cast<int>(i);
    if (lines.empty()) return -1;
    // Only the first line's clock is advanced, so lines waited on together must share one clock.
    VirtualClock& clock = lines.front()->Clock();
    const std::uint64_t limit = clock.Now() + static_cast<std::uint64_t>(std::max(timeoutMs, 0));
    int first = -1;
    std::uint64_t next = UINT64_MAX;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::uint64_t t = lines[i]->NextEvent();
        if (t < next) {
            next = t;
            first = static_cast<int>(i);
        }
    }
    // E.g. at now 100 with timeout 50 and an arrival at 130, the clock goes to 130 and that line's
    // index is returned; with the arrival at 200 the clock stops at 150 and -1 is returned. Equal
    // times go to the lower index, since only a strictly earlier time replaces it.
    if (next <= limit) {
        clock.AdvanceTo(next);
        return first;
    }
    clock.AdvanceTo(limit);
    return -1;
}

} // namespace

bool ScriptedLine::WaitForInput(int timeoutMs) {
    ++waitCalls;
    return WaitForEvent({this}, timeoutMs) == 0;
}

// --- ScriptedPorts ---

namespace {

// The proxy CCom owns: closing it (destroying it) releases the scripted line.
class Held : public platform::SerialLine {
public:
    explicit Held(ScriptedLine& line) : m_line(line) {}
    ~Held() override;
    bool Configure() override { return m_line.Configure(); }
    long QueuedBytes() override { return m_line.QueuedBytes(); }
    long Read(void* buffer, std::size_t max) override { return m_line.Read(buffer, max); }
    long Write(const void* data, std::size_t size, int timeoutMs) override {
        return m_line.Write(data, size, timeoutMs);
    }
    bool WaitForInput(int timeoutMs) override { return m_line.WaitForInput(timeoutMs); }
    const ScriptedLine& Line() const { return m_line; }

private:
    ScriptedLine& m_line;
};

} // namespace

class ScriptedPortsAccess {
public:
    static void SetOpen(ScriptedLine& line, bool open) {
        line.m_open = open;
        if (open) ++line.m_openCount;
    }
};

// Clearing m_open lets the test see the port released, and lets a later Open succeed instead of
// reporting Busy.
Held::~Held() { ScriptedPortsAccess::SetOpen(m_line, false); }

void ScriptedPorts::Add(const std::string& name, ScriptedLine& line, const std::string& path) {
    Entry e;
    e.line = &line;
    // The entry is stored under both the name and the path, so either opens the same line.
    e.path = path.empty() ? "/dev/scripted/" + name : path;
    m_entries[name] = e;
    m_entries[e.path] = e;
}

void ScriptedPorts::Refuse(const std::string& name, platform::OpenError error, const std::string& path) {
    Entry e;
    e.error = error;
    // A missing port without a path is a name nothing leads to.
    e.path = path.empty() && error != platform::OpenError::Missing ? "/dev/scripted/" + name : path;
    m_entries[name] = e;
    if (!e.path.empty()) m_entries[e.path] = e;
}

platform::OpenResult ScriptedPorts::Open(const std::string& portName) {
    requested.push_back(portName);
    platform::OpenResult r;
    auto it = m_entries.find(portName);
    if (it == m_entries.end()) {
        r.error = platform::OpenError::Missing;
        return r;
    }
    r.path = it->second.path;
    if (!it->second.line) {
        r.error = it->second.error;
        return r;
    }
    ScriptedLine& line = *it->second.line;
    // A line still held through a living proxy is Busy; the open count rises only on a successful
    // open.
    if (line.IsOpen()) {
        r.error = platform::OpenError::Busy;
        return r;
    }
    ScriptedPortsAccess::SetOpen(line, true);
    r.line = std::make_unique<Held>(line);
    return r;
}

int ScriptedPorts::WaitForAnyInput(const std::vector<platform::SerialLine*>& lines, int timeoutMs) {
    ++anyWaitCalls;
    std::vector<const ScriptedLine*> scripted;
    // Every line here was opened by this port system, so each is a Held.
    for (platform::SerialLine* line : lines) scripted.push_back(&static_cast<Held*>(line)->Line());
    return WaitForEvent(scripted, timeoutMs);
}
