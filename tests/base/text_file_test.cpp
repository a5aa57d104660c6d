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

// Beyond tailLimit nothing is read: a line that starts before shows from
// there, and a character cut there is left out.
TEST(TextFile, TheTailOfABigFile) {
    const std::string line(tailLimit + 100, 'x');
    EXPECT_EQ(textTail(textFileOf(line + "\nlast"), 30),
              std::string(tailLimit - 5, 'x') + "\nlast");

    std::string frames;  // 3 bytes each, so the cut falls inside one
    while (frames.size() < tailLimit + 10) frames += "═";
    ASSERT_NE((frames.size() - tailLimit) % 3, 0u);
    EXPECT_EQ(textTail(textFileOf(frames), 30), std::string(tailLimit / 3, '\xcd'));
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
