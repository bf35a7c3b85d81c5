#pragma once
#include <string>

#include "gui/pages/setup_page.h"

class QButtonGroup;
class QRadioButton;

// Line basic settings: the FAX-ID, as the three-part FAX number of the line
// or as free text (country code, spaces).
class CDialogLineSetup1 : public CSetupPage {
    Q_OBJECT
public:
    explicit CDialogLineSetup1(QWidget* owner);

    int m_nFaxIdMode = 0;  // 0: three-part number (radio 1026), 1: free text (radio 1027)

    struct FaxNumberParts { std::string part1, part2, part3; };
    // Splits a stored number at its first two "-".
    static FaxNumberParts SplitFaxNumber(const std::string& number);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    bool CheckLength(const std::string& value, const char* label, int limit);
    bool CheckDigits(const std::string& value, const char* label, int limit);
    bool CheckFaxIdText(const std::string& value, const char* label, int limit);

    QLineEdit* m_editPart1;
    QLineEdit* m_editPart2;
    QLineEdit* m_editPart3;
    QLineEdit* m_editFree;
    QRadioButton* m_radioNumber;
    QRadioButton* m_radioFree;
    QButtonGroup* m_modeGroup;
};
