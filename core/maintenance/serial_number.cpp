#include "core/maintenance/serial_number.h"

#include <cstdio>

#include "core/platform/codepage.h"

std::optional<std::string> ReadSerialNumber(CZelCom& com) { return com.ReadItem(kItemSerialNumber); }

bool WriteSerialNumber(CZelCom& com, IUserInterface& ui, const std::string& text) {
    if (text.size() > kMaxSerialNumberBytes) {
        char message[200];
        std::snprintf(message, sizeof message, "製品連番が長すぎます。(%zuバイトまで)\r\n書き込みませんでした。",
                      kMaxSerialNumberBytes);
        ui.Message(J(message));
        return false;
    }
    if (!com.WriteItem(kItemSerialNumber, text)) return false;
    if (!com.FinalizeWrite()) return false;
    // A later bulk write sends the device copy back whole: let it carry the
    // new number, not the one the last bulk read brought.
    com.m_values[kItemSerialNumber] = text;
    ui.Message(J("製品連番[") + text + J("]を書き込みました。"));
    return true;
}
