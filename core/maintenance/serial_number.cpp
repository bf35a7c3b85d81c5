#include "core/maintenance/serial_number.h"

#include "core/device/agreed_read.h"
#include "core/maintenance/limit_text.h"
#include "core/platform/codepage.h"
#include "core/settings/table_check.h"

namespace {

// Reads slot 38 back; true when the device holds `text`, otherwise false
// after telling the user what it holds (or that it could not be asked).
bool CheckSerialNumber(CZelCom& com, IUserInterface& ui, const std::string& text) {
    std::string held;
    const AgreedRead read = ReadUntilAgreed(
        [&com](std::string& answer) {
            const auto value = ReadSerialNumber(com);
            if (value) answer = *value;
            return value.has_value();
        },
        held, &text);
    if (read == AgreedRead::Agreed && held == text) return true;
    std::string message = J("製品連番[") + text + J("]を書き込みましたが、");
    if (com.StopRequested())
        message += J("中止したため読み返して確かめていません。");
    else if (read == AgreedRead::Agreed)
        message += J("Ovraから読み返した値が違います。\r\n") +
                   settings::MismatchLineJapanese({kItemSerialNumber, text, held});
    else
        message += J("Ovraから読み返せなかったため、書き込めたか確かめられませんでした。");
    ui.Message(message);
    return false;
}

} // namespace

std::optional<std::string> ReadSerialNumber(CZelCom& com) { return com.ReadItem(kItemSerialNumber); }

SerialWrite WriteSerialNumber(CZelCom& com, IUserInterface& ui, const std::string& text) {
    if (text.size() > kMaxSerialNumberBytes) {
        ui.Message(LimitText("製品連番が長すぎます。(%zuバイトまで)\r\n書き込みませんでした。", kMaxSerialNumberBytes));
        return SerialWrite::TooLong;
    }
    // A stop ends the waits for the answers: not confirmed, but no fault of the device.
    const auto notConfirmed = [&com] { return com.StopRequested() ? SerialWrite::Stopped : SerialWrite::NotConfirmed; };
    if (!com.WriteItem(kItemSerialNumber, text)) return notConfirmed();
    if (!com.FinalizeWrite()) return notConfirmed();
    if (com.m_bVerifyWrites && !CheckSerialNumber(com, ui, text)) return SerialWrite::Unverified;
    // A later bulk write sends the device copy back whole: let it carry the
    // new number, not the one the last bulk read brought.
    com.m_values[kItemSerialNumber] = text;
    ui.Message(J("製品連番[") + text + J("]を書き込みました。"));
    return SerialWrite::Written;
}
