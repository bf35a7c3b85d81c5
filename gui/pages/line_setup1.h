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

    enum {
        IDC_FAX_PART1 = 1023,
        IDC_FAX_PART2 = 1024,
        IDC_FAX_PART3 = 1025,
        IDC_FAX_FREE = 1076,
        IDC_KIND_NUMBER = 1026,
        IDC_KIND_FREE = 1027,
    };

    int m_nFaxIdMode = 0; // 0: three-part number (IDC_KIND_NUMBER), 1: free text (IDC_KIND_FREE)

    struct FaxNumberParts {
        std::string part1, part2, part3;
    };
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
