#include "desktop/maintenance/serial_no_edit.h"

#include "core/maintenance/serial_number.h"
#include "core/platform/codepage.h"

void SerialNoEditLogic::OnInit(IWindowView& view) {
    // Whatever the device holds (or "ERROR") is shown, unchecked.
    const auto serial = ReadSerialNumber(m_ctx.com);
    m_bShowsReadError = !serial;
    view.SetText(IDC_SERIAL_NO, platform::Cp932ToUtf8(serial.value_or("ERROR")));
}

void SerialNoEditLogic::OnEdited(IWindowView&, int id) {
    if (id == IDC_SERIAL_NO) m_bShowsReadError = false;
}

bool SerialNoEditLogic::AcceptsText(int id, const std::string& text) const {
    if (id != IDC_SERIAL_NO) return true;
    return platform::IsStorableText(text) && platform::Utf8ToCp932(text).size() <= kMaxSerialNumberBytes;
}

void SerialNoEditLogic::OnCommand(IWindowView& view, int id) {
    if (id != IDC_SERIAL_WRITE) return;
    const std::string text = platform::Utf8ToCp932(view.GetText(IDC_SERIAL_NO));
    // "ERROR" there tells of a failed read; it is never a number to write.
    if (m_bShowsReadError && text == "ERROR") {
        m_ctx.ui.Message(J("製品連番が読み出せませんでした。\r\n書き込む製品連番を入力してください。"));
        return;
    }
    WriteSerialNumber(m_ctx.com, m_ctx.ui, text);
}
