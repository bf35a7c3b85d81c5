#pragma once
#include <string>

#include "desktop/pages/page_frame.h"

// Line basic settings (CDialogLineSetup1): the FAX-ID, as the three-part FAX
// number of the line or as free text (country code, spaces).
class LineSetup1Logic : public SetupPageLogic {
public:
    explicit LineSetup1Logic(DesktopContext& ctx);

    int m_nFaxIdMode = 0; // 0: three-part number (IDC_FAX_KIND_NUMBER), 1: free text (IDC_FAX_KIND_FREE)

    struct FaxNumberParts {
        std::string part1, part2, part3;
    };
    // Splits a stored number at its first two "-".
    static FaxNumberParts SplitFaxNumber(const std::string& number);

protected:
    std::vector<int> PageControls() const override;
    void InitPage(IWindowView& view) override;
    void PageCommand(IWindowView& view, int id) override;
    bool Next(IWindowView& view) override;
};
