#pragma once
#include <string>

#include <QString>

#include "gui/frame/app_base.h"
#include "gui/frame/dialog.h"
#include "gui/frame/frame.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// Control IDs shared by every page of the setup flows.
enum {
    IDC_TITLE1 = 1015, // first breadcrumb line
    IDC_TITLE2 = 1020, // second breadcrumb line (navigator only)
    IDC_BACK = 1016,
};

// Where a page stands in the navigator; picks its breadcrumb texts.
enum class SetupStep { LineBasic, Ring, Smtp, TransMail, Report, List, Post };

struct FrameTexts {
    const char* naviTitle;   // window title in navigator mode
    const char* naviLine1;   // edit IDC_TITLE1, navigator mode
    const char* naviLine2;   // edit IDC_TITLE2, navigator mode
    const char* singleLine1; // edit IDC_TITLE1, single-page mode (empty: always navigator texts)
};
const FrameTexts& FrameTextsOf(SetupStep step);

// The frame every settings page shares: the breadcrumb box at the top
// (edits IDC_TITLE1 and IDC_TITLE2), the page's own controls, and the back / next /
// cancel buttons at the bottom. A page ends with IDOK (next, or back when
// m_bBack is set) or IDCANCEL.
class CSetupPage : public CDialog {
    Q_OBJECT
public:
    CSetupPage(QWidget* owner, SetupStep step, const char* resourceTitle, int placementOffset,
               const char* nextCaption = "次へ");

    bool m_bNavi = false;
    bool m_bBack = false;

protected:
    bool OnInitDialog() override;
    void OnTimer(int id) override;
    virtual void OnBack();

    // Frame texts of the mode; the list page keeps its caption and back button.
    void SetFrameTexts(bool keepNextCaption, bool keepBackEnabled);
    void StartPlacementTimer() { SetTimer(1, 10); }

    // The page's own area, between the breadcrumb box and the buttons.
    QVBoxLayout* Body() const { return m_body; }

    // Layout helpers: a static text and an edit.
    QLabel* AddText(QBoxLayout* layout, const char* utf8);
    QLineEdit* MakeEdit(int id, int widthChars, bool centred = false);

    // Working value n as screen text, and back.
    static QString Work(int index);
    static std::string Bytes(const QLineEdit* edit);

    // A plain OK message box owned by the page (CP932 text).
    void Message(const std::string& cp932);

    // Every editable field holds only characters the device's code page
    // knows; otherwise says so, selects the field and gives false. (Such a
    // character would otherwise reach the device as "?".)
    bool CheckEncodable();

    SetupStep m_step;
    QString m_strResourceTitle;
    int m_nPlacementOffset;

private:
    QLineEdit* m_editTitle1;
    QLineEdit* m_editTitle2;
    QVBoxLayout* m_body;
    QPushButton* m_btnBack;
    QPushButton* m_btnNext;
    QPushButton* m_btnCancel;
};

// Intro page of the navigator.
class CDialogSetupGuide : public CDialog {
    Q_OBJECT
public:
    explicit CDialogSetupGuide(QWidget* owner);

protected:
    bool OnInitDialog() override;
    void OnTimer(int id) override;
};

// Completion page after a successful apply; always shows the navigator texts.
class CDialogSetupPost : public CDialog {
    Q_OBJECT
public:
    explicit CDialogSetupPost(QWidget* owner);

protected:
    bool OnInitDialog() override;

private:
    QLineEdit* m_editTitle1;
    QLineEdit* m_editTitle2;
};
