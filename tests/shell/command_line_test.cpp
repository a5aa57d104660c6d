/*
 * Checks how the program's arguments become a CommandLine, either from one raw string or from
 * argv, whose words are joined first. The ordinary form loses its outer spaces, is put in capitals
 * and is cut at the last space into fleet file and result name. A lower-case --edit with exactly
 * one word after it takes another path, which keeps the name as typed and leaves commandLine
 * empty. Two flags report trouble separately: rejected for words that do not fit the form, badName
 * for a word that code page 866 cannot hold unchanged.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include "base/cp866.h"

namespace af {
namespace {

TEST(CommandLine, SplitsAtTheLastSpace) {
    struct Case {
        const char* tail;
        const char* commandLine;
        const char* fleet;
        const char* result;
        bool rejected;
    };
    // The fleet name may have 12 characters and the result name 8, and the rows with 13 and 9 are
    // rejected. A lone word becomes the result name and is rejected, while an empty line is not. A
    // tab does not separate words.
    const Case cases[] = {
        {"", "", "", "", false},
        {"    ", "", "", "", false},
        {"fleet.flt result", "FLEET.FLT RESULT", "FLEET.FLT", "RESULT", false},
        {"  FLEET.FLT RESULT  ", "FLEET.FLT RESULT", "FLEET.FLT", "RESULT", false},
        {"ABCDEFGH.FLT ABCDEFGH", "ABCDEFGH.FLT ABCDEFGH", "ABCDEFGH.FLT", "ABCDEFGH", false},
        {"ABCDEFGHI.FLT R", "ABCDEFGHI.FLT R", "ABCDEFGHI.FLT", "R", true},
        {"F ABCDEFGHI", "F ABCDEFGHI", "F", "ABCDEFGHI", true},
        {"single", "SINGLE", "", "SINGLE", true},
        {"a b c", "A B C", "A B", "C", false},
        {"a  c", "A  C", "A ", "C", false},
        {"a\tb c", "A\tB C", "A\tB", "C", false},
        {"\xA0\xA1 x", "\xA0\xA1 X", "\xA0\xA1", "X", false},  // code page 866 letters stay
    };
    for (const Case& c : cases) {
        const CommandLine got = splitCommandLine(c.tail);
        EXPECT_EQ(got.commandLine, c.commandLine) << '"' << c.tail << '"';
        EXPECT_EQ(got.fleetFileName, c.fleet) << '"' << c.tail << '"';
        EXPECT_EQ(got.resultName, c.result) << '"' << c.tail << '"';
        EXPECT_EQ(got.rejected, c.rejected) << '"' << c.tail << '"';
    }
}

TEST(CommandLine, EditOpensAFleetFile) {
    struct Case {
        const char* tail;
        const char* edit;  // nullptr: not the edit form
        const char* commandLine;
        bool rejected;
    };
    // Anything but one word after --edit is rejected, even "--edit a b", whose halves "--EDIT A"
    // and "B" would fit the ordinary lengths. "--editor" and "--EDIT" are plain fleet names.
    const Case cases[] = {
        {"--edit fleet.flt", "fleet.flt", "", false},
        {"  --edit   Fleet.Flt  ", "Fleet.Flt", "", false},
        {"--edit a_long_fleet_name.flt", "a_long_fleet_name.flt", "", false},
        {"--edit", nullptr, "--EDIT", true},
        {"--edit   ", nullptr, "--EDIT", true},
        {"--edit fleet.flt result", nullptr, "--EDIT FLEET.FLT RESULT", true},
        {"--edit a b", nullptr, "--EDIT A B", true},
        {"--editor x", nullptr, "--EDITOR X", false},
        {"--EDIT x", nullptr, "--EDIT X", false},
        {"x --edit", nullptr, "X --EDIT", false},
    };
    for (const Case& c : cases) {
        const CommandLine got = splitCommandLine(c.tail);
        EXPECT_EQ(got.editFileName.value_or("<none>"), c.edit ? c.edit : "<none>")
            << '"' << c.tail << '"';
        EXPECT_EQ(got.commandLine, c.commandLine) << '"' << c.tail << '"';
        EXPECT_EQ(got.rejected, c.rejected) << '"' << c.tail << '"';
    }
}

TEST(CommandLine, JoinsArgumentsWithSingleSpaces) {
    // The first element is the program's name and is left out of the line.
    const char* argv[] = {"antifleet", "fleet.flt", "result"};
    EXPECT_EQ(readCommandLine(3, argv).commandLine, "FLEET.FLT RESULT");
    EXPECT_EQ(readCommandLine(1, argv).commandLine, "");
    // Letters, not bytes: a five-letter Cyrillic result name is within 8.
    const char* cyrillic[] = {"antifleet", "флот.flt", "итоги"};
    // "итоги" is 10 bytes in UTF-8 but 5 in code page 866, where the length is measured.
    const CommandLine words = readCommandLine(3, cyrillic);
    EXPECT_FALSE(words.rejected);
    EXPECT_FALSE(words.badName);
    EXPECT_EQ(words.resultName, cp866("итоги"));
}

// A word the code page cannot hold as it is would name another file once
// the rest is dropped ("R€" would be "R").
TEST(CommandLine, AWordThatIsNoNameIsMarked) {
    struct Case {
        const char* name;
        const char* fleet;
        const char* result;
        bool badName;
    };
    // The overlong bytes E0 80 AF would decode to a slash and turn the name into D/R, a file in
    // another folder.
    const Case cases[] = {
        {"plain", "FLEET.FLT", "RESULT", false},
        {"Cyrillic", "флот.flt", "Щит", false},
        {"a letter the code page lacks", "FLEET.FLT", "résumé", true},
        {"the euro sign", "FLEET.FLT", "R€", true},
        {"in the fleet file name", "fl€et.flt", "RESULT", true},
        {"a byte that is no UTF-8", "FLEET.FLT", "R\xFF", true},
        {"a character cut short", "FLEET.FLT", "R\xD0", true},
        {"an overlong /", "FLEET.FLT", "D\xE0\x80\xAFR", true},
        {"an overlong NUL", "FLEET.FLT", "R\xC0\x80", true},
        {"nothing left of it", "FLEET.FLT", "\xFF", true},
    };
    for (const Case& c : cases) {
        const char* argv[] = {"antifleet", c.fleet, c.result};
        EXPECT_EQ(readCommandLine(3, argv).badName, c.badName) << c.name;
    }
    const char* alone[] = {"antifleet", "\xFF"};
    // The joined line is as empty as with no arguments at all, so only badName tells the two
    // apart.
    const CommandLine words = readCommandLine(2, alone);
    EXPECT_TRUE(words.badName);
    EXPECT_EQ(words.commandLine, "");
}

}  // namespace
}  // namespace af
