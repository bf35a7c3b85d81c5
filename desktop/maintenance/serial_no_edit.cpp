#include "desktop/maintenance/serial_no_edit.h"

#include "core/maintenance/serial_number.h"
#include "core/platform/codepage.h"
#include "desktop/wait_close.h"

void SerialNoEditLogic::OnInit(IWindowView& view) {
    // Whatever the device holds (or "ERROR") is shown, unchecked.
    const auto answer = AnswerCloseDuring(m_ctx.ui);
    const auto serial = ReadSerialNumber(m_ctx.com);
    m_bReadFailed = !serial;
    view.SetText(IDC_SERIAL_NO, platform::Cp932ToUtf8(serial.value_or("ERROR")));
}

bool SerialNoEditLogic::AcceptsText(int id, const std::string& text) const {
    if (id != IDC_SERIAL_NO) return true;
    return platform::IsStorableText(text) && platform::Utf8ToCp932(text).size() <= kMaxSerialNumberBytes;
}

void SerialNoEditLogic::OnCommand(IWindowView& view, int id) {
    if (id != IDC_SERIAL_WRITE) return;
    const std::string text = platform::Utf8ToCp932(view.GetText(IDC_SERIAL_NO));
    // After a failed read "ERROR" tells of that failure; it is never a
    // number to write, however the edit came to hold it again.
    if (m_bReadFailed && text == "ERROR") {
        m_ctx.ui.Message(J("製品連番が読み出せませんでした。\r\n書き込む製品連番を入力してください。"));
        return;
    }
    // The number and its commit are one write: cut between them, the
    // device would keep a number it never committed.
    const auto answer = AnswerCloseDuring(m_ctx.ui, TXT_WAIT_CANNOT_STOP);
    WriteSerialNumber(m_ctx.com, m_ctx.ui, text);
}
