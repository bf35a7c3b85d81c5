#pragma once
#include "core/platform/clock.h"
#include "desktop/pages/page_frame.h"

// Ring count, speaker and clock (CDialogLineSetup2): the rings before the
// device answers, its monitor speaker, and a display of the PC's date and
// time (the device clock is set by every apply).
class LineSetup2Logic : public SetupPageLogic {
public:
    explicit LineSetup2Logic(DesktopContext& ctx);

    int m_nRing = 1;          // 0: 1 ring, 1: 2 rings, 2: 5 rings
    int m_nSpeaker = 0;       // 0: on, 1: off
    platform::Clock* m_clock; // the PC clock "日時取得" shows (the device link's clock)

protected:
    std::vector<int> PageControls() const override;
    void InitPage(IWindowView& view) override;
    void PageCommand(IWindowView& view, int id) override;
    bool Next(IWindowView& view) override;
};
