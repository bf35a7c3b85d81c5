/*
 * Connects a window's desktop logic to its Qt controls. QtWindowView finds each control by its
 * control ID through the window's GetDlgItem and reads or writes it by the control's kind; a call
 * for a missing ID or a control of another kind does nothing, or returns an empty text, false or
 * -1. CLogicDialog prepares the window once, either at OnInitDialog or at the first show,
 * whichever comes first: it groups the radio buttons and watches focus on edits and lists. At the
 * opening it then wires buttons and editable edits to the logic before the logic's OnInit runs.
 * Menu actions go through ConnectCommand, and after each command the keyboard returns to the last
 * control that held it.
 */
#include "qt/frame/logic_dialog.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QRegularExpression>
#include <QProgressBar>
#include <QTreeWidget>
#include <QValidator>

#include "desktop/control_names.h"
#include "desktop/radio_groups.h"

namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// Typing into an edit goes only as far as the logic takes.
class LogicValidator : public QValidator {
public:
    LogicValidator(QObject* parent, const IWindowLogic& logic, int id) : QValidator(parent), m_logic(logic), m_id(id) {}
    // Returns only Acceptable or Invalid, never Intermediate. QLineEdit refuses an edit whose
    // result is Invalid, so the text stays at the last state the logic accepted. The cursor
    // position is ignored.
    State validate(QString& input, int&) const override {
        return m_logic.AcceptsText(m_id, input.toStdString()) ? Acceptable : Invalid;
    }

private:
    const IWindowLogic& m_logic;
    int m_id;
};

// An action without the property reads as 0, the same value used for "no ID" on controls.
int CommandIdOf(const QAction* action) { return action->property("ovraCommandId").toInt(); }

} // namespace

void QtWindowView::SetTitle(const std::string& text) { m_window.setWindowTitle(Q(text)); }

// Tries an edit, then a button, then a label. A missing ID or any other kind of control gives an
// empty string.
std::string QtWindowView::GetText(int id) const {
    QWidget* w = m_window.GetDlgItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text().toStdString();
    return {};
}

void QtWindowView::SetText(int id, const std::string& text) {
    QWidget* w = m_window.GetDlgItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(Q(text));
        // A line that only shows is read from its first character.
        if (edit->isReadOnly()) edit->setCursorPosition(0);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(Q(text));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(Q(text));
    }
}

bool QtWindowView::IsChecked(int id) const {
    auto* button = qobject_cast<QAbstractButton*>(m_window.GetDlgItem(id));
    return button && button->isChecked();
}

void QtWindowView::SetChecked(int id, bool checked) {
    if (auto* button = qobject_cast<QAbstractButton*>(m_window.GetDlgItem(id))) button->setChecked(checked);
}

void QtWindowView::Enable(int id, bool enabled) {
    if (QWidget* w = m_window.GetDlgItem(id)) w->setEnabled(enabled);
}

void QtWindowView::FocusAndSelect(int id) {
    QWidget* w = m_window.GetDlgItem(id);
    if (!w) return;
    w->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
}

// A row is a heading when it has cells and every cell after the first is empty. For example,
// {"Port", "", ""} spans all columns, while {"Port", "COM3", "9600"} does not and gets column 2 as
// its tooltip. An empty row is not a heading.
void QtWindowView::SetRows(int id, const std::vector<Row>& rows) {
    auto* list = qobject_cast<QTreeWidget*>(m_window.GetDlgItem(id));
    if (!list) return;
    list->clear();
    int index = 0;
    for (const Row& row : rows) {
        auto* item = new QTreeWidgetItem;
        bool heading = !row.empty();
        for (std::size_t column = 0; column < row.size(); ++column) {
            item->setText(static_cast<int>(column), Q(row[column]));
            if (column > 0 && !row[column].empty()) heading = false;
        }
        // A long value may not fit its column.
        if (!heading && row.size() > 2) item->setToolTip(2, item->text(2));
        list->insertTopLevelItem(index++, item);
        // The span is set after the item is inserted, because it only takes effect once the item
        // is in a tree.
        if (heading) item->setFirstColumnSpanned(true); // a heading may be longer than its column
    }
}

// Returns the top-level index of the first selected item, or -1 when there is no list or no
// selection.
int QtWindowView::SelectedRow(int id) const {
    auto* list = qobject_cast<QTreeWidget*>(m_window.GetDlgItem(id));
    if (!list) return -1;
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.front());
}

void QtWindowView::SelectRow(int id, int row) {
    auto* list = qobject_cast<QTreeWidget*>(m_window.GetDlgItem(id));
    // An out-of-range row yields no item, so the selection is left unchanged.
    QTreeWidgetItem* item = list ? list->topLevelItem(row) : nullptr;
    if (!item) return;
    list->setCurrentItem(item);
    list->scrollToItem(item);
}

void QtWindowView::AppendLine(int id, const std::string& text) {
    auto* list = qobject_cast<QListWidget*>(m_window.GetDlgItem(id));
    if (!list) return;
    // The parented constructor appends the item to the list.
    auto* item = new QListWidgetItem(Q(text), list);
    list->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void QtWindowView::SetProgress(int id, int percent) {
    if (auto* bar = qobject_cast<QProgressBar*>(m_window.GetDlgItem(id))) bar->setValue(percent);
}

void QtWindowView::SetTimer(int timer, int periodMs) { m_window.SetTimer(timer, periodMs); }

void QtWindowView::KillTimer(int timer) { m_window.KillTimer(timer); }

void QtWindowView::PaintNow() { m_window.PaintNow(); }

void QtWindowView::EndDialog(int result) { m_window.EndDialog(result); }

// ---------------------------------------------------------------------------

CLogicDialog::CLogicDialog(QWidget* owner, IWindowLogic& logic) : CDialog(owner), m_logic(logic), m_view(*this) {
    // The control that last held the keyboard, other than the menu bar.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // QPointer clears itself if the remembered control is deleted, so the pointer is checked
        // again before use.
        if (now && now->window() == this && !qobject_cast<QMenuBar*>(now)) m_lastFocus = now;
    });
}

