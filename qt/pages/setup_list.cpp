#include "qt/pages/setup_list.h"

#include <algorithm>
#include <utility>

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>


namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Column widths of the design; a column widens where this screen's font
// needs more room, so no label is cut.
const int kColumnWidth[3] = {160, 200, 320};

} // namespace

CDialogSetupList::CDialogSetupList(QWidget* owner, SetupListLogic& logic)
    : CSetupPage(owner, logic, "設定内容の一覧表示と適用", 90, "設定適用") {
    m_list = new QTreeWidget(this);
    SetControlId(m_list, IDC_SETTINGS_LIST);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The columns fill the list; an overlong content has its tooltip.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHeaderLabels({U("手順名"), U("項目名"), U("内容")});
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionsMovable(false);
    m_list->setColumnWidth(0, kColumnWidth[0]);
    m_list->setColumnWidth(1, kColumnWidth[1]);
    m_list->setColumnWidth(2, kColumnWidth[2]);

    QVBoxLayout* body = Body();
    body->addSpacing(4);
    AddText(body, "現在の設定内容は次の通りです。確認してください。");
    body->addWidget(m_list);
    body->addSpacing(4);
    AddText(body, "設定内容に問題がなければ、下の「設定適用」ボタンをクリックしてください。");
    AddText(body, "設定内容がＯｖｒａに保存されます。保存先はＯｖｒａのフラッシュメモリですので、");
    AddText(body, "ＵＳＢケーブルを抜いても、ＡＣアダプターを抜いても消えません。");
    AddText(body, "修正が必要な場合は、下の「戻る」ボタンをクリックして、該当する設定画面で修正してください。");
    AddText(body, "設定の内容は下の「設定適用」が押されてはじめて有効になります。");
    AddText(body, "ＰＣの機種によっては、設定完了まで３０秒程度かかります。");
}

void CDialogSetupList::AfterInit() {
    FitList();
    StartPlacementTimer();
}

void CDialogSetupList::FitList() {
    // Labels always fit; contents up to the design width scaled to the font.
    const QFontMetrics metrics = m_list->fontMetrics();
    const double scale = std::max(1.0, metrics.height() / 12.0);
    int labelWidth = kColumnWidth[1];
    int contentWidth = kColumnWidth[2];
    for (int r = 0; r < m_list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* row = m_list->topLevelItem(r);
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(row->text(1)) + 16);
        contentWidth = std::max(contentWidth, metrics.horizontalAdvance(row->text(2)) + 16);
    }
    contentWidth = std::min(contentWidth, static_cast<int>(kColumnWidth[2] * scale));
    m_list->setColumnWidth(1, labelWidth);
    m_list->setColumnWidth(2, contentWidth);
    // Every row at once, with some air between the lines.
    const int rowHeight = metrics.height() + 6;
    for (int r = 0; r < m_list->topLevelItemCount(); ++r) m_list->topLevelItem(r)->setSizeHint(0, QSize(0, rowHeight));
    const int frame = 2 * m_list->frameWidth();
    const int headerHeight = std::max(m_list->header()->sizeHint().height(), metrics.height() + 10);
    const int height = headerHeight + m_list->topLevelItemCount() * rowHeight + frame + 10;
    m_list->setFixedSize(kColumnWidth[0] + labelWidth + contentWidth + frame + 4, height);
}

// ---------------------------------------------------------------------------

CDialogSetupWait::CDialogSetupWait(QWidget* owner, SetupWaitLogic& logic) : CLogicDialog(owner, logic) {
    // A caption without close box or system menu, and no buttons.
    SetCaption(U("Ｏｖｒａ：設定ガイド 【設定中】"), false);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(32, 24, 32, 24);
    top->setSpacing(10);
    top->setSizeConstraint(QLayout::SetFixedSize);
    for (const char* s :
         {"設定内容をＯｖｒａに適用しています。", "ＰＣの機種によって異なりますが、設定完了まで３０秒程度かかります。",
          "しばらくお待ちください・・・"}) {
        auto* label = new QLabel(U(s), this);
        label->setAlignment(Qt::AlignCenter);
        top->addWidget(label);
    }
}

void CDialogSetupWait::AfterInit() {
    if (QWidget* owner = parentWidget()) {
        adjustSize();
        const QRect o = owner->frameGeometry();
        move(o.center() - rect().center());
    }
}
