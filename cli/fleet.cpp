// Several devices at once: discovery of the ports, the checks that come
// before any device is touched, one worker per port, the summary.
#include "cli/fleet.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "cli/json.h"
#include "cli/terminal_ui.h"
#include "core/device/firmware_file.h"
#include "core/device/zel_com.h"
#include "core/maintenance/firmware.h"
#include "core/maintenance/serial_number.h"
#include "core/platform/clock.h"
#include "core/platform/codepage.h"
#include "core/platform/com_names.h"
#include "core/platform/input_file.h"
#include "core/platform/serial_line.h"
#include "core/platform/terminal.h"
#include "core/settings/device_values.h"
#include "core/settings/settings_backup.h"
#include "core/settings/settings_file_ops.h"
#include "core/settings/table_diff.h"

namespace {

// The largest values file read (a spreadsheet of a few hundred devices is
// some 100 KiB).
constexpr std::uint64_t kMaxValuesBytes = 4u << 20;
// The largest firmware file read; it is read whole before any device is touched, and again just
// before and after the workers.
constexpr std::uint64_t kMaxFirmwareBytes = 64u << 20;
// The wait for the answer to "?" (timeout units, as the version request).
constexpr int kIdentityUnits = 20;

// How the fleet treats a command: the five named kinds need their own steps before or after the
// workers, and any other command is Plain and just runs on each device.
enum class Kind { Plain, Write, Diff, Read, Restore, Firmware };

// The full command name is matched, including its "settings " word; an unknown name is Plain.
Kind KindOf(const std::string& name) {
    if (name == "settings write") return Kind::Write;
    if (name == "settings diff") return Kind::Diff;
    if (name == "settings read") return Kind::Read;
    if (name == "settings restore") return Kind::Restore;
    if (name == "firmware") return Kind::Firmware;
    return Kind::Plain;
}

// Port names, serial numbers and paths go through TerminalUi::VisibleControls before they reach
// the terminal.
std::string Shown(const std::string& word) { return TerminalUi::VisibleControls(word, false); }

// Writes whole lines, one writer at a time, so that the devices' lines never
// mix within a line.
class LinePrinter {
public:
    // Each line of utf8 is printed with prefix in front, all under the lock; e.g. "a\nb\n" prints
    // prefix+"a", prefix+"b" and then prefix alone, because a trailing newline leaves an empty
    // last line.
    void Lines(std::FILE* to, const std::string& prefix, const std::string& utf8) {
        std::lock_guard<std::mutex> lock(m_lock);
        std::size_t start = 0;
        // The <= comparison makes an empty text still print one line holding the prefix.
        while (start <= utf8.size()) {
            std::size_t end = utf8.find('\n', start);
            if (end == std::string::npos) end = utf8.size();
            std::fprintf(to, "%s%s\n", prefix.c_str(), utf8.substr(start, end - start).c_str());
            start = end + 1;
        }
        // Flushed before the lock is released, so each call's lines are out before the next writer
        // starts.
        std::fflush(to);
    }

private:
    std::mutex m_lock;
};

// What came of one device.
struct DeviceReport {
    std::string port;
    std::string serial;      // CP932, as the device gives it
    bool identified = false; // it answered and gave its serial number
    std::string kind;        // firmware: its answer to "?" before "Version" (CP932)
    bool ran = false;        // the command ran on it
    // Starts as failed: a worker that never sets it leaves the device counted as failed.
    int status = kExitFailed;
    // -1 means no count: null in JSON and left out of the summary line.
    int count = -1;                    // settings write/diff: the items changed or differing
    std::vector<std::string> results;  // its result lines (UTF-8)
    std::vector<std::string> messages; // its messages (UTF-8)
    std::string document;              // --json: the command's own document

    // "?" for a device that never gave its serial number, "-" for one whose serial is empty,
    // otherwise the serial converted to UTF-8 with controls made visible.
    std::string ShownSerial() const {
        return !identified ? "?" : serial.empty() ? "-" : Shown(platform::Cp932ToUtf8(serial));
    }
};

// One port and everything its worker owns: the device link, the terminal
// services (so that a question, a stop hook or a progress text of one
// device never reaches another), and what came of it.
struct Device {
    std::string key; // the port's device as a path, to see two names of one port
    std::unique_ptr<CZelCom> com;
    std::unique_ptr<TerminalUi> ui;
    DeviceReport report;
    Table next;       // settings write/diff: the values for this device
    std::string file; // settings read: this device's file