CLogicDialog::~CLogicDialog() = default;

// The order matters. Radio groups and focus watching exist first, then the signal wiring and
// validators, before the logic's OnInit fills the window. AfterInit sees what the logic set.
bool CLogicDialog::OnInitDialog() {
    Prepare();
    ConnectControls();
    m_logic.OnInit(m_view);
    AfterInit();
    return true;
}

void CLogicDialog::ConnectControls() {
    const std::vector<int> named = m_logic.ControlIds();
    for (QWidget* control : findChildren<QWidget*>()) {
        // A control without the property reads as 0 and takes no part.
        const int id = control->property("ovraControlId").toInt();
        if (id == 0) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            // IDOK and IDCANCEL are skipped here because they reach the logic through OnOK and
            // OnCancel instead of OnCommand.
            if (id != IDOK && id != IDCANCEL)
                connect(button, &QAbstractButton::clicked, this, [this, id] { m_logic.OnCommand(m_view, id); });
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            // Read-only edits, and edits whose ID the logic does not name, get neither a validator
            // nor OnEdited.
            if (edit->isReadOnly() || std::find(named.begin(), named.end(), id) == named.end()) continue;
            edit->setValidator(new LogicValidator(edit, m_logic, id));
            connect(edit, &QLineEdit::textEdited, this, [this, id] { m_logic.OnEdited(m_view, id); });
        }
    }
}

void CLogicDialog::Prepare() {
    // Both OnInitDialog and showEvent call this method. The flag keeps groups and event filters
    // from being added twice.
    if (m_prepared) return;
    m_prepared = true;
    for (const RadioGroup& row : RadioGroups()) {
        if (row.dialog != m_logic.DialogId()) continue;
        // A group of one button clears nothing (its page clears the other
        // buttons); it is a group all the same: outside any, the radio buttons
        // of a window clear each other, and one that does not is announced
        // as a check box.
        auto* group = new QButtonGroup(this);
        group->setExclusive(row.buttons.size() > 1);
        for (int id : row.buttons)
            if (auto* button = Item<QAbstractButton>(id)) group->addButton(button);
    }
    // Only ID-bearing edits and list widgets are watched, so only these report focus to OnFocus.
    for (QWidget* control : findChildren<QWidget*>())
        if (control->property("ovraControlId").toInt() != 0 &&
            (qobject_cast<QLineEdit*>(control) || qobject_cast<QListWidget*>(control)))
            control->installEventFilter(this);
}

bool CLogicDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const int id = watched->property("ovraControlId").toInt();
        if (id != 0) m_logic.OnFocus(m_view, id);
    }
    // The event is only observed, never consumed.
    return CDialog::eventFilter(watched, event);
}

void CLogicDialog::showEvent(QShowEvent* event) {
    Prepare();
    // Before a screen reader first sees the window, however it is opened.
    if (!m_named) NameControls();
    m_named = true;
    CDialog::showEvent(event);
}

void CLogicDialog::NameControls() {
    for (const ControlName& row : ControlNames()) {
        if (row.dialog != m_logic.DialogId()) continue;
        // A label's access key is for the keyboard, not for the ear:
        // "戻すバックアップ(&B):" is read "戻すバックアップ:".
        QString name = QString::fromUtf8(row.name);
        // The access key in parentheses goes first, then any remaining '&'. For example, "開く(&O)"
        // becomes "開く" and "&File" becomes "File".
        name.remove(QRegularExpression(QStringLiteral("\\(&.\\)"))).remove(QLatin1Char('&'));
        if (QWidget* control = GetDlgItem(row.control)) control->setAccessibleName(name);
    }
}

void CLogicDialog::ConnectCommand(QAction* action, int id) {
    SetCommandId(action, id);
    // The command runs first. GiveKeyboardBack then checks whether the menu bar still holds the
    // keyboard afterwards.
    connect(action, &QAction::triggered, this, [this, id] {
        m_logic.OnCommand(m_view, id);
        GiveKeyboardBack();
    });
}

void CLogicDialog::GiveKeyboardBack() {
    // A command chosen from the menu bar by keyboard leaves the bar with the
    // keyboard once a dialog it opened has closed (the bar lost the keyboard
    // to the dialog while it held it): typing and Escape went nowhere.
    if (qobject_cast<QMenuBar*>(focusWidget()) && m_lastFocus && m_lastFocus->isVisible() && m_lastFocus->isEnabled())
        m_lastFocus->setFocus(Qt::OtherFocusReason);
}

std::vector<int> CLogicDialog::MissingControls() const {
    std::vector<int> missing;
    // An ID counts as present if a control has it or any action carries it as its command ID. The
    // logic's IDs are returned in the logic's order.
    for (int id : m_logic.ControlIds()) {
        if (GetDlgItem(id)) continue;
        const auto actions = findChildren<QAction*>();
        if (std::any_of(actions.begin(), actions.end(), [id](const QAction* a) { return CommandIdOf(a) == id; }))
            continue;
        missing.push_back(id);
    }
    return missing;
}
