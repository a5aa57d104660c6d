#include "help/help_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/cp866.h"

namespace af {
namespace {

TEST(HelpText, EveryLineFitsThePanelAndIsNotEmpty) {
    const auto& text = helpText();
    ASSERT_EQ(text.size(), 248u);
    for (std::size_t i = 0; i < text.size(); ++i) {
        EXPECT_FALSE(text[i].empty()) << "line " << i + 1;
        EXPECT_LE(text[i].size(), 15u) << "line " << i + 1;
    }
}

// A character the code page lacks would be dropped silently by the
// conversion; coming back to the same UTF-8 proves nothing was lost.
TEST(HelpText, EveryLineSurvivesCodePage866) {
    const auto& source = helpTextUtf8();
    const auto& text = helpText();
    for (std::size_t i = 0; i < source.size(); ++i)
        EXPECT_EQ(cp866ToUtf8(text[i]), source[i]) << "line " << i + 1;
}

TEST(HelpText, SpotLines) {
    struct Case {
        int line;
        const char* utf8;
    };
    const Case cases[] = {
        {1, "Программа для"},    {2, "расчёта"},         {4, "Версия 1.50"},
        {7, "программы, "},  // trailing space
        {16, "до 20 кораблей."}, {31, "Итак, D - тех-"}, {33, "телей, W - "},
        {34, "оружие, S - "},    {35, "защита, С - "},  // Cyrillic С, as the text has always had it
        {113, "этом, имея, "},   {162, "(Ver_def) и"},   {236, "ANTI_"},
        {244, "Alt+S. Файл"},    {247, ".flt"},          {248, "==============="},
    };
    const auto& text = helpText();
    for (const Case& c : cases)
        EXPECT_EQ(text[static_cast<std::size_t>(c.line - 1)], cp866(c.utf8)) << "line " << c.line;
}

TEST(HelpText, CodePageBytesOfLettersThatLookAlike) {
    const auto& text = helpText();
    EXPECT_EQ(text[1], "\xE0\xA0\xE1\xE7\xF1\xE2\xA0");  // "расчёта", ё is 0xF1
    EXPECT_EQ(text[34].substr(8, 1), "\x91");            // Cyrillic С, not Latin C
    EXPECT_EQ(text[32].substr(7, 1), "W");
}

TEST(HelpText, LastPageEndsWithTheSeparator) {
    const auto& text = helpText();
    // Lines 233..248 are the last page; its bottom row is the separator.
    EXPECT_EQ(text[247], std::string(15, '='));
    EXPECT_EQ(text[4], std::string(15, '='));
}

}  // namespace
}  // namespace af
