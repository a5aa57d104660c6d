#include "base/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/cp866.h"

namespace af {
namespace {

using namespace std::string_literals;

TEST(TextFile, TheTailFillsTheScreen) {
    struct Case {
        const char* name;
        std::string file;
        std::string tail;  // code page 866
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"fewer lines than rows", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"as many line ends as rows", "a\nb\nc\n", "b\nc\n"},
        {"more lines", "1\n2\n3\n4\n5", "3\n4\n5"},
        {"empty lines count", "1\n\n\n\n", "\n\n"},
        {"Ctrl-Z ends the text",
         "1\n2\n3\n4\n\x1a"
         "5\n6\n7\n",
         "3\n4\n"},
        {"UTF-8 is converted", "Ясно,\tтепло ═\r\n", cp866("Ясно,\tтепло ═\r\n")},
        {"code page 866 as it stands", cp866("Ясно\r\n"), cp866("Ясно\r\n")},
        {"a character the code page lacks", "€ 5 «x» °C\n",
         "? 5 ?x? \xf8"
         "C\n"},
        {"no byte-order mark", "\xef\xbb\xbfok ё\n", cp866("ok ё\n")},
        {"the code page's first and last characters", "Ая\u00a0\n", "\x80\xef\xff\n"},
        {"ASCII alone", "plain\x01\n", "plain\x01\n"},
        {"malformed UTF-8 is code page 866", "Я\xff\n", "Я\xff\n"},
        {"UTF-8 cut short at the end is code page 866", "Я\xd0", "Я\xd0"},
        {"overlong UTF-8 is code page 866", "Я\xc0\xaf", "Я\xc0\xaf"},
        {"only the tail is judged", "\xff\n1\n2\nЯ\n", cp866("2\nЯ\n")},
    };
    for (const Case& c : cases) EXPECT_EQ(textTail(textFileOf(c.file), 3), c.tail) << c.name;
}

// Beyond tailLimit only the line the tail begins inside is read, to count
// the cells of its part before: blanks stand for them, so its rows break
// where they would. A character cut there is left out.
TEST(TextFile, TheTailOfABigFile) {
    struct Case {
        const char* name;
        std::string before;  // the part of the long line before the tail
        int columns;
        std::size_t blanks;
    };
    const Case cases[] = {
        {"x's", std::string(105, 'x'), 80, 25},
        {"a whole number of rows", std::string(160, 'x'), 80, 0},
        {"on a wider screen", std::string(105, 'x'), 100, 5},
        {"a line end long before", "a\n" + std::string(105, 'x'), 80, 25},
        {"tabs to their stops", "\txx\t" + std::string(70, 'x') + "\t", 80, 8},
        {"control bytes take no cell", std::string(10, 'x') + "\r\x01", 80, 10},
        {"over several of the pieces read",
         std::string(300'000, 'x') + "\n" + std::string(200'001, 'x'), 80, 1},
    };
    for (const Case& c : cases) {
        const std::string file = c.before + std::string(tailLimit - 5, 'x') + "\nlast";
        EXPECT_EQ(textTail(textFileOf(file), 30, c.columns),
                  std::string(c.blanks, ' ') + std::string(tailLimit - 5, 'x') + "\nlast")
            << c.name;
    }

    // The row a line longer than the tail ends with is as long as with the
    // whole line typed.
    const std::string xs = std::string(300'001, 'x') + "\nthe end";
    const std::string tail = textTail(textFileOf(xs), 25, 80);
    EXPECT_EQ(tail.find('\n') % 80, 300'001u % 80);

    std::string frames;  // 3 bytes each, so the cut falls inside one
    while (frames.size() < tailLimit + 10) frames += "═";
    ASSERT_NE((frames.size() - tailLimit) % 3, 0u);
    const std::size_t before = (frames.size() - tailLimit) / 3 + 1;  // the cut one too
    EXPECT_EQ(textTail(textFileOf(frames), 30),
              std::string(before % 80, ' ') + std::string(tailLimit / 3, '\xcd'));
    const std::string cyrillic = "Я" + frames;
    EXPECT_EQ(textTail(textFileOf(cyrillic), 30),
              std::string((before + 1) % 80, ' ') + std::string(tailLimit / 3, '\xcd'));
}

// Whole characters are read past the decoder, a byte at a time they go
// through it: both ways give the same verdict and the same text, for every
// two-byte sequence and three-byte ones around each boundary of strict UTF-8;
// and shown in UTF-8 again, the text is what its code page 866 form shows.
TEST(TextFile, CharactersReadWholeAsByteByByte) {
    const auto both = [](const std::string& bytes) {
        Utf8Check whole;
        checkUtf8(whole, bytes);
        Utf8Check piecewise;
        for (const char c : bytes) checkUtf8(piecewise, std::string_view(&c, 1));
        EXPECT_EQ(isUtf8Text(whole), isUtf8Text(piecewise)) << testing::PrintToString(bytes);
        EXPECT_EQ(whole.malformed, piecewise.malformed) << testing::PrintToString(bytes);
        Utf8ToCp866 wholeConversion;
        std::string wholeText;
        convertUtf8(wholeConversion, bytes, wholeText);
        Utf8ToCp866 piecewiseConversion;
        std::string piecewiseText;
        for (const char c : bytes)
            convertUtf8(piecewiseConversion, std::string_view(&c, 1), piecewiseText);
        EXPECT_EQ(wholeText, piecewiseText) << testing::PrintToString(bytes);
        // Shown in UTF-8 again, mostly as the bytes are: the same as the
        // code page 866 text shown.
        Utf8ToCp866 shownConversion;
        std::string shown;
        convertUtf8Shown(shownConversion, bytes, shown);
        std::string expected;
        appendShownCp866AsUtf8(expected, wholeText);
        EXPECT_EQ(shown, expected) << testing::PrintToString(bytes);
    };
    // Every byte inside ASCII that is taken eight bytes at a time.
    for (int b = 0; b <= 0xFF; ++b)
        both("abcdefghij"s + static_cast<char>(b) + "klmnopqrstuvwxyz\tЯ\r\n");
    for (int lead = 0; lead <= 0xFF; ++lead)
        for (int next = 0; next <= 0xFF; ++next) {
            both("a"s + static_cast<char>(lead) + static_cast<char>(next) + "b");
            if (lead < 0xE0 || lead > 0xEF) continue;
            for (const int last : {0x41, 0x80, 0xBF, 0xC0})
                both("a"s + static_cast<char>(lead) + static_cast<char>(next) +
                     static_cast<char>(last) + "b");
        }
}

TEST(TextFile, AStreamIsTheWholeText) {
    // Far more than one piece read, so that characters fall across pieces.
    std::string utf8;
    std::string cp866Text;
    while (utf8.size() < 300000) {
        utf8 += "Ясно ═ € ";
        cp866Text += cp866("Ясно ═ ") + "? ";
    }
    struct Case {
        const char* name;
        std::string file;
        std::string shown;
    };
    const Case cases[] = {
        {"UTF-8", utf8, cp866Text},
        {"up to the Ctrl-Z", utf8 + "\x1a" + "after", cp866Text},
        {"UTF-8 to the Ctrl-Z, then malformed", utf8 + "\x1a\xff", cp866Text},
        {"code page 866", cp866Text, cp866Text},
        // What is malformed far into the file decides for the whole of it.
        {"malformed after many pieces", utf8 + "\xff", utf8 + "\xff"},
    };
    for (const Case& c : cases) {
        std::string shown;
        streamText(textFileOf(c.file), [&shown](std::string_view text) { shown += text; });
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

}  // namespace
}  // namespace af
