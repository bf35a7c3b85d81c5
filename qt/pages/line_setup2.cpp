/*
 * Builds the page in three sections. First, the ring choice: three radio buttons in a grid, each
 * with a note in the next column. Second, speaker on and off radio buttons. Third, a clock row
 * with a get-time button and a read-only date-and-time edit. Explanatory texts go before or after
 * each section. The page keeps no pointers to the radio buttons; they are reached only through
 * their control ids.
 */
#include "qt/pages/line_setup2.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "desktop/window_texts.h"

namespace {

// Creates a labelled radio button and gives it its control id; the caller places it in a layout.
QRadioButton* Radio(QWidget* parent, int id, const char* text) {
    auto* radio = new QRadioButton(QString::fromUtf8(text), parent);
    CDialog::SetControlId(radio, id);
    return radio;
}
} // namespace

CDialogLineSetup2::CDialogLineSetup2(QWidget* owner, LineSetup2Logic& logic)
    : CSetupPage(owner, logic, TXT_LINE2_TITLE) {
    QVBoxLayout* body = Body();
    body->addSpacing(6);
    AddText(body, TXT_LINE2_TEXT1);

    auto* ringGrid = new QGridLayout;
    ringGrid->setContentsMargins(24, 4, 0, 4);
    ringGrid->setHorizontalSpacing(16);
    ringGrid->setVerticalSpacing(2);
    // One entry per ring choice. The loop below counts exactly three, so adding an entry here also
    // means raising that bound.
    const struct {
        int id;
        const char* caption;
        const char* note;
    } rings[] = {
        {IDC_RING1, TXT_LINE2_RING1, TXT_LINE2_RING1_NOTE},
        {IDC_RING2, TXT_LINE2_RING2, TXT_LINE2_RING2_NOTE},
        {IDC_RING5, TXT_LINE2_RING5, TXT_LINE2_RING5_NOTE},
    };
    // Row i holds the radio button in column 0 and its note in column 1.
    for (int i = 0; i < 3; ++i) {
        QRadioButton* radio = Radio(this, rings[i].id, rings[i].caption);
        ringGrid->addWidget(radio, i, 0);
        auto* note = new QLabel(QString::fromUtf8(rings[i].note), this);
        ringGrid->addWidget(note, i, 1);
    }
    // Column 2 holds nothing and takes all spare width, which keeps the buttons and notes packed
    // at the left.
    ringGrid->setColumnStretch(2, 1);
    body->addLayout(ringGrid);
    AddTexts(body, {TXT_LINE2_TEXT2, TXT_LINE2_TEXT3, TXT_LINE2_TEXT4, TXT_LINE2_TEXT5});
    body->addSpacing(12);

    AddText(body, TXT_LINE2_TEXT6);
    auto* speakerRow = new QHBoxLayout;
    speakerRow->setContentsMargins(24, 4, 0, 4);
    speakerRow->setSpacing(24);
    // Kept only as locals; after construction they are found by IDC_SPEAKER_ON and
    // IDC_SPEAKER_OFF.
    QRadioButton* on = Radio(this, IDC_SPEAKER_ON, TXT_LINE2_SPEAKER_ON);
    QRadioButton* off = Radio(this, IDC_SPEAKER_OFF, TXT_LINE2_SPEAKER_OFF);
    speakerRow->addWidget(on);
    speakerRow->addWidget(off);
    speakerRow->addStretch(1);
    body->addLayout(speakerRow);
    AddText(body, TXT_LINE2_TEXT7);
    body->addSpacing(12);

    AddTexts(body, {TXT_LINE2_TEXT8, TXT_LINE2_TEXT9, TXT_LINE2_TEXT10});
    auto* clockRow = new QHBoxLayout;
    clockRow->setContentsMargins(24, 4, 0, 4);
    auto* getTime = new QPushButton(QString::fromUtf8(TXT_LINE2_GET_TIME), this);
    getTime->setAutoDefault(false);
    getTime->setMinimumWidth(88);
    SetControlId(getTime, IDC_GET_TIME);
    m_editDateTime = MakeEdit(IDC_DATE_TIME, 24, true);
    // Read-only, so the user cannot type a date here; only code fills it.
    m_editDateTime->setReadOnly(true);
    clockRow->addWidget(getTime);
    clockRow->addSpacing(8);
    clockRow->addWidget(m_editDateTime);
    clockRow->addStretch(1);
    body->addLayout(clockRow);
    body->addSpacing(4);
}
