#include "qt/pages/report_setup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>


CDialogReportSetup::CDialogReportSetup(QWidget* owner, ReportSetupLogic& logic)
    : CSetupPage(owner, logic, "通信レポートの送信設定", 50) {
    m_editAddress = MakeEdit(IDC_REPORT_ADDRESS, 40);
    m_editAddressAgain = MakeEdit(IDC_REPORT_ADDRESS_AGAIN, 40);
    m_editHour = MakeEdit(IDC_REPORT_HOUR, 3, true);
    m_editMinute = MakeEdit(IDC_REPORT_MINUTE, 3, true);
    auto* autoFill = new QPushButton(QString::fromUtf8("自動入力"), this);
    autoFill->setAutoDefault(false);
    autoFill->setMinimumWidth(88);
    SetControlId(autoFill, IDC_AUTO_FILL);
    const char* days[7] = {"月曜", "火曜", "水曜", "木曜", "金曜", "土曜", "日曜"};
    for (int i = 0; i < 7; ++i) {
        m_checkDay[i] = new QCheckBox(QString::fromUtf8(days[i]), this);
        SetControlId(m_checkDay[i], IDC_MONDAY + i);
    }
    auto label = [this](const char* s) { return new QLabel(QString::fromUtf8(s), this); };

    QVBoxLayout* body = Body();
    body->addSpacing(6);
    AddText(body, "ここでは、通信レポートに関する設定を行います。");
    body->addSpacing(6);
    AddText(body, "まず、通信レポートの送信先メールアドレスを設定します。");
    AddText(body, "通常は、「転送先のメールアドレス（１）」が適していますので、自動入力ボタンを押してください。");
    AddText(body, "別のメールアドレスにする場合は手入力してください。");
    auto* addressGrid = new QGridLayout;
    addressGrid->setContentsMargins(24, 6, 0, 6);
    addressGrid->setHorizontalSpacing(12);
    addressGrid->setVerticalSpacing(4);
    addressGrid->addWidget(label("メールアドレス"), 0, 0);
    addressGrid->addWidget(m_editAddress, 0, 1);
    addressGrid->addWidget(autoFill, 0, 2);
    addressGrid->addWidget(label("（念のためもう一度入力）"), 1, 0);
    addressGrid->addWidget(m_editAddressAgain, 1, 1);
    addressGrid->setColumnStretch(3, 1);
    body->addLayout(addressGrid);
    body->addSpacing(8);

    AddText(body, "次に、通信レポートを送信する曜日と時刻を設定します。");
    auto* scheduleGrid = new QGridLayout;
    scheduleGrid->setContentsMargins(24, 6, 0, 6);
    scheduleGrid->setHorizontalSpacing(12);
    scheduleGrid->setVerticalSpacing(6);
    scheduleGrid->addWidget(label("曜日指定"), 0, 0);
    auto* dayRow = new QHBoxLayout;
    dayRow->setSpacing(12);
    for (QCheckBox* box : m_checkDay) dayRow->addWidget(box);
    dayRow->addSpacing(8);
    dayRow->addWidget(label("（複数選択可）"));
    dayRow->addStretch(1);
    scheduleGrid->addLayout(dayRow, 0, 1);
    scheduleGrid->addWidget(label("送信時刻"), 1, 0);
    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(4);
    timeRow->addWidget(m_editHour);
    timeRow->addWidget(label("："));
    timeRow->addWidget(m_editMinute);
    timeRow->addSpacing(8);
    timeRow->addWidget(label("（２４時間表示）"));
    timeRow->addStretch(1);
    scheduleGrid->addLayout(timeRow, 1, 1);
    scheduleGrid->setColumnStretch(2, 1);
    body->addLayout(scheduleGrid);
    body->addSpacing(8);

    AddText(body, "通信レポートの送信は、Ｏｖｒａ本体、設定内容、ＬＡＮ回線、プロバイダ、メールサーバーが");
    AddText(body, "それぞれ正常な状態にあることを確認し、通信の信頼性を検証するためでもありますので、");
    AddText(body, "通信レポートの送信を無効にすることはできません。");
    body->addSpacing(4);
}
