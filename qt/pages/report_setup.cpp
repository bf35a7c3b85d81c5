/*
 * Builds the communication report page. The widgets are created first and placed afterwards. The
 * address grid has the address edit with the auto-fill button beside it, and the repeat edit
 * below. The schedule grid has one row of seven weekday check boxes and a row with the hour and
 * minute edits split by a colon label. Explanatory texts come before and after each grid.
 */
#include "qt/pages/report_setup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "desktop/window_texts.h"

CDialogReportSetup::CDialogReportSetup(QWidget* owner, ReportSetupLogic& logic)
    : CSetupPage(owner, logic, TXT_REPORT_TITLE) {
    m_editAddress = MakeEdit(IDC_REPORT_ADDRESS, 40);
    m_editAddressAgain = MakeEdit(IDC_REPORT_ADDRESS_AGAIN, 40);
    m_editHour = MakeEdit(IDC_REPORT_HOUR, 3, true);
    m_editMinute = MakeEdit(IDC_REPORT_MINUTE, 3, true);
    auto* autoFill = new QPushButton(QString::fromUtf8(TXT_REPORT_AUTO_FILL), this);
    autoFill->setAutoDefault(false);
    autoFill->setMinimumWidth(88);
    SetControlId(autoFill, IDC_AUTO_FILL);
    // Ordered Monday to Sunday to match m_checkDay.
    const char* days[7] = {TXT_REPORT_MONDAY, TXT_REPORT_TUESDAY,  TXT_REPORT_WEDNESDAY, TXT_REPORT_THURSDAY,
                           TXT_REPORT_FRIDAY, TXT_REPORT_SATURDAY, TXT_REPORT_SUNDAY};
    for (int i = 0; i < 7; ++i) {
        m_checkDay[i] = new QCheckBox(QString::fromUtf8(days[i]), this);
        // The day ids must be consecutive in this order. For example, i = 2 (Wednesday) gets
        // IDC_MONDAY + 2.
        SetControlId(m_checkDay[i], IDC_MONDAY + i);
    }
    // Each call makes a new plain label parented to the page.
    auto label = [this](const char* s) { return new QLabel(QString::fromUtf8(s), this); };

    QVBoxLayout* body = Body();
    body->addSpacing(6);
    AddText(body, TXT_REPORT_TEXT1);
    body->addSpacing(6);
    AddTexts(body, {TXT_REPORT_TEXT2, TXT_REPORT_TEXT3, TXT_REPORT_TEXT4});
    QGridLayout* addressGrid = FieldGrid(4);
    addressGrid->addWidget(label(TXT_REPORT_ADDRESS), 0, 0);
    addressGrid->addWidget(m_editAddress, 0, 1);
    // The auto-fill button sits only on the first row, beside the address it fills; row 1 leaves
    // column 2 empty.
    addressGrid->addWidget(autoFill, 0, 2);
    addressGrid->addWidget(label(TXT_REPORT_AGAIN), 1, 0);
    addressGrid->addWidget(m_editAddressAgain, 1, 1);
    // Column 3 takes the spare width, so the labels, edits and button keep their natural widths.
    addressGrid->setColumnStretch(3, 1);
    body->addLayout(addressGrid);
    body->addSpacing(8);

    AddText(body, TXT_REPORT_TEXT5);
    QGridLayout* scheduleGrid = FieldGrid(6);
    scheduleGrid->addWidget(label(TXT_REPORT_DAYS), 0, 0);
    auto* dayRow = new QHBoxLayout;
    dayRow->setSpacing(12);
    // Adds the boxes in array order, so they appear Monday to Sunday from left to right.
    for (QCheckBox* box : m_checkDay) dayRow->addWidget(box);
    dayRow->addSpacing(8);
    dayRow->addWidget(label(TXT_REPORT_SEVERAL));
    dayRow->addStretch(1);
    // The whole day row is one nested layout in cell (0, 1), beside its label.
    scheduleGrid->addLayout(dayRow, 0, 1);
    scheduleGrid->addWidget(label(TXT_REPORT_TIME), 1, 0);
    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(4);
    timeRow->addWidget(m_editHour);
    timeRow->addWidget(label(TXT_REPORT_COLON));
    timeRow->addWidget(m_editMinute);
    timeRow->addSpacing(8);
    timeRow->addWidget(label(TXT_REPORT_24H));
    timeRow->addStretch(1);
    scheduleGrid->addLayout(timeRow, 1, 1);
    // Column 2 is empty and stretches, keeping both rows packed to the left.
    scheduleGrid->setColumnStretch(2, 1);
    body->addLayout(scheduleGrid);
    body->addSpacing(8);

    AddTexts(body, {TXT_REPORT_TEXT6, TXT_REPORT_TEXT7, TXT_REPORT_TEXT8});
    body->addSpacing(4);
}
