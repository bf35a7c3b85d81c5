// Only Japanese on the screen of the Qt front: every window text and every
// message the program can show, its own names and values aside.
#include <gtest/gtest.h>

#include "tests/support/fixtures/shown_texts.h"

namespace {

std::string Joined(const std::vector<std::string>& words) {
    std::string all;
    for (const std::string& w : words) all += (all.empty() ? "" : " ") + w;
    return all;
}

TEST(OnlyJapanese, TheCheckFindsEnglishButNotTheProgramsNames) {
    const struct {
        const char* text;
        const char* words;
    } cases[] = {
        {"[15] その他の設定/着信ベル回数: sent 5, device holds 2", "sent device holds"},
        {"（ovractl settings restore で戻せます）", "ovractl settings restore"},
        {"RTCの内容は です。", "RTC"},
        {"Ovraの FAX-ID、COM3、cog.txt と *.mot、%s", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Joined(shown_texts::ForeignWords(c.text)), c.words) << c.text;
    // Escapes in the source are blanks between words.
    const auto literals = shown_texts::LiteralsOf("x = J(\"済み\\r\\nRTC\"); // \"注 RTC\"\n", "a.cpp", false);
    ASSERT_EQ(literals.size(), 1u);
    EXPECT_EQ(literals[0].text, "済み  RTC");
    EXPECT_EQ(literals[0].where, "a.cpp:1");
}

TEST(OnlyJapanese, EveryWindowTextAndMessageOfTheQtProgram) {
    std::vector<shown_texts::Text> texts = shown_texts::SourceTexts(OVRA_SOURCE_DIR, "qt");
    ASSERT_GT(texts.size(), 300u); // the sources were found
    for (shown_texts::Text& t : shown_texts::RunTimeTexts()) texts.push_back(std::move(t));
    for (const shown_texts::Text& t : texts) {
        if (shown_texts::OnlyOvractlShows(t)) continue;
        const std::vector<std::string> words = shown_texts::ForeignWords(t.text);
        EXPECT_TRUE(words.empty()) << t.where << ": \"" << t.text << "\": " << Joined(words);
    }
}

} // namespace
