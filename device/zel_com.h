#pragma once
#include <string>
#include <vector>

#include "device/com.h"

// The firmware progress window as the transfer sees it (status text, bar,
// repaint). The desktop program's CDialogFirmup and ovractl implement it.
class IFirmupView {
public:
    virtual ~IFirmupView() = default;
    virtual void SetStatus(const std::string& text) = 0;  // CP932; repaints at once
    virtual void SetProgress(int percent) = 0;             // 0..100
};

// The device protocol object: command transaction, discovery, settings
// transfer, device control commands, firmware version and transfer.
class CZelCom : public CCom {
public:
    static constexpr int kItemCount = 64;
    static constexpr std::size_t kMaxBulkValue = 294;   // "[nn]=" + value + CR fits one write

    CZelCom();
    ~CZelCom() override;

    // Discovery and the transaction.
    bool Connect();
    bool Probe(int portNumber);
    std::string Transact(const std::string& command, int timeoutUnits);
    bool WaitForLine(const std::string& text, int timeoutUnits, bool echo);
    bool ExpectReply(const std::string& context, const std::string& expected, int timeoutUnits);
    void PumpMessages();

    // Settings transfer.
    bool ReadAllSettings();
    bool WriteAllSettings();
    std::string ReadItem(int index);
    bool WriteItem(int index, const std::string& value);
    bool FinalizeWrite();
    // The first item (index) whose value cannot be sent by WriteAllSettings
    // (longer than kMaxBulkValue, or holding CR, LF or a zero byte); -1 if none.
    int FindUnsendableValue() const;

    // Device control commands.
    void EraseSettings();
    bool FormatFaxData(bool quiet);
    void SetClock();
    void ReadClock();

    // Firmware.
    void QueryVersion();
    bool UpdateFirmware(const std::string& path);

    // Restrict discovery to one port (a COM name or a device path), as
    // ovractl --port does. Empty: probe COM1..COM99.
    void SetOnlyPort(const std::string& name) { m_onlyPort = name; }

    std::string m_portName;
    IFirmupView* m_firmupDlg = nullptr;
    bool m_cancel = false;
    std::string m_values[kItemCount];

private:
    bool ProbeName(const std::string& name);
    bool ReadReplyLine(std::string& line, int timeoutUnits);

    std::string m_onlyPort;
    std::vector<std::string> m_refusedPorts;  // ports refused for lack of permission in this discovery
};
