#include "qt/pages/line_setup2.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>


namespace {

QRadioButton* Radio(QWidget* parent, int id, const char* text) {
    auto* radio = new QRadioButton(QString::fromUtf8(text), parent);
    CDialog::SetControlId(radio, id);
    return radio;
}
} // namespace

CDialogLineSetup2::CDialogLineSetup2(QWidget* owner, LineSetup2Logic& logic)
    : CSetupPage(owner, logic, "呼出回数・他の設定", 20) {
    QVBoxLayout* body = Body();
    body->addSpacing(6);
    AddText(body, "着信から受信開始までの呼出回数（ベルの回数）を設定します。");

    m_ringGroup = new QButtonGroup(this);
    auto* ringGrid = new QGridLayout;
    ringGrid->setContentsMargins(24, 4, 0, 4);
    ringGrid->setHorizontalSpacing(16);
    ringGrid->setVerticalSpacing(2);
    const struct {
        int id;
        const char* caption;
        const char* note;
    } rings[] = {
        {IDC_RING1, "１回", "ベル１回でＯｖｒａは直ちに受信動作に入ります。"},
        {IDC_RING2, "２回", "ベル２回でＯｖｒａは受信動作に入ります。"},
        {IDC_RING5, "５回", "ベル５回まで待ってＯｖｒａは受信動作に入ります。"},
    };
    for (int i = 0; i < 3; ++i) {
        QRadioButton* radio = Radio(this, rings[i].id, rings[i].caption);
        m_ringGroup->addButton(radio, i);
        ringGrid->addWidget(radio, i, 0);
        auto* note = new QLabel(QString::fromUtf8(rings[i].note), this);
        ringGrid->addWidget(note, i, 1);
    }
    ringGrid->setColumnStretch(2, 1);
    body->addLayout(ringGrid);
    AddText(body, "Ｏｖｒａを一般のＦＡＸ機やＦＡＸモデム等と併用する場合に、「呼出回数の設定」という確実かつ簡単で、");
    AddText(body, "分かりやすい設定によって、お望みの動作をさせることができます。");
    AddText(body, "詳細はＯｖｒａオフィシャルサイトで解説していますので、後ほど、是非、ご参照ください。");
    AddText(body, "あとで変更できますから、最初は２回のままで進んでください。");
    body->addSpacing(12);

    AddText(body, "Ｏｖｒａに搭載されているスピーカーのＯＮかＯＦＦを設定します。");
    m_speakerGroup = new QButtonGroup(this);
    auto* speakerRow = new QHBoxLayout;
    speakerRow->setContentsMargins(24, 4, 0, 4);
    speakerRow->setSpacing(24);
    QRadioButton* on = Radio(this, IDC_SPEAKER_ON, "ＯＮ");
    QRadioButton* off = Radio(this, IDC_SPEAKER_OFF, "ＯＦＦ");
    m_speakerGroup->addButton(on, 0);
    m_speakerGroup->addButton(off, 1);
    speakerRow->addWidget(on);
    speakerRow->addWidget(off);
    speakerRow->addStretch(1);
    body->addLayout(speakerRow);
    AddText(body, "音量は極めて小さいので、最初はＯＮでよろしいかと思います。");
    body->addSpacing(12);

    AddText(body, "Ｏｖｒａに搭載されている時計に、日付と時刻を設定します。");
    AddText(body,
            "パソコンに設定されている日付と時刻を取得して設定しますので、事前にパソコンの日付と時刻をご確認のうえ、");
    AddText(body, "「日時取得」ボタンを押してください。");
    auto* clockRow = new QHBoxLayout;
    clockRow->setContentsMargins(24, 4, 0, 4);
    auto* getTime = new QPushButton(QString::fromUtf8("日時取得"), this);
    getTime->setAutoDefault(false);
    getTime->setMinimumWidth(88);
    SetControlId(getTime, IDC_GET_TIME);
    m_editDateTime = MakeEdit(IDC_DATE_TIME, 24, true);
    m_editDateTime->setReadOnly(true);
    clockRow->addWidget(getTime);
    clockRow->addSpacing(8);
    clockRow->addWidget(m_editDateTime);
    clockRow->addStretch(1);
    body->addLayout(clockRow);
    body->addSpacing(4);
}
