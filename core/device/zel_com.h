#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/device/com.h"
#include "core/device/item_index.h"

class LineCollector;

// The firmware progress window as the transfer sees it (status text, bar,
// repaint). The desktop program's CDialogFirmup and ovractl implement it.
class IFirmupView {
public:
    virtual ~IFirmupView() = default;
    virtual void SetStatus(const std::string& text) = 0; // CP932; repaints at once
    virtual void SetProgress(int percent) = 0;           // 0..100
    // Lines sent of the file's lines, told with each status update; a view
    // that shows the counts only in the status text ignores it.
    virtual void SetLineCounts(int /*sent*/, int /*total*/) {}
};

// What a device control command came to. The command has told the user
// already (Declined: the user said no to its question); only the format's
// overlong answer (BadReply) and a stop the user asked for (Stopped) go untold.
enum class CommandOutcome { Done, Declined, NotConnected, NoReply, BadReply, Stopped };

// The device protocol object: command transaction, discovery, settings
// transfer, device control commands, firmware version and transfer.
class CZelCom : public CCom {
public:
    static constexpr std::size_t kMaxBulkValue = 294; // "[nn]=" + value + CR fits one write

    CZelCom();
    ~CZelCom() override;

    // Discovery and the transaction. A timeout unit is 100 polls that find
    // nothing, each after a 1 ms wait.
    // Connect probes COM1..COM99 (or only the port set by SetOnlyPort) and
    // keeps the lowest-numbered one whose answer to "?" holds "ZEL";
    // otherwise it tells the user "Ovraに接続できません。" (and names the
    // ports refused, with why: no permission, in use, not a terminal) and
    // gives false with no port open (told nothing when the user stopped it).
    // Every port that opens is asked at once, each with its own 5 units, so
    // discovery takes one probe's time however many ports stay silent; the
    // ports above the device are asked too.
    bool Connect();
    // One port alone, the previous port closed first.
    bool Probe(int portNumber);
    // Every port whose answer to "?" holds "ZEL", in port order: COM1..COM99,
    // or only the port set by SetOnlyPort. Several devices on one bench each
    // answer on their own port. Leaves no port open and tells the user nothing.
    std::vector<std::string> FindAll();
    // Purges, sends command + CR (nothing when empty) and returns the next
    // reply line without CR LF; empty on timeout, an overlong line, an empty
    // line, a closed port or a command too long for one write.
    std::string Transact(const std::string& command, int timeoutUnits);
    bool WaitForLine(const std::string& text, int timeoutUnits, bool echo);
    bool ExpectReply(const std::string& context, const std::string& expected, int timeoutUnits);
    void PumpMessages();

    // Settings transfer. None of these shows a message box; callers tell the user.
    // ReadAllSettings: on true m_values holds the device's 64 values and
    // m_bValuesRead becomes true; on false the values before the failing
    // line are already new.
    bool ReadAllSettings();
    // Sends m_values as they stand. When a value cannot go on the line
    // (CheckBulkValue), nothing at all is sent and the result is false: the
    // caller checks each value with CheckBulkValue first to name the item to
    // the user.
    bool WriteAllSettings();
    // The value of slot `index`; none when the device gave no proper answer.
    std::optional<std::string> ReadItem(int index);
    bool WriteItem(int index, const std::string& value);
    bool FinalizeWrite();
    // What may go on the line as a value of the bulk write: a CR, LF or zero
    // byte would end the item line early (LineEnd, told first), and a value
    // longer than kMaxBulkValue does not fit one write with its tag (TooLong).
    enum class BulkValueFault { None, LineEnd, TooLong };
    static BulkValueFault CheckBulkValue(const std::string& value);
    // The first item (index) whose value CheckBulkValue refuses; -1 if none.
    int FindUnsendableValue() const;

    // Device control commands: each asks, reports and closes the port after a
    // failed reply itself.
    CommandOutcome EraseSettings();
    // quiet: no question, a longer wait, and a missing answer shown as a box
    // (interactive: as a progress text only, see FormatNoReplyText). Every
    // line gets its own allowance, but the whole exchange at most two
    // minutes: a device that talks on without "OK" counts as no reply.
    CommandOutcome FormatFaxData(bool quiet);
    static std::string FormatNoReplyText();
    // Done is told only as a progress text.
    CommandOutcome SetClock();
    using CCom::SetClock; // SetClock(platform::Clock&) stays reachable
    // The device's clock line as it came; none after a failure (told).
    std::optional<std::string> ReadClockText();
    // ReadClockText, its answer shown in a box.
    void ReadClock();

    // Firmware.
    // The version from "Version" on; none after a failure (told in a box).
    std::optional<std::string> ReadVersion();
    // ReadVersion, its answer shown in a box.
    void QueryVersion();
    bool UpdateFirmware(const std::string& path);

    // Restrict discovery to one port (a COM name or a device path), as
    // ovractl --port does. Empty: probe COM1..COM99.
    void SetOnlyPort(const std::string& name) { m_onlyPort = name; }

    std::string m_portName;
    IFirmupView* m_firmupDlg = nullptr;
    bool m_cancel = false;
    Table m_values;
    // True once a bulk read has succeeded in this run, so every slot of
    // m_values (also those no settings item names) holds what the device had.
    // A bulk write before that would blank the slots never read. Discovery
    // clears it when the device may have changed (another port, or the device
    // went away since), so one device's own slots never go to another.
    bool m_bValuesRead = false;
    // Whether what is written is checked: the table a bulk write sends back
    // is read until two reads agree, and after every bulk write, serial
    // number write and clock set the device is asked what it now holds
    // (ovractl --no-verify turns it off). The operations that write read it.
    bool m_bVerifyWrites = true;

private:
    bool ProbeName(const std::string& name);
    // COM1..COM99 at once; the device's port ends up open in this object.
    bool ProbeAllPorts();
    // Remembers `name` for the not-found message when `port` was refused it
    // (no permission, in use, not a terminal).
    void NoteRefusal(const CCom& port, const std::string& name);
    // The lines naming the refused ports under the "cannot connect" message.
    std::string RefusedPortsText() const;
    // The reply wait of a transaction on `port`.
    static LineCollector ReplyWait(CCom& port, int timeoutUnits);
    bool ReadReplyLine(std::string& line, int timeoutUnits);
    // False, after telling the user the device is not connected, when no port is open.
    bool CheckConnected();

    // The three steps of UpdateFirmware: switch the device to download mode,
    // send the file's lines, wait until the device has written its flash.
    // Each tells the user why it failed.
    bool StartDownload();
    bool SendFirmwareLines(const std::string& path);
    bool AwaitFlashWrite();
    void FirmupStatus(const std::string& text);
    bool AbortFirmware(const std::string& message);

    std::string m_onlyPort;
    std::string m_lastFoundPort; // where the device answered last time
    // Ports refused in this discovery (no permission, in use, not a terminal).
    std::vector<std::pair<platform::OpenError, std::string>> m_refusedPorts;
};
