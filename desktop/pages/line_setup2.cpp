/*
 * Keeps the line's ring count and speaker working values in two radio groups, and shows the PC
 * clock on request. InitPage maps the stored strings to button places and checks one button per
 * group. Next reads the places back, writes the strings and always returns true, so this page
 * never stays open. The clock button only fills the date-time field.
 */
#include "desktop/pages/line_setup2.h"

#include <cstdio>

#include "core/device/item_index.h"
#include "desktop/radio_groups.h"

namespace {
// The radio buttons of each group; the page's number for a choice is its
// button's place in the group.
std::vector<int> RingRadios() { return RadioGroupOf(IDD_LINE_SETUP2, IDC_RING1); }
std::vector<int> SpeakerRadios() { return RadioGroupOf(IDD_LINE_SETUP2, IDC_SPEAKER_ON); }

// Gives the place of the first checked button in the group, or -1 when none is checked.
int CheckedOf(const IWindowView& view, const std::vector<int>& radios) {
    for (std::size_t i = 0; i < radios.size(); ++i)
        if (view.IsChecked(radios[i])) return static_cast<int>(i);
    return -1;
}

void CheckOnly(IWindowView& view, const std::vector<int>& radios, int checked) {
    for (std::size_t i = 0; i < radios.size(); ++i) view.SetChecked(radios[i], static_cast<int>(i) == checked);
}
} // namespace

LineSetup2Logic::LineSetup2Logic(DesktopContext& ctx)
    : SetupPageLogic(ctx, SetupStep::Ring, IDD_LINE_SETUP2, "呼出回数・他の設定"), m_clock(&ctx.com.Clock()) {}

std::vector<int> LineSetup2Logic::PageControls() const {
    return {IDC_RING1, IDC_RING2, IDC_RING5, IDC_SPEAKER_ON, IDC_SPEAKER_OFF, IDC_GET_TIME, IDC_DATE_TIME};
}

void LineSetup2Logic::InitPage(IWindowView& view) {
    // A stored "5" is place 2 and "1" is place 0; any other value, an empty one included, shows as
    // place 1 (2 rings).
    m_nRing = Work(kItemRingCount) == "5" ? 2 : Work(kItemRingCount) == "1" ? 0 : 1;
    // Only "0" means off (place 1); every other value checks on.
    m_nSpeaker = Work(kItemSpeaker) == "0" ? 1 : 0;
    CheckOnly(view, RingRadios(), m_nRing);
    CheckOnly(view, SpeakerRadios(), m_nSpeaker);
}

void LineSetup2Logic::PageCommand(IWindowView& view, int id) {
    if (id != IDC_GET_TIME) return;
    const std::tm t = m_clock->LocalTime();
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the shifts; normal values take 21
    // characters of the 64 bytes.
    std::snprintf(text, sizeof text, "%04d  %02d/%02d  %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    view.SetText(IDC_DATE_TIME, text);
}

bool LineSetup2Logic::Next(IWindowView& view) {
    m_nRing = CheckedOf(view, RingRadios());
    m_nSpeaker = CheckedOf(view, SpeakerRadios());
    Work(kItemRingCount) = m_nRing == 0 ? "1" : m_nRing == 1 ? "2" : "5";
    Work(kItemSpeaker) = m_nSpeaker == 0 ? "1" : "0";
    return true;
}

int LineSetup2Logic::FirstField(const IWindowView& view) const {
    const std::vector<int> ring = RingRadios();
    const int checked = CheckedOf(view, ring);
    // Falls back to the first ring button when no button in the group is checked.
    return ring[checked < 0 ? 0 : checked];
}