    // Every line of this device on stdout or stderr begins with this prefix: the port, then the
    // serial word from ShownSerial, then ": ".
    std::string Prefix() const { return Shown(report.port) + " " + report.ShownSerial() + ": "; }
};

// A name of the port that does not depend on how it was named: "COM3" and
// the device it leads to are one port.
std::string PortKey(const std::string& name) {
    // A COM name that resolves is replaced by its device path; any other name stays as given.
    std::string path = name;
    if (const int number = platform::ComNumber(name)) {
        const std::string resolved = platform::ResolveComName(number);
        if (!resolved.empty()) path = resolved;
    }
    std::error_code error;
    // weakly_canonical resolves links and "." or ".." in the part that exists, so two spellings of
    // one device file match; on error the path itself is the key.
    const auto canonical = std::filesystem::weakly_canonical(std::filesystem::u8path(path), error);
    return error ? path : canonical.u8string();
}

// Runs `work` on every device at once and waits for all of them.
template <class Work>
void EveryDeviceAtOnce(std::vector<Device>& devices, Work work) {
    // Reserved first; each worker holds references to its own Device and to work, and both outlive
    // the joins below, so devices must not be resized while workers run.
    std::vector<std::thread> workers;
    workers.reserve(devices.size());
    for (Device& device : devices) workers.emplace_back([&device, &work] { work(device); });
    for (auto& worker : workers) worker.join();
}

// A problem of the values file, naming its row and column as a spreadsheet
// shows them.
std::string ProblemText(const settings::ValuesProblem& problem, const settings::DeviceValuesTable& table) {
    using Problem = settings::ValuesProblem::Kind;
    // Row and column 0 mean unknown and are left out; the header cell's name is added only when
    // the 1-based column lies within the first row.
    std::string where;
    if (problem.row > 0) where = "row " + std::to_string(problem.row);
    if (problem.column > 0) {
        where += ", column " + settings::ColumnLetters(problem.column);
        if (problem.column <= static_cast<int>(table.header.size()))
            where += " (" + Shown(table.header[problem.column - 1]) + ")";
    }
    std::string what;
    switch (problem.kind) {
    case Problem::NotText: what = "neither UTF-8 nor CP932 text (" + problem.detail + ")"; break;
    case Problem::BadCsv: what = "not CSV: " + problem.detail; break;
    case Problem::NoKeyColumn: what = "no column 'serial' or 'port' in the first row"; break;
    case Problem::TwoKeyColumns: what = "a second key column (one of 'serial' and 'port')"; break;
    case Problem::UnknownColumn: what = "not the section/key of a setting"; break;
    case Problem::DuplicateColumn: what = "the same setting as a column before"; break;
    case Problem::FieldCount: what = problem.detail; break;
    case Problem::EmptyKey: what = "empty"; break;
    case Problem::DuplicateKey: what = "the same as in a row before"; break;
    case Problem::NotStorable: what = "has characters the device cannot store (CP932)"; break;
    // The detail holds either a byte count, for a value too long for one bulk send, or what the
    // value holds that cannot be sent; the word "bytes" tells them apart.
    case Problem::NotSendable:
        what = problem.detail.find("bytes") != std::string::npos
                   ? "too long: " + problem.detail + " (CP932), at most " + std::to_string(CZelCom::kMaxBulkValue)
                   : "holds " + problem.detail;
        break;
    }
    // With no row or column known, the text is the problem alone.
    return where.empty() ? what : where + ": " + what;
}

// Runs one command on many ports in a fixed order: file checks, the port list, parallel
// identification, per-device values or files, one question, the command run in parallel, then the
// summary. Before and after the workers m_ui speaks; during them each Device has its own link and
// terminal.
class Fleet {
public:
    Fleet(std::string name, int (*run)(CliContext&), std::vector<std::string> args, const FleetOptions& options)
        : m_name(std::move(name)),
          m_kind(KindOf(m_name)),
          m_run(run),
          m_args(std::move(args)),
          m_options(options),
          m_ui(options.yes, options.verbose),
          m_ctx{m_finder, m_ui, {}} {
        // The run's own messages are kept for the JSON error document and also written,
        // unprefixed, to stderr.
        m_ui.SendLinesTo([this](const std::string& utf8) {
            m_messages.push_back(utf8);
            m_printer.Lines(stderr, "", utf8);
        });
        // m_finder serves only the --all discovery; each worker gets its own CZelCom in Connect.
        m_finder.SetPortOpener(platform::SystemPorts());
        static_cast<CCom&>(m_finder).SetClock(platform::SystemClock());
        m_finder.SetUserInterface(m_ui);
    }

