#include "qt/pages/trans_mail_setup.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>


CDialogTransMailSetup::CDialogTransMailSetup(QWidget* owner, TransMailSetupLogic& logic)
    : CSetupPage(owner, logic, "転送先と通知先の指定", 50) {
    m_editForward1 = MakeEdit(IDC_FORWARD1, 40);
    m_editForward1Again = MakeEdit(IDC_FORWARD1_AGAIN, 40);
    m_editNotify = MakeEdit(IDC_NOTIFY, 40);
    m_editNotifyAgain = MakeEdit(IDC_NOTIFY_AGAIN, 40);
    m_editForward2 = MakeEdit(IDC_FORWARD2, 40);
    m_editForward2Again = MakeEdit(IDC_FORWARD2_AGAIN, 40);

    auto label = [this](const char* s) { return new QLabel(QString::fromUtf8(s), this); };
    auto addressGrid = [&](const char* caption, const char* note, QLineEdit* first, QLineEdit* again, QGridLayout* grid,
                           int row) {
        grid->addWidget(label(caption), row, 0);
        grid->addWidget(first, row, 1);
        if (note) grid->addWidget(label(note), row, 2);
        grid->addWidget(label("（念のためもう一度入力）"), row + 1, 0, Qt::AlignRight);
        grid->addWidget(again, row + 1, 1);
    };

    QVBoxLayout* body = Body();
    body->addSpacing(6);
    AddText(body, "受信したＦＡＸを添付して送信する転送先メールアドレスを指定します。");
    AddText(body, "転送先メールアドレスは二つまで指定できます。");
    auto* forwardGrid = new QGridLayout;
    forwardGrid->setContentsMargins(24, 6, 0, 6);
    forwardGrid->setHorizontalSpacing(12);
    forwardGrid->setVerticalSpacing(4);
    addressGrid("転送先メールアドレス（１）", nullptr, m_editForward1, m_editForward1Again, forwardGrid, 0);
    forwardGrid->setRowMinimumHeight(2, 10);
    addressGrid("転送先メールアドレス（２）", "（任意）", m_editForward2, m_editForward2Again, forwardGrid, 3);
    forwardGrid->setColumnStretch(3, 1);
    body->addLayout(forwardGrid);
    body->addSpacing(10);

    AddText(body, "次に、ＦＡＸを受信したことを通知（お知らせ）する通知先メールアドレスを指定します。");
    AddText(body, "ＦＡＸ－ＩＤ、受信日時、受信した枚数が記されたテキスト形式のメールです。");
    AddText(body, "携帯電話のメールアドレスなどがおすすめです。設定は任意です。");
    auto* notifyGrid = new QGridLayout;
    notifyGrid->setContentsMargins(24, 6, 0, 6);
    notifyGrid->setHorizontalSpacing(12);
    notifyGrid->setVerticalSpacing(4);
    addressGrid("通知先メールアドレス", "（任意）", m_editNotify, m_editNotifyAgain, notifyGrid, 0);
    notifyGrid->setColumnStretch(3, 1);
    // Same label column width in both grids, so the edits line up.
    const int labelWidth = fontMetrics().horizontalAdvance(QString::fromUtf8("（念のためもう一度入力）")) + 4;
    forwardGrid->setColumnMinimumWidth(0, labelWidth);
    notifyGrid->setColumnMinimumWidth(0, labelWidth);
    body->addLayout(notifyGrid);
}
