#pragma once
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The simulated Ovra device: bytes from the PC go in, bytes to the PC come
// out, with the time at which each piece is due. No transport and no clock of
// its own: the caller passes monotonic milliseconds, so tests can run it on a
// virtual time line and the pseudo-terminal server on the real one.
//
// Texts are CP932 bytes, as on the wire. Every method is thread-safe (one
// mutex), so a test may look at the device while a server thread runs it.

constexpr int kSimItemCount = 64;
constexpr int kSimForever = -2; // holdAfterPromptMs: the line is never let go

// A byte of one reply lost or sent twice on the line: the line stays well
// formed, only a value changes. `command` is the command line the reply
// answers ("rdsetup", "T?", "[38]?", "fileread"); `occurrence` picks the
// n-th answer to it (1: the first; 0: every one); `position` counts the
// bytes of that answer from 0, all its lines and line ends included.
struct SimByteFault {
    enum Kind { Drop, Double } kind = Drop;
    std::string command;
    int occurrence = 0;
    long position = 0;
};

// "REPLY:POS" with REPLY "command" or "command#N" (see SimByteFault); none
// when it is not of that form.
std::optional<SimByteFault> SimParseByteFault(SimByteFault::Kind kind, const std::string& text);

// Behaviour and fault switches. Negative numbers mean "off".
struct SimConfig {
    // The answer to "?" (CP932).
    std::string identity = "ZEL Ovra Version 1.3.2 (sim)";

    unsigned replyDelayMs = 0;      // silence before each reply to a command
    unsigned slowAfterProbeMs = 0;  // more silence before each reply but the first "?" (discovery's)
    bool splitReplies = false;      // every line goes out in three pieces (the CR LF split too)
    unsigned splitPauseMs = 20;     // pause between those pieces
    bool silent = false;            // answer nothing at all
    int longLine = -1;              // pad every one-line reply to this many characters
    bool zeroBytes = false;         // a zero byte after the first character of every line
    bool terminalEscapes = false;   // "?" and "T?" answers carry ESC]0;...BEL and other control bytes
    bool idleAfterIdentity = false; // the answer to "?" is followed by the idle line (left queued)
    std::vector<SimByteFault> byteFaults; // bytes dropped or doubled in chosen replies

    // rdsetup
    int dumpBadIndexAt = -1; // line k carries the index k + 1
    bool dumpNoOk = false;   // the closing "OK" line is not sent

    // wrsetup
    int noYesFrom = -1;           // item lines from this index on are answered "NG"
    int dropYesAt = -1;           // the item line with this index gets no answer at all
    bool okRightAfterYes = false; // the closing "OK" comes right behind the last "YES"
    int keepSlot = -1;            // this slot keeps its value through a bulk or single write
                                  // (answered YES / OK all the same)

    // Firmware download
    bool noFlowByte = false;    // no byte after every 100 lines
    bool noComplete = false;    // the flash write never reports "Complete"
    int holdAfterPromptMs = -1; // after "Please send S-Recode." the PC's output is held this
                                // long (flow control; kSimForever: never let go)

    // format
    bool splitOkLine = false; // the "OK" line starts in the piece that ends the line before

    // clock
    long clockOffsetS = 0;       // the device clock runs this many seconds ahead of the PC's at start
    bool ignoreClockSet = false; // "T=" is answered OK but the clock stays as it was

    // testmail
    int mailResult = 0; // the number in "Result:"

    // Fax rescue
    bool noFax = false;   // "fileread" answers "file none", "his" nothing
    bool refuseFileRead = false; // "fileread" answers "NG" instead of the length
    int imageShortBy = 0; // declare the full length, send this many bytes fewer

    // logread
    int logLines = 30;       // ordinary log lines
    int logLongLine = -1;    // one more line of this many bytes (without CR LF) in the middle
    unsigned logGapMs = 0;   // pause between log lines (a log that takes its time)
    bool logOpenEnd = false; // the last line goes out without CR LF, then silence

    long unplugAfter = -1; // the device is gone after this many bytes sent

    unsigned restartMs = 1000; // restart after wrsetup / firmware: time until the banner
    unsigned lineGapMs = 250;  // pause between progress lines (testmail, format, flash)
    bool noIdleLine = false;   // a restart prints progress lines for ever, never the idle line
    bool noFormatAnswer = false; // "format" gets no answer at all and clears nothing

    std::string statePath;  // the table is loaded from and saved to this file when set
    std::string recordPath; // every received line is appended to this file when set
    std::string faxPath;    // the image for "fileread"; default: the bundled fax.tiff
};

// The text that terminalEscapes puts into the "?" and "T?" answers: it
// would retitle a terminal that printed it as it is, then ring its bell.
extern const char kSimTerminalEscapes[];

// The bundled sample fax (a Group 4 TIFF).
std::string SimDefaultFaxPath();

// The table a new device leaves the factory with (CP932 values).
std::vector<std::string> SimFactoryTable();

// The "[NN]" tag of an item line: the index at the start of `line` (-1 when
// there is none), and the tag for an index.
int SimTagIndex(const std::string& line);
std::string SimTag(int index);

