// Only Japanese on the screen of the Windows front: every window text and
// every message OvraWin.exe can show, its own names and values aside.
#include <gtest/gtest.h>

#include "tests/support/fixtures/shown_texts.h"

namespace {

TEST(OnlyJapanese, EveryWindowTextAndMessageOfTheWindowsProgram) {
    std::vector<shown_texts::Text> texts = shown_texts::SourceTexts(OVRA_SOURCE_DIR, "win32");
    ASSERT_GT(texts.size(), 300u); // the sources were found
    for (shown_texts::Text& t : shown_texts::RunTimeTexts()) texts.push_back(std::move(t));
    for (const shown_texts::Text& t : texts) {
        if (shown_texts::OnlyOvractlShows(t)) continue;
        std::string words;
        for (const std::string& w : shown_texts::ForeignWords(t.text)) words += " " + w;
        EXPECT_TRUE(words.empty()) << t.where << ": \"" << t.text << "\":" << words;
    }
}

} // namespace
