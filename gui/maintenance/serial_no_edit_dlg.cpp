#include "gui/maintenance/serial_no_edit_dlg.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "core/maintenance/serial_number.h"
#include "core/platform/codepage.h"
#include "gui/frame/app_base.h"
#include "gui/frame/frame.h"

namespace {

// Typing stops at the longest number the device can give back whole
// (kMaxSerialNumberBytes of CP932), and at characters CP932 cannot hold,
// which would reach the device as '?'.
class SerialNumberValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        const std::string utf8 = input.toStdString();
        if (!platform::IsStorableText(utf8)) return Invalid;
        return platform::Utf8ToCp932(utf8).size() <= kMaxSerialNumberBytes ? Acceptable : Invalid;
    }
};

} // namespace

CDialogSerialNoEdit::CDialogSerialNoEdit(QWidget* owner) : CDialog(owner) {
    SetCaption(QStringLiteral("製品連番編集"));

    m_edit = new QLineEdit(this);
    m_edit->setValidator(new SerialNumberValidator(m_edit));
    m_edit->setMinimumWidth(260);
    SetControlId(m_edit, IDC_SERIAL);

    m_btnWrite = new QPushButton(QStringLiteral("書き込み"), this);
    m_btnWrite->setAutoDefault(false);
    m_btnWrite->setMinimumWidth(90);
    SetControlId(m_btnWrite, IDC_WRITE);
    connect(m_btnWrite, &QPushButton::clicked, this, [this] { OnWrite(); });
    connect(m_edit, &QLineEdit::textEdited, this, [this] { m_bShowsReadError = false; });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_btnWrite);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CDialogSerialNoEdit::~CDialogSerialNoEdit() = default;

bool CDialogSerialNoEdit::OnInitDialog() {
    // setText is not validated: whatever the device holds (or "ERROR") is shown.
    const auto serial = ReadSerialNumber(frame::App().m_com);
    m_bShowsReadError = !serial;
    m_edit->setText(frame::FromCp932(serial.value_or("ERROR")));
    m_edit->setFocus();
    return true;
}

void CDialogSerialNoEdit::OnWrite() {
    const std::string text = frame::ToCp932(m_edit->text());
    // "ERROR" there tells of a failed read; it is never a number to write.
    if (m_bShowsReadError && text == "ERROR") {
        frame::MessageBox(this, J("製品連番が読み出せませんでした。\r\n書き込む製品連番を入力してください。"));
        return;
    }
    WriteSerialNumber(frame::App().m_com, frame::App().m_com.Ui(), text);
}
