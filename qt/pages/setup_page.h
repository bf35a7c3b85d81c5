#pragma once
#include <initializer_list>
#include <string>

#include <QString>

#include "desktop/pages/page_frame.h"
#include "desktop/window_texts.h"
#include "qt/frame/frame.h"
#include "qt/frame/logic_dialog.h"

class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// A window that moves, once open, to where desktop/pages/placement.h puts it:
// the settings pages, the list and the navigator's intro.
class CPlacedDialog : public CLogicDialog {
    Q_OBJECT
public:
    using CLogicDialog::CLogicDialog;

protected:
    void AfterInit() override;
    void OnTimer(int id) override;
    enum { kPlacementTimer = 1 };
};

// The drawing every settings page shares: the breadcrumb box at the top
// (edits IDC_TITLE1 and IDC_TITLE2), the page's own controls, and the back /
// next / cancel buttons at the bottom; what they do is the page's logic
// (desktop/pages).
class CSetupPage : public CPlacedDialog {
    Q_OBJECT
public:
    CSetupPage(QWidget* owner, SetupPageLogic& logic, const char* resourceTitle,
               const char* nextCaption = TXT_BUTTON_NEXT);

    SetupPageLogic& Page() const { return m_page; }

protected:
    void AfterInit() override;

    // The page's own area, between the breadcrumb box and the buttons.
    QVBoxLayout* Body() const { return m_body; }

    // Layout helpers: a static text, several in turn, an edit, and a grid of
    // labels and fields indented under the text before it.
    QLabel* AddText(QBoxLayout* layout, const char* utf8);
    void AddTexts(QBoxLayout* layout, std::initializer_list<const char*> utf8);
    QLineEdit* MakeEdit(int id, int widthChars, bool centred = false);
    static QGridLayout* FieldGrid(int rowSpacing);

    SetupPageLogic& m_page;

private:
    QLineEdit* m_editTitle1;
    QLineEdit* m_editTitle2;
    QVBoxLayout* m_body;
    QPushButton* m_btnBack;
    QPushButton* m_btnNext;
    QPushButton* m_btnCancel;
};

// Intro page of the navigator.
class CDialogSetupGuide : public CPlacedDialog {
    Q_OBJECT
public:
    CDialogSetupGuide(QWidget* owner, IWindowLogic& logic);
};

// Completion page after a successful apply; always shows the navigator texts.
class CDialogSetupPost : public CLogicDialog {
    Q_OBJECT
public:
    CDialogSetupPost(QWidget* owner, IWindowLogic& logic);

private:
    QLineEdit* m_editTitle1;
    QLineEdit* m_editTitle2;
};