    int Run();

private:
    int RunSteps();
    std::string SummaryDocument(int status) const;
    bool CheckBeforeDevices();
    bool ReadValuesFile();
    bool FindPorts();
    void Connect(Device& device, bool yes);
    void Identify(Device& device);
    bool MatchValues();
    bool OneKindOfDevice();
    bool NameReadFiles();
    bool AskOnce();
    void Work(Device& device);
    int WriteOne(CliContext& ctx, Device& device);
    int DiffOne(CliContext& ctx, Device& device);
    bool ReadFirmware(std::string& bytes);
    std::string ResultWord(const DeviceReport& report) const;
    void PrintSummary();
    int ExitStatus() const;

    std::string m_name;
    Kind m_kind;
    // The command's own function, run on each device in the default path of Work.
    int (*m_run)(CliContext&);
    std::vector<std::string> m_args;
    FleetOptions m_options;
    TerminalUi m_ui;  // the run's own voice, before and after the workers
    CZelCom m_finder; // finds the ports (--all); opens none for the workers
    CliContext m_ctx;
    LinePrinter m_printer;
    std::vector<Device> m_devices;
    // settings write/diff: the values loaded from the command's file, the same for every device
    // until --values rows are laid over them.
    Table m_common;
    // --values: the CSV rows, keyed by serial number or by port.
    settings::DeviceValuesTable m_values;
    std::string m_firmware; // the firmware file's bytes as checked
    // Set when the firmware file differs after the workers; it makes the exit status failed.
    bool m_firmwareChanged = false;
    std::vector<std::string> m_messages; // the run's own messages (UTF-8)
    bool m_summarised = false;           // the workers ran: a summary, not an error
};

// Everything that can be refused before any device is touched: --values with the wrong command,
// the settings and values files, or the firmware file's check and bytes. Returns false after
// telling why.
bool Fleet::CheckBeforeDevices() {
    if (!m_options.valuesPath.empty() && m_kind != Kind::Write && m_kind != Kind::Diff) {
        m_ui.Note("ovractl: --values goes with settings write and settings diff only");
        return false;
    }
    switch (m_kind) {
    case Kind::Write:
    case Kind::Diff:
        if (!RequireReadableFile(m_ctx, m_args[0])) return false;
        if (!settings::LoadNamedValues(m_args[0], m_common, m_ui)) return false;
        // Without --values every device simply takes m_common.
        return m_options.valuesPath.empty() || ReadValuesFile();
    case Kind::Firmware: {
        if (!RequireReadableFile(m_ctx, m_args[0])) return false;
        const FirmwareFileCheck check = CheckFirmwareFile(m_args[0]);
        if (!check.ok) {
            m_ui.Message(check.message);
            return false;
        }
        // The bytes are kept so that the file can be compared again before and after the devices
        // are written.
        return ReadFirmware(m_firmware);
    }
    default: return true;
    }
}

bool Fleet::ReadFirmware(std::string& bytes) {
    platform::InputFile file;
    // Opened with the size limit and read whole; on either failure the note gives file.Reason() in
    // English.
    if (file.Open(m_args[0], kMaxFirmwareBytes) && file.ReadAll(bytes)) return true;
    m_ui.Note("ovractl: " + Shown(m_args[0]) + ": " + platform::EnglishReason(file.Reason()));
    return false;
}

// Reads the CSV of per-device values within kMaxValuesBytes and notes each problem with its row
// and column; any problem refuses the run.
bool Fleet::ReadValuesFile() {
    const std::string& path = m_options.valuesPath;
    if (!RequireReadableFile(m_ctx, path)) return false;
    platform::InputFile file;
    std::string bytes;
    if (!file.Open(path, kMaxValuesBytes) || !file.ReadAll(bytes)) {
        m_ui.Note("ovractl: " + Shown(path) + ": " + platform::EnglishReason(file.Reason()));
        return false;
    }
    m_values = settings::ReadDeviceValues(bytes);
    for (const auto& problem : m_values.problems)
        m_ui.Note("ovractl: " + Shown(path) + ": " + ProblemText(problem, m_values));
    // Every problem has been shown, not just the first, before the run is refused.
    return m_values.problems.empty();
}

// --all replaces the --port names with what discovery finds; finding none is refused, without a
// message if Ctrl-C stopped the search.
bool Fleet::FindPorts() {
    std::vector<std::string> names = m_options.ports;
    if (m_options.all) {
        names = m_finder.FindAll();
        if (names.empty()) {
            if (!platform::InterruptRequested()) m_ui.Message(J("Ovraに接続できません。"));
            return false;
        }
    }
    // Two workers on one port would mix their lines on the wire.
    std::set<std::string> keys;
    for (const auto& name : names) {
        Device device;
        device.report.port = name;
        device.key = PortKey(name);
        // E.g. "COM3" and the device file it resolves to give one key, and the run is refused
        // before any port opens.
        if (!keys.insert(device.key).second) {
            m_ui.Note("ovractl: " + Shown(name) + " is a port named before (" + Shown(device.key) + ")");
            return false;
        }
        // Moved in only after the check, so m_devices holds each key once, in the order named.
        m_devices.push_back(std::move(device));
    }
    return true;
}

// Called twice per device: before identification with yes false, and before the workers with the
// answer to the one question. The link is made once and kept, while the terminal is made anew each
// time so the second call's yes applies.
void Fleet::Connect(Device& device, bool yes) {
    device.ui = std::make_unique<TerminalUi>(yes, m_options.verbose);
    device.ui->AllowReplace(m_options.force);
    // Each message of this device is kept in its report and printed to stderr with the device's
    // prefix.
    device.ui->SendLinesTo([this, &device](const std::string& utf8) {
        device.report.messages.push_back(utf8);
        m_printer.Lines(stderr, device.Prefix(), utf8);
    });
    if (!device.com) {
        device.com = std::make_unique<CZelCom>();
        device.com->SetPortOpener(platform::SystemPorts());
        static_cast<CCom&>(*device.com).SetClock(platform::SystemClock());
        device.com->SetOnlyPort(device.report.port);
        // --no-verify turns write verification off for every device alike.
        device.com->m_bVerifyWrites = !m_options.noVerify;
    }
    // Rebinds the link to the terminal just made; the previous one was destroyed by make_unique
    // above.
    device.com->SetUserInterface(*device.ui);
}

// Opens the port and reads the serial number; identified stays false on any failure, so Work skips
// the device and it is reported as "not found".
void Fleet::Identify(Device& device) {
    if (!device.com->Connect()) return; // told
    const auto serial = ReadSerialNumber(*device.com);
    if (!serial) {
        device.ui->Note("ovractl: the device did not give its serial number");
        return;
    }
    device.report.serial = *serial;
    device.report.identified = true;
    if (m_kind == Kind::Firmware) {
        // What kind of device it is: the identification line up to its version.
        const std::string identity = device.com->Transact("?", kIdentityUnits);
        // Everything before "Version" is the kind; without "Version", npos keeps the whole answer.
        device.report.kind = identity.substr(0, identity.find("Version"));
    }
}

// Devices not identified do not count; e.g. two of one kind and one of another make two kinds and
// refuse the run.
bool Fleet::OneKindOfDevice() {
    // One file for all: a bench of devices of more than one kind would give
    // some of them firmware that is not theirs.
    std::set<std::string> kinds;
    for (const Device& device : m_devices)
        if (device.report.identified) kinds.insert(device.report.kind);
    if (kinds.size() <= 1) return true;
    m_ui.Note("ovractl: the devices are not all of one kind; one firmware file cannot be meant for all of them:");
    for (const Device& device : m_devices)
        if (device.report.identified)
            m_ui.Note("  " + device.Prefix() + Shown(platform::Cp932ToUtf8(device.report.kind)));
    m_ui.Note("ovractl: nothing was sent; name the devices of one kind with --port");
    return false;
}

// Gives each identified device m_common with its own row laid over it, matched by serial bytes or
// by port key, with the first matching row winning. A device without a row or a row without a
// device refuses the whole run, so nothing is written anywhere.
bool Fleet::MatchValues() {
    bool ok = true;
    std::vector<bool> used(m_values.rows.size(), false);
    const std::string column = m_values.bySerial ? "serial" : "port";
    for (Device& device : m_devices) {
        if (!device.report.identified) {
            m_ui.Note("ovractl: " + device.Prefix() + "not identified, so its row cannot be found; nothing written");
            ok = false;
            continue;
        }
        const settings::DeviceValuesRow* row = nullptr;
        for (std::size_t r = 0; r < m_values.rows.size(); ++r) {
            const auto& candidate = m_values.rows[r];
            // The port in a row is resolved like the --port names, so a COM name in the CSV
            // matches the same device named by its path.
            const bool same = m_values.bySerial ? candidate.key == device.report.serial
                                                : PortKey(platform::Cp932ToUtf8(candidate.key)) == device.key;
            if (!same) continue;
            row = &candidate;
            used[r] = true;
            break;
        }
        device.next = m_common;
        if (!row) {
            m_ui.Note("ovractl: " + Shown(m_options.valuesPath) + ": no row has the " + column + " of " +
                      device.Prefix() + "nothing written");
            ok = false;
            continue;
        }
        // Only the columns the row fills replace common values; the others stay as the settings
        // file gave them.
        for (const auto& [slot, value] : row->values) device.next[slot] = value;
    }
    // A row that no device used is refused too, so a device missing from the bench is noticed
    // before anything is written.
    for (std::size_t r = 0; r < m_values.rows.size(); ++r) {
        if (used[r]) continue;
        m_ui.Note("ovractl: " + Shown(m_options.valuesPath) + ": row " + std::to_string(m_values.rows[r].row) +
                  ": no device has the " + column + " " + Shown(platform::Cp932ToUtf8(m_values.rows[r].key)) +
                  "; nothing written");
        ok = false;
    }
    return ok;
}

// Unidentified devices get no file and Work skips them; the set refuses two devices whose names
// would give one file.
bool Fleet::NameReadFiles() {
    // FILE.txt becomes FILE_SERIAL.txt: one file per device.
    const std::filesystem::path given = std::filesystem::u8path(m_args[0]);
    std::set<std::string> names;
    for (Device& device : m_devices) {
        if (!device.report.identified) continue;
        std::filesystem::path file = given;
        file.replace_filename(given.stem().u8string() + "_" + settings::BackupSerialName(device.report.serial) +
                              given.extension().u8string());
        device.file = file.u8string();
        if (!names.insert(device.file).second) {
            m_ui.Note("ovractl: two devices have the serial number " + device.report.ShownSerial() +
                      "; name one of them with --port");
            return false;
        }
    }
    return true;
}

// Only restore and firmware ask, once for all devices, listing the identified ones; with --yes, or
// for any other command, the run goes on without asking.
bool Fleet::AskOnce() {
    if (m_options.yes || (m_kind != Kind::Restore && m_kind != Kind::Firmware)) return true;
    std::string list;
    for (const Device& device : m_devices)
        if (device.report.identified) list += "\n  " + device.report.port + " " + device.report.ShownSerial();
    m_ui.Note("ovractl: " + m_name + " on these devices:" + list);
    // Firmware asks yes/no with the update's own question; restore asks OK/cancel, naming the file
    // or each device's newest backup.
    const bool yes = m_kind == Kind::Firmware
                         ? m_ui.AskYesNo(FirmwareUpdateQuestion())
                         : m_ui.AskOkCancel(m_args.empty() ? "Restore each device's newest backup?"
                                                           : "Restore " + m_args[0] + " on each device?");
    if (!yes) m_ui.Note("ovractl: cancelled; no device was written");
    return yes;
}

// Runs the command on one device in its own thread with its own context; result lines go to the
// report and, unless --json is set, to stdout with the prefix.
void Fleet::Work(Device& device) {
    // The context holds its own copy of the arguments, since settings read replaces them for each
    // device.
    CliContext ctx{*device.com, *device.ui, m_args};
    ctx.resultLine = [this, &device](const std::string& line) {
        device.report.results.push_back(line);
        if (!m_options.json) m_printer.Lines(stdout, device.Prefix(), line);
    };
    device.report.ran = true;
    // With --json, diff and commands that have a JSON form fill the device's document instead of
    // printing lines; diff compares against this device's values.
    if (m_options.json && (m_kind == Kind::Diff || HasJsonForm(m_name))) {
        device.report.status = m_kind == Kind::Diff
                                   ? JsonDiff(ctx, device.next, device.report.document, device.report.count)
                                   : RunForJson(m_name, m_run, ctx, device.report.messages, device.report.document);
        return;
    }
    switch (m_kind) {
    case Kind::Write: device.report.status = WriteOne(ctx, device); break;
    case Kind::Diff: device.report.status = DiffOne(ctx, device); break;
    case Kind::Read:
        // settings read writes to the file NameReadFiles named for this device.
        ctx.args = {device.file};
        device.report.status = m_run(ctx);
        break;
    default: device.report.status = m_run(ctx); break;
    }
}

// Writes the device's own values, the common ones plus its row, not the file named in the
// arguments.
int Fleet::WriteOne(CliContext& ctx, Device& device) {
    if (!Discover(ctx)) return kExitFailed;
    // The count for the summary comes from the write's own read of the table.
    return settings::WriteValuesToDevice(ctx.com, ctx.ui, device.next, &device.report.count) ? kExitDone : kExitFailed;
}

// A table that cannot be read gives kExitUsage, diff's trouble status, so the summary and the exit
// status do not take it for a difference.
int Fleet::DiffOne(CliContext& ctx, Device& device) {
    if (!ReadDeviceTable(ctx)) return kExitUsage;
    const auto changes = settings::ChangedItems(ctx.com.m_values, device.next);
    for (const auto& change : changes) PrintResult(ctx, settings::ChangeLine(change));
    device.report.count = static_cast<int>(changes.size());
    return changes.empty() ? kExitDone : kExitFailed;
}

// The checks go in order: not identified, then not run, then the kind's own words; e.g. a diff
// with status 1 is "differs", while one with status 2 falls through to "failed".
std::string Fleet::ResultWord(const DeviceReport& report) const {
    if (!report.identified) return "not found";
    if (!report.ran) return "stopped"; // Ctrl-C before its turn
    if (m_kind == Kind::Diff && report.status != kExitUsage) return report.status == kExitDone ? "same" : "differs";
    if (report.status == kExitDone) return m_kind == Kind::Write ? "written" : "done";
    // A failure while Ctrl-C is requested is shown as stopped.
    return platform::InterruptRequested() ? "stopped" : "failed";
}

// One JSON object for the run: per device its port, serial (null if unidentified), result word,
// count (null if none), its own document or null and its messages, then the exit status.
std::string Fleet::SummaryDocument(int status) const {
    std::vector<std::string> devices;
    for (const Device& device : m_devices) {
        const DeviceReport& r = device.report;
        std::vector<std::string> messages;
        for (const auto& m : r.messages) messages.push_back(JsonString(m));
        devices.push_back("{\"port\":" + JsonString(r.port) +
                          ",\"serial\":" + (r.identified ? JsonCp932(r.serial) : std::string("null")) +
                          ",\"result\":" + JsonString(ResultWord(r)) +
                          ",\"count\":" + (r.count >= 0 ? std::to_string(r.count) : std::string("null")) +
                          ",\"output\":" + (r.document.empty() ? std::string("null") : r.document) +
                          ",\"messages\":" + JsonArray(messages) + "}");
    }
    return "{\"command\":" + JsonString(m_name) + ",\"devices\":" + JsonArray(devices) +
           ",\"exit\":" + std::to_string(status) + "}";
}

void Fleet::PrintSummary() {
    // With --json the summary is the document that Run prints instead.
    if (m_options.json) return;
    for (const Device& device : m_devices) {
        const DeviceReport& r = device.report;
        std::string line = Shown(r.port) + "\t" + r.ShownSerial() + "\t" + ResultWord(r);
        if (r.count >= 0) line += "\t" + std::to_string(r.count);
        m_printer.Lines(stdout, "", line);
    }
}

// Any device not identified or not run makes the run fail; for diff, status 1 is a difference, and
// anything else other than done is trouble.
int Fleet::ExitStatus() const {
    bool failed = false, differs = false;
    for (const Device& device : m_devices) {
        const DeviceReport& r = device.report;
        if (!r.identified || !r.ran)
            failed = true;
        else if (m_kind == Kind::Diff && r.status == kExitFailed)
            differs = true;
        else if (r.status != kExitDone)
            failed = true;
    }
    // settings diff answers like diff: trouble outweighs a difference.
    if (m_kind == Kind::Diff) return failed ? kExitUsage : differs ? kExitFailed : kExitDone;
    // Firmware that changed during the workers fails the run even when every device reported done.
    return failed || m_firmwareChanged ? kExitFailed : kExitDone;
}

// With --json exactly one document goes to stdout: the summary once the workers ran, otherwise the
// error document with the run's own messages.
int Fleet::Run() {
    const int status = RunSteps();
    if (m_options.json) {
        const std::string document = m_summarised ? SummaryDocument(status) : JsonError(status, m_messages);
        m_printer.Lines(stdout, "", document);
    }
    return status;
}

int Fleet::RunSteps() {
    // A refused file or port list is a usage error, and no port has been opened yet.
    if (!CheckBeforeDevices() || !FindPorts()) return kExitUsage;

    // The first connection gives no answers, so no question counts as answered while devices are
    // identified.
    for (Device& device : m_devices) Connect(device, false);
    EveryDeviceAtOnce(m_devices, [this](Device& device) { Identify(device); });
    // Ctrl-C during identification ends the run before any device is written.
    if (platform::InterruptRequested()) return kExitFailed;
    // Write and diff need values for each device even without --values; each device then takes
    // m_common.
    if (!m_options.valuesPath.empty() || m_kind == Kind::Write || m_kind == Kind::Diff) {
        if (m_options.valuesPath.empty()) {
            for (Device& device : m_devices) device.next = m_common;
        } else if (!MatchValues()) {
            return kExitUsage;
        }
    }
    if (m_kind == Kind::Read && !NameReadFiles()) return kExitUsage;
    if (m_kind == Kind::Firmware && !OneKindOfDevice()) return kExitUsage;
    if (!AskOnce()) return kExitFailed;
    // One file for all: a file changed since it was checked would give the
    // devices different firmware.
    if (m_kind == Kind::Firmware) {
        std::string now;
        if (!ReadFirmware(now) || now != m_firmware) {
            m_ui.Note("ovractl: " + Shown(m_args[0]) + " changed since it was checked; no device was written");
            return kExitUsage;
        }
    }

    // Questions were asked once above: the workers take the answer.
    const bool answered = m_options.yes || m_kind == Kind::Restore || m_kind == Kind::Firmware;
    // New terminals carry that answer, while the links opened for identification are kept.
    for (Device& device : m_devices) Connect(device, answered);
    EveryDeviceAtOnce(m_devices, [this](Device& device) {
        // Unidentified devices are skipped, and Ctrl-C stops any worker that has not started its
        // command; those reports stay not run.
        if (device.report.identified && !platform::InterruptRequested()) Work(device);
    });
    // Destroying each link closes its port before the summary is printed.
    for (Device& device : m_devices) device.com.reset(); // every port closed before the summary

    if (m_kind == Kind::Firmware) {
        std::string after;
        // The file is read a third time: a change during the workers is noted and fails the exit
        // status.
        m_firmwareChanged = !ReadFirmware(after) || after != m_firmware;
        if (m_firmwareChanged)
            m_ui.Note("ovractl: " + Shown(m_args[0]) +
                      " changed during the update: the devices may not all hold the same firmware");
    }
    // From here on, a JSON run prints the summary rather than an error.
    m_summarised = true;
    PrintSummary();
    return ExitStatus();
}
} // namespace

// The commands that may run on several devices at once; whole names are compared, including the
// "settings " word.
bool TakesSeveralDevices(const std::string& name) {
    static const char* const kNames[] = {"version",        "settings dump",    "settings read", "settings diff",
                                         "settings write", "settings restore", "clock set",     "clock get",
                                         "serial get",     "firmware"};
    for (const char* n : kNames)
        if (name == n) return true;
    return false;
}

// Runs the whole fleet for one command and returns its exit status; with --json it also prints the
// run's one document.
int RunOnDevices(const std::string& name, int (*run)(CliContext&), const std::vector<std::string>& args,
                 const FleetOptions& options) {
    return Fleet(name, run, args, options).Run();
}