// State file: 64 lines "[NN]=value", CP932, with '\\', CR, LF and NUL written
// as \\ \r \n \0. Lines that are missing keep the factory value.
bool SimLoadTable(const std::string& path, std::vector<std::string>& table, std::string* error);
bool SimSaveTable(const std::string& path, const std::vector<std::string>& table, std::string* error);

class SimDevice {
public:
    explicit SimDevice(SimConfig config = {});
    ~SimDevice();
    SimDevice(const SimDevice&) = delete;
    SimDevice& operator=(const SimDevice&) = delete;

    // Bytes from the PC, arrived at `nowMs`.
    void Receive(const std::string& bytes, std::uint64_t nowMs);
    // Everything due by `nowMs`, in order; removed from the queue.
    std::string TakeOutput(std::uint64_t nowMs);
    // When the next piece of output is due; nothing when the queue is empty.
    std::optional<std::uint64_t> NextDue() const;
    // True once the unplug fault has tripped: the transport must hang up.
    bool Unplugged() const;
    // While the device holds the line (it takes no byte from the PC): until
    // when (UINT64_MAX: for ever). Nothing when it takes bytes at `nowMs`.
    std::optional<std::uint64_t> InputHeldUntil(std::uint64_t nowMs) const;

    // Power cycle: drops every mode and queued output, then boots (banner and
    // idle line after the restart delay).
    void PowerCycle(std::uint64_t nowMs);

    // What the device received: one entry per line, without its CR (LF bytes
    // are never part of a line); the download mark as "@".
    std::vector<std::string> Received() const;
    void ClearReceived();

    std::vector<std::string> Table() const;
    void SetTable(const std::vector<std::string>& table);
    bool FaxStored() const;

    SimConfig Config() const;
    void ChangeConfig(const std::function<void(SimConfig&)>& change);

    // The wall clock the device clock is offset from (tests can pin it).
    void SetWallClock(std::function<std::time_t()> now);

    // Problems the device met with its files (state, record, fax), for the log.
    std::string TakeErrors();

private:
    enum class Mode { Command, BulkWrite, Booting, DownloadWait, Download };

    void HandleLine(const std::string& line, std::uint64_t now);
    void HandleCommand(const std::string& line, std::uint64_t now);
    void DispatchCommand(const std::string& line, std::uint64_t now);
    void HandleBulkWriteLine(const std::string& line, std::uint64_t now);
    void HandleDownloadLine(const std::string& line, std::uint64_t now);
    void Record(const std::string& line);

    // Output scheduling. Each reply starts after the previous output.
    std::uint64_t Start(std::uint64_t now, bool withDelay);
    void Emit(std::uint64_t at, const std::string& bytes);
    // The byte faults of the reply to `command`, which is answered now.
    void BeginReply(const std::string& command);
    void ApplyByteFaults(std::string& bytes);
    void Line(std::uint64_t at, const std::string& text);   // text + CR LF
    void Reply(std::uint64_t now, const std::string& text); // one-line reply to a command
    void Boot(std::uint64_t at);                            // banner + idle line
    void Store();
    std::string DeviceClock() const;

    void CmdReadSetup(std::uint64_t now);
    void CmdItem(const std::string& line, std::uint64_t now);
    void CmdSetClock(const std::string& line, std::uint64_t now);
    void CmdFormat(std::uint64_t now);
    void CmdTestMail(std::uint64_t now);
    void CmdUpdate(std::uint64_t now);
    void CmdLogRead(std::uint64_t now);
    void CmdHistory(std::uint64_t now);
    void CmdFileRead(std::uint64_t now);

    struct Chunk {
        std::uint64_t due;
        std::string bytes;
    };

    mutable std::mutex m_mutex;
    std::FILE* m_record = nullptr;
    SimConfig m_config;
    std::vector<std::string> m_table;
    std::vector<std::pair<int, std::string>> m_pending; // single writes until "write"
    std::vector<std::string> m_newTable;                // the bulk write in progress
    int m_nextItem = 0;
    Mode m_mode = Mode::Command;
    std::uint64_t m_bootEnd = 0;   // input is ignored until the idle line is out
    bool m_probeAnswered = false; // the first "?" has had its answer (slowAfterProbeMs)
    std::uint64_t m_chatterAt = 0; // next endless restart line (noIdleLine); 0: none
    long m_chatterCount = 0;
    std::uint64_t m_holdUntil = 0; // the PC's output is held until then
    std::string m_lineBuffer;
    std::deque<Chunk> m_out;
    std::uint64_t m_cursor = 0; // time of the last scheduled output
    long m_sent = 0;
    bool m_unplugged = false;
    std::vector<std::string> m_received;
    long m_downloadLines = 0;
    long m_badRecordLine = 0;
    bool m_faxStored = true;
    long m_clockOffset = 0; // device clock minus wall clock, seconds
    std::function<std::time_t()> m_wallClock;
    std::string m_errors;
    std::map<std::string, int> m_answers;    // how often each command was answered
    std::vector<SimByteFault> m_replyFaults; // those of the reply being made
    long m_replyOffset = 0;                  // bytes of it scheduled so far
};
