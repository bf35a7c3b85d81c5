// Device discovery of CZelCom: "?" to the ports, the device is the one
// whose answer holds "ZEL".
#include <memory>
#include <vector>

#include "core/device/line_collector.h"
#include "core/device/zel_com.h"
#include "core/platform/codepage.h"

namespace {

constexpr int kProbeUnits = 5;
// How long discovery lets a port hold its "?": one timeout unit. The device
// takes two bytes at once; a port that holds its output (another device's
// flow control) would otherwise cost every command the whole write wait.
constexpr int kProbeWriteWaitMs = 100;
constexpr int kFirstPort = 1;
constexpr int kLastPort = 99;

std::string ComName(int number) { return "COM" + std::to_string(number); }

bool IdentifiesAsDevice(const std::string& reply) { return reply.find("ZEL") != std::string::npos; }

std::string SearchingText(const std::string& name) { return platform::Utf8ToCp932(name) + J("にてOvra検索中・・・"); }

std::string FoundText(const std::string& name) { return platform::Utf8ToCp932(name) + J("にてOvraを確認。"); }

} // namespace

bool CZelCom::Connect() {
    m_refusedPorts.clear();
    const bool found = m_onlyPort.empty() ? ProbeAllPorts() : ProbeName(m_onlyPort);
    if (found) {
        if (LineLost() || m_portName != m_lastFoundPort) m_bValuesRead = false;
        ClearLineLost();
        m_lastFoundPort = m_portName;
        return true;
    }
    Close();
    m_portName.clear();

    // Stopped by the user: no device was missing.
    if (!StopRequested()) Ui().ShowStatus(J("Ovraに接続できません。") + RefusedPortsText(), true);
    return false;
}

std::string CZelCom::RefusedPortsText() const {
    using platform::OpenError;
    // One line per reason, naming its ports.
    const std::pair<OpenError, const char*> reasons[] = {
        // The usual cause on Linux: the user is not in the group owning the device.
        {OpenError::PermissionDenied,
         " を開く権限がありません。デバイスを所有するグループ（例: dialout）にユーザーを追加してください。"},
        {OpenError::Busy, " は他のプログラムが使用中です。"},
        {OpenError::NotTerminal, " はシリアルポート（端末）ではないため、開きませんでした。"},
        {OpenError::Missing, " が見つかりません。"},
        {OpenError::OthersEntry, " は他のユーザーのポートの登録のため、使いませんでした。"},
    };
    std::string text;
    for (const auto& [reason, words] : reasons) {
        std::string names;
        for (const auto& [error, name] : m_refusedPorts) {
            if (error != reason) continue;
            if (!names.empty()) names += J("、");
            names += name;
        }
        if (!names.empty()) text += "\r\n" + names + J(words);
    }
    return text;
}

std::vector<std::string> CZelCom::FindAll() {
    // One port after another: every device on the bench is wanted, not the first.
    std::vector<std::string> found;
    const auto probe = [&](const std::string& name) {
        if (ProbeName(name)) found.push_back(m_portName);
    };
    if (!m_onlyPort.empty()) {
        probe(m_onlyPort);
    } else {
        for (int n = kFirstPort; n <= kLastPort; ++n) probe(ComName(n));
    }
    Close();
    m_portName.clear();
    return found;
}

bool CZelCom::Probe(int portNumber) { return ProbeName(ComName(portNumber)); }

bool CZelCom::ProbeName(const std::string& name) {
    Close();
    m_portName = name;
    Ui().ShowStatus(SearchingText(m_portName), false);
    if (!Open(m_portName)) {
        NoteRefusal(*this, m_portName);
        m_portName.clear();
        return false;
    }
    Configure();
    if (!IdentifiesAsDevice(Transact("?", kProbeUnits))) return false;
    Ui().ShowStatus(FoundText(m_portName), false);
    return true;
}

void CZelCom::NoteRefusal(const CCom& port, const std::string& name) {
    const platform::OpenError error = port.LastOpenError();
    // A missing port is worth telling only when someone named it (the
    // user, or the system's or the ports folder's list of COM names): the
    // search over every COM name meets dozens that were never there.
    const bool named = !m_onlyPort.empty() || !port.LastOpenPath().empty();
    if (error != platform::OpenError::PermissionDenied && error != platform::OpenError::Busy &&
        error != platform::OpenError::NotTerminal && error != platform::OpenError::OthersEntry &&
        !(error == platform::OpenError::Missing && named))
        return;
    std::string refused = name;
    if (!port.LastOpenPath().empty() && port.LastOpenPath() != name) refused += " (" + port.LastOpenPath() + ")";
    m_refusedPorts.emplace_back(error, platform::Utf8ToCp932(refused));
}

bool CZelCom::ProbeAllPorts() {
    // The port the previous operation left open is probed again like the others.
    Close();
    m_portName.clear();

    // Every port that opens gets "?" and waits for its answer alongside the
    // others, each with its own 5 units: silent ports cost one probe's time
    // in all, not one each.
    struct Candidate {
        std::string name;
        std::unique_ptr<CCom> port;
    };
    std::vector<Candidate> candidates;
    for (int n = kFirstPort; n <= kLastPort; ++n) {
        const std::string name = ComName(n);
        Ui().ShowStatus(SearchingText(name), false);
        auto port = std::make_unique<CCom>();
        port->SetPortOpener(Opener());
        port->SetClock(Clock());
        port->SetUserInterface(Ui());
        if (!port->Open(name)) {
            NoteRefusal(*port, name);
            continue;
        }
        port->Configure();
        candidates.push_back({name, std::move(port)});
    }
    // All opened first, so that a box about refused timeouts cannot eat into
    // a wait; each wait starts with its "?", sent as Transact sends it.
    // A port that does not take its "?" is not the device: closed at once.
    std::vector<LineCollector> replies;
    replies.reserve(candidates.size());
    std::vector<Candidate> asked;
    for (Candidate& c : candidates) {
        c.port->Purge();
        if (!c.port->WriteString("?\r", kProbeWriteWaitMs)) {
            c.port.reset(); // free for other programs at once
            continue;
        }
        replies.push_back(ReplyWait(*c.port, kProbeUnits));
        replies.back().Take();
        asked.push_back(std::move(c));
    }
    candidates = std::move(asked);

    // The lowest-numbered port that answers with "ZEL" is the device, also
    // when one above it answered first: the ports below it must have failed.
    for (;;) {
        std::vector<LineCollector*> undecided;
        Candidate* device = nullptr;
        for (std::size_t i = 0; i < candidates.size() && !device; ++i) {
            LineCollector& reply = replies[i];
            if (reply.Current() == LineCollector::State::Collecting)
                undecided.push_back(&reply);
            else if (reply.Current() == LineCollector::State::Done && IdentifiesAsDevice(reply.Text()))
                device = &candidates[i];
            else
                candidates[i].port->Close(); // free for other programs at once
        }
        if (undecided.empty()) {
            if (!device) return false;
            AdoptLine(*device->port);
            m_portName = device->name;
            Ui().ShowStatus(FoundText(m_portName), false);
            return true;
        }
        LineCollector::WaitAndTake(undecided);
    }
}
