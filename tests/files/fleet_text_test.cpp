/*
 * Tests the fleet file's text in both directions without touching a disk. The reader takes text in
 * pieces through feedFleetText and gives its result in finishFleetText, while parseFleetFile does
 * the same for a whole text. The writer turns techs and rows into text with fleetFileText. Tables
 * pin down each direction alone, and the round trips then feed the writer's text to the reader.
 * Expected ships and techs come from the shared fixtures, where a value not entered is written as
 * -1.
 */
#include "files/fleet_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/number_forms.h"
#include "fleet_fixtures.h"

namespace af {
namespace {

using namespace test;

// Feeds the file one character at a time, the hardest way to cut it, and stops when the reader
// wants no more. The view points at the loop's own variable, so the reader must copy whatever it
// keeps before the next character comes.
std::optional<FleetFileContent> parseBytewise(std::string_view file) {
    FleetTextReader reader;
    for (const char c : file)
        if (!feedFleetText(reader, std::string_view(&c, 1))) break;
    return finishFleetText(reader);
}

// The format as the reader takes it: 9 characters are skipped, then up to four techs follow until
// a "*", then 13 characters are skipped, and after that come records of a name and ten values. A
// blank ends a field, a "*" ends a record, line ends are dropped and Ctrl-Z ends the file.
TEST(FleetFileReader, Table) {
    struct Case {
        const char* name;
        std::string file;
        TechLevels own;
        std::vector<EnemyShip> ships;
    };
    const std::string raiderLine = "Raider 20 2 15 30 0 3 4 5 3 2.5*\r\n";
    // The odd results follow from those rules. "Big one 20 2 ..." gives the name "Big", then "one"
    // reads as 0 and pushes the other values along, so 2.5 would be the eleventh and is lost. "5
    // 6\r\n4 3" loses its line end and gives 5, 64, 3 and 0. "-1-1-1-1" is a single field whose
    // number stops at the second minus, so the techs are -1, 0, 0 and 0.
    const Case cases[] = {
        {"worked example",
         head("5 6 4 3") + raiderLine + "Guard 10 1 8 12 0 1 3 3 3 3*\r\n",
         techs(5, 6, 4, 3),
         {ship("Raider", raider), ship("Guard", guard)}},
        {"old unset techs run together", head("-1-1-1-1"), techs(-1, 0, 0, 0), {}},
        {"old one tech set", head("5-1-1-1"), techs(5, 0, 0, 0), {}},
        {"unset techs apart", head("-1 -1 -1 -1"), techs(-1, -1, -1, -1), {}},
        {"leading blank starts field 2", head(" 5 6 4"), techs(0, 5, 6, 4), {}},
        {"missing techs are 0", head("5 6"), techs(5, 6, 0, 0), {}},
        {"fifth tech ignored", head("1 2 3 4 5"), techs(1, 2, 3, 4), {}},
        {"line ends dropped in the techs", head("5 6\r\n4 3"), techs(5, 64, 3, 0), {}},
        {"name with a blank",
         head("1 1 1 1") + "Big one 20 2 15 30 0 3 4 5 3 2.5*\r\n",
         techs(1, 1, 1, 1),
         {ship("Big", {0, 20, 2, 15, 30, 0, 3, 4, 5, 3})}},
        {"star in a name ends the record",
         head("1 1 1 1") + "Ra*der 20 2 15 30 0 3 4 5 3 2.5*\r\n",
         techs(1, 1, 1, 1),
         {ship("Ra", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), ship("der", raider)}},
        {"fewer than ten values are 0",
         head("1 1 1 1") + "Scout 5 1*\r\n",
         techs(1, 1, 1, 1),
         {ship("Scout", {5, 1, 0, 0, 0, 0, 0, 0, 0, 0})}},
        {"old empty name: first value is the name",
         head("1 1 1 1") + "20 2 15 30 0 3 4 5 3 2.5*\r\n",
         techs(1, 1, 1, 1),
         {ship("20", {2, 15, 30, 0, 3, 4, 5, 3, 2.5f, 0})}},
        {"old incomplete row joins the next",
         head("1 1 1 1") + "Scout 5 1 " + raiderLine,
         techs(1, 1, 1, 1),
         {ship("Scout", {5, 1, 0, 20, 2, 15, 30, 0, 3, 4})}},
        {"two blanks make an empty field",
         head("1 1 1 1") + "A 1  2*\r\n",
         techs(1, 1, 1, 1),
         {ship("A", {1, 0, 2, 0, 0, 0, 0, 0, 0, 0})}},
        {"new empty name",
         head("1 1 1 1") + " 20 2 15 30 0 3 4 5 3 2.5*\r\n",
         techs(1, 1, 1, 1),
         {ship("", raider)}},
        {"unset values read back",
         head("1 1 1 1") + "Scout 5 1 -1 -1 -1 -1 -1 -1 -1 -1*\r\n",
         techs(1, 1, 1, 1),
         {ship("Scout", {5, 1, no, no, no, no, no, no, no, no})}},
        {"last record without a star",
         head("1 1 1 1") + raiderLine + "Tail 1 2",
         techs(1, 1, 1, 1),
         {ship("Raider", raider), ship("Tail", {1, 2, 0, 0, 0, 0, 0, 0, 0, 0})}},
        {"only line ends after the last star",
         head("1 1 1 1") + raiderLine + "\r\n\r\n",
         techs(1, 1, 1, 1),
         {ship("Raider", raider)}},
        {"empty row section", head("5 6 4 3"), techs(5, 6, 4, 3), {}},
        {"LF line ends",
         "Your tech\n5 6 4 3*\nEnemy fleet\nRaider 20 2 15 30 0 3 4 5 3 2.5*\n",
         techs(5, 6, 4, 3),
         {ship("Raider", raider)}},
        {"line end inside a record",
         head("1 1 1 1") + "Raider 20 2 15\r\n 30 0 3 4 5 3 2.5*",
         techs(1, 1, 1, 1),
         {ship("Raider", raider)}},
        {"Ctrl-Z ends the file",
         head("1 1 1 1") + raiderLine + "\x1a" + "Guard 10 1 8 12 0 1 3 3 3 3*",
         techs(1, 1, 1, 1),
         {ship("Raider", raider)}},
        {"value texts",
         head(".5 1.234568E+07 12abc &H10") + "X .5 1E+07 x 12abc*",
         techs(0.5f, 12345680, 12, 16),
         {ship("X", {0.5f, 1e7f, 0, 12, 0, 0, 0, 0, 0, 0})}},
        // Through parseNumber's double, as a prompt or the editor reads it:
        // the midpoint between the two singles next to -1 rounds to even.
        {"a text next to a single's midpoint",
         head("5 6 4 -0.99999997019767761230468749999"),
         techs(5, 6, 4, -1),
         {}},
        {"beyond a single is infinite",
         head("1e39 -1e39 3.4e38 1"),
         techs(INFINITY, -INFINITY, 3.4e38f, 1),
         {}},
        {"skipped texts are not compared",
         "XXXXXXXXX5 6 4 3*YYYYYYYYYYYYYRaider 20 2 15 30 0 3 4 5 3 2.5*",
         techs(5, 6, 4, 3),
         {ship("Raider", raider)}},
        {"exactly 13 after the star",
         "Your tech\r\n1 2 3 4*\r\nEnemy fleet",
         techs(1, 2, 3, 4),
         {}},
        {"code page 866 name",
         head("1 1 1 1") + "\x8a\xe0\xa5\xa9\xe1\xe0 20 2 15 30 0 3 4 5 3 2.5*",
         techs(1, 1, 1, 1),
         {ship("\x8a\xe0\xa5\xa9\xe1\xe0", raider)}},
    };
    for (const Case& c : cases) {
        const std::optional<FleetFileContent> content = parseFleetFile(c.file);
        // An empty result must end the test here, since reading through an empty optional is
        // undefined.
        ASSERT_TRUE(content) << c.name;
        expectSameTechs(content->own, c.own, c.name);
        expectSameShips(content->ships, c.ships, c.name);
        EXPECT_FALSE(content->beyondFleet) << c.name;
        // The file read a byte at a time, as a file cut anywhere between two
        // reads, gives the same.
        const std::optional<FleetFileContent> bytewise = parseBytewise(c.file);
        ASSERT_TRUE(bytewise) << c.name;
        expectSameTechs(bytewise->own, c.own, c.name + std::string(", bytewise"));
        expectSameShips(bytewise->ships, c.ships, c.name + std::string(", bytewise"));
    }
}

TEST(FleetFileReader, EndsTooEarly) {
    struct Case {
        const char* name;
        std::string file;
    };
    // Each file stops just short of one part of the head. "Your tec" has 8 of the first 9
    // characters, and "\r\nEnemy flee" has 12 of the 13 after the star. A star among the first 9
    // is skipped like any other character there, so it doesn't end the techs. In each case the
    // result is empty, not a fleet without ships.
    const Case cases[] = {
        {"empty file", ""},
        {"within the first 9", "Your tec"},
        {"no star after the techs", "Your tech\r\n5 6 4 3\r\nEnemy fleet\r\n"},
        {"star among the first 9", "Your*tech\r\n5 6 4 3"},
        {"12 after the star", "Your tech\r\n5 6 4 3*\r\nEnemy flee"},
        {"Ctrl-Z in the head", "Your tech\r\n5 6\x1a 4 3*\r\nEnemy fleet\r\nRaider*"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(parseFleetFile(c.file)) << c.name;
        EXPECT_FALSE(parseBytewise(c.file)) << c.name << ", bytewise";
    }
}

TEST(FleetFileReader, StopsOnceA20thRecordBegins) {
    // A file that exactly fills the fleet. Its last record already ends in a line end, so each
    // case's text begins where a 20th record would.
    std::string fleet19 = head("1 1 1 1");
    for (int k = 1; k <= 19; ++k) fleet19 += "S" + std::to_string(k) + " 1 1 1 1 1 1 1 1 1 1*\r\n";
    struct Case {
        const char* name;
        std::string after;  // what follows the 19th record's "*"
        bool beyondFleet;
    };
    // What counts is the first character that isn't a line end. A blank or a lone "*" already
    // begins a record, though it names no ship, whereas Ctrl-Z ends the file before one can begin.
    const Case cases[] = {
        {"nothing", "", false},
        {"line ends only", "\r\n\r\n", false},
        {"Ctrl-Z and a record",
         "\x1a"
         "S20 1*",
         false},
        {"a 20th record", "S20 1 1 1 1 1 1 1 1 1 1*\r\n", true},
        {"a 20th record without its star", "S20", true},
        {"an empty 20th record", "*", true},
        {"a blank begins a record", "\r\n ", true},
        // Nothing after the 20th record's first character is read: a file
        // that never ends is no different.
        {"a 20th record that goes on", "S" + std::string(100000, 'x'), true},
    };
    for (const Case& c : cases) {
        const std::string file = fleet19 + c.after;
        FleetTextReader reader;
        std::size_t fed = 0;
        // The character at which the reader says stop isn't counted, so fed ends as that
        // character's position in the file.
        while (fed < file.size() && feedFleetText(reader, std::string_view(file).substr(fed, 1)))
            ++fed;
        if (c.beyondFleet) {
            // The reader must stop at the 20th record's first character. For "\r\n " that is 2
            // past the end of fleet19, for "S20" it is 0 past it.
            EXPECT_EQ(fed, fleet19.size() + c.after.find_first_not_of("\r\n")) << c.name;
        }
        // Finishing after an early stop still has to give the 19 ships read so far.
        const std::optional<FleetFileContent> content = finishFleetText(reader);
        ASSERT_TRUE(content) << c.name;
        EXPECT_EQ(content->beyondFleet, c.beyondFleet) << c.name;
        ASSERT_EQ(content->ships.size(), 19u) << c.name;
        EXPECT_EQ(content->ships.back().name, "S19") << c.name;
    }
}

TEST(FleetFileReader, LongFieldsAreKeptShort) {
    // Long enough that a field kept whole would show, and that a digit dropped without being
    // counted would give a wrong value.
    const std::string zeros(300000, '0');
    struct Case {
        const char* name;
        std::string record;
        std::string shipName;
        Values values;
    };
    // Digits may be left out of what is kept, but their place must still count. A 3 with 300000
    // zeros is 3E+300000, and "E-300000" brings it back to 3. In the fraction the 7 stands in
    // place 300001 after the point, so "E300001" brings it back to 7. Zeros before a number or
    // inside an exponent change nothing: "1E", the zeros and "2" make 1E2, which is 100.
    const Case cases[] = {
        {"a long name keeps its first characters",
         std::string(nameLimit + 5000, 'N') + " 1",
         std::string(nameLimit, 'N'),
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"leading zeros", "X " + zeros + "25 " + zeros, "X", {25, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a long fraction", "X 2." + zeros + "1", "X", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"digits far past the point", "X ." + zeros + "1", "X", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a long whole number", "X 1" + zeros, "X", {INFINITY, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a long whole number brought back by its exponent",
         "X 3" + zeros + "E-300000",
         "X",
         {3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a long fraction brought back by its exponent",
         "X ." + zeros + "7E300001",
         "X",
         {7, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a long exponent", "X 1E" + zeros + "2", "X", {100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"tabs inside a value", "X 1\t2\t.\t5", "X", {12.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"text after a value",
         "X 7" + std::string(300000, 'x') + " 8",
         "X",
         {7, 8, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"fields after the tenth",
         "X 1 2 3 4 5 6 7 8 9 10 " + zeros + "1",
         "X",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        // The second tech is a 2 behind 300000 zeros, so the long fields are tried in the head as
        // well as in the record.
        const std::optional<FleetFileContent> content =
            parseFleetFile(head("1 " + zeros + "2") + c.record + "*");
        ASSERT_TRUE(content) << c.name;
        expectSameTechs(content->own, techs(1, 2, 0, 0), c.name);
        expectSameShips(content->ships, {ship(c.shipName, c.values)}, c.name);
    }
}

// Puts ships into the numbered rows and leaves the other rows as a new fleet has them, which lets
// a test place gaps between ships.
EnemyFleet fleetOf(const std::vector<std::pair<int, EnemyShip>>& rows) {
    EnemyFleet fleet;
    for (const auto& [row, s] : rows) fleet.row(row) = s;
    return fleet;
}

// A row is written when its name or any one of its ten values is entered, and it is then written
// whole, with -1 for what is missing. Empty rows leave no line, so the ships of rows 1 and 3 stand
// on neighbouring lines.
TEST(FleetFileWriter, Table) {
    struct Case {
        const char* name;
        TechLevels own;
        std::vector<std::pair<int, EnemyShip>> rows;
        std::string file;
    };
    // Characters that would end a field, a record or the file, or be dropped by the reader, become
    // "_" one for one: "A*B" with a Ctrl-Z after it becomes "A_B_". An empty name leaves the line
    // starting with a blank, which keeps the first value from being read as the name. Large values
    // are rounded to seven digits: 12345678 is written as 1.234568E+07.
    const Case cases[] = {
        {"worked example",
         techs(5, 6, 4, 3),
         {{1, ship("Raider", raider)}, {3, ship("Guard", guard)}},
         "Your tech\r\n5 6 4 3*\r\nEnemy fleet\r\nRaider 20 2 15 30 0 3 4 5 3 2.5*\r\n"
         "Guard 10 1 8 12 0 1 3 3 3 3*\r\n"},
        {"no rows, techs unset",
         techs(no, no, no, no),
         {},
         "Your tech\r\n-1 -1 -1 -1*\r\nEnemy fleet\r\n"},
        {"tech forms",
         techs(5, no, 0.5f, 2.5f),
         {},
         "Your tech\r\n5 -1 .5 2.5*\r\nEnemy fleet\r\n"},
        {"incomplete row written whole",
         techs(1, 1, 1, 1),
         {{2, ship("Scout", {5, 1, no, no, no, no, no, no, no, no})}, {4, ship("Raider", raider)}},
         head("1 1 1 1") +
             "Scout 5 1 -1 -1 -1 -1 -1 -1 -1 -1*\r\nRaider 20 2 15 30 0 3 4 5 3 2.5*\r\n"},
        {"name only",
         techs(1, 1, 1, 1),
         {{19, ship("Bob", {no, no, no, no, no, no, no, no, no, no})}},
         head("1 1 1 1") + "Bob -1 -1 -1 -1 -1 -1 -1 -1 -1 -1*\r\n"},
        {"tech C alone",
         techs(1, 1, 1, 1),
         {{1, ship("", {no, no, no, no, no, no, no, no, no, 7})}},
         head("1 1 1 1") + " -1 -1 -1 -1 -1 -1 -1 -1 -1 7*\r\n"},
        {"empty name starts with the blank",
         techs(1, 1, 1, 1),
         {{1, ship("", raider)}},
         head("1 1 1 1") + " 20 2 15 30 0 3 4 5 3 2.5*\r\n"},
        {"characters a name cannot carry",
         techs(1, 1, 1, 1),
         {{1, ship(" Big one", raider)}, {2, ship("A*B\x1a", guard)}, {3, ship("cr\rlf\n", guard)}},
         head("1 1 1 1") + "_Big_one 20 2 15 30 0 3 4 5 3 2.5*\r\nA_B_ 10 1 8 12 0 1 3 3 3 3*\r\n"
                           "cr_lf_ 10 1 8 12 0 1 3 3 3 3*\r\n"},
        {"value forms",
         techs(1, 1, 1, 1),
         {{1, ship("V", {0.5f, 12345678, 0.025f, 0, 1, 1, 1, 1, 1, 1})}},
         head("1 1 1 1") + "V .5 1.234568E+07 .025 0 1 1 1 1 1 1*\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fleetFileText(c.own, fleetOf(c.rows)), c.file) << c.name;
    }
}

// What the reader gives back for a written fleet: the rows that hold
// anything, moved up, with the characters a name cannot carry as "_".
void expectReadsBack(const TechLevels& own, const EnemyFleet& fleet, const std::string& label) {
    const std::string text = fleetFileText(own, fleet);
    const std::optional<FleetFileContent> content = parseFleetFile(text);
    ASSERT_TRUE(content) << label;
    expectSameTechs(content->own, own, label);
    std::vector<EnemyShip> want;
    // Each ship is a copy, so changing its name below leaves the fleet under test alone.
    for (EnemyShip s : fleet.rows) {
        // The writer's own rule for which rows to write, worked out here a second time from the
        // fleet. If that rule changes, this must change with it.
        bool holds = !s.name.empty();
        for (int c = 1; c <= enemyColumns; ++c) holds = holds || isEntered(column(s, c));
        if (!holds) continue;
        for (char& ch : s.name)
            if (ch == ' ' || ch == '*' || ch == '\x1a' || ch == '\r' || ch == '\n') ch = '_';
        // Skipped rows leave no gap: ships in rows 1, 3 and 7 are expected as records 1, 2 and 3.
        want.push_back(s);
    }
    // Names and values are compared in order, so a record that slipped into its neighbour would
    // show in both.
    expectSameShips(content->ships, want, label);
}

TEST(FleetFileRoundTrip, Table) {
    EnemyFleet full;
    // The name is in two literals because a hex escape takes in as many hex digits as follow it.
    // Joined, "\xaf12345" would be read as one character far too large. The name has 8 characters,
    // the most the editor's names have.
    for (EnemyShip& s : full.rows)
        s = ship(
            "\xae\xaf"
            "12345x",
            guard);
    struct Case {
        const char* name;
        TechLevels own;
        EnemyFleet fleet;
    };
    // Covers the rows that are easiest to lose: a row with no name and only its last value set,
    // names made up of characters that must be replaced, and a fleet with no free row. The names
    // "***" and eight blanks come back as "___" and eight underscores.
    const Case cases[] = {
        {"worked example", techs(5, 6, 4, 3),
         fleetOf({{1, ship("Raider", raider)}, {3, ship("Guard", guard)}})},
        {"nothing entered", techs(no, no, no, no), {}},
        {"rows 1, 3 and 7 move up", techs(5, no, 4, no),
         fleetOf({{1, ship("A", raider)}, {3, ship("B", guard)}, {7, ship("C", raider)}})},
        {"incomplete rows between", techs(1, 2, 3, 4),
         fleetOf({{1, ship("Scout", {5, 1, no, no, no, no, no, no, no, no})},
                  {2, ship("", {no, no, no, no, no, no, no, no, no, 3})},
                  {3, ship("Tail", {no, no, no, no, no, no, no, no, 9, no})}})},
        {"names with blanks and stars", techs(1, 1, 1, 1),
         fleetOf({{1, ship("Big one", raider)},
                  {2, ship("***", guard)},
                  {3, ship("        ", raider)}})},
        {"19 full rows", techs(9999, .001f, 0, 12.5f), full},
    };
    for (const Case& c : cases) expectReadsBack(c.own, c.fleet, c.name);
}

// Every fleet the editor can make: values typed as up to four digits and
// points, names of up to 8 one-byte keys (anything but Tab, Backspace, Enter
// and Esc), any subset entered.
TEST(FleetFileRoundTrip, GeneratedEditorFleets) {
    // A fixed seed, so that a failing trial comes up again on the next run. The distributions may
    // draw differently with another standard library.
    std::mt19937 random(866);
    // True once in the given number of calls on average, so chance(3) is true for about a third of
    // them.
    auto chance = [&random](int in) {
        return std::uniform_int_distribution<int>(1, in)(random) == 1;
    };
    auto typedValue = [&random] {
        // Points are drawn like digits, so texts such as "1..2" or "." occur and are given
        // whatever value parseNumber finds in them. At most four digits also fit well within a
        // single's precision, so the text form can give the same number back.
        const std::string_view keys = "0123456789.";
        std::string text;
        const int length = std::uniform_int_distribution<int>(1, 4)(random);
        for (int i = 0; i < length; ++i)
            text += keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(random)];
        // Goes through parseNumber's double and is then narrowed to a single, the way the reader
        // treats a field. Another path could round differently and make the exact comparison of
        // the techs fail.
        return static_cast<float>(parseNumber(text));
    };
    auto typedName = [&random] {
        std::string name;
        const int length = std::uniform_int_distribution<int>(0, 8)(random);
        // The loop counts the characters kept, not those drawn, so an excluded key is drawn again
        // and the name still reaches its length.
        while (static_cast<int>(name.size()) < length) {
            // Drawn as an int, since the standard distribution isn't defined for one-byte types.
            // It starts at 1, so a name holds no zero byte.
            const auto byte =
                static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 255)(random));
            if (byte == 8 || byte == 9 || byte == 13 || byte == 27) continue;
            // Blanks, stars and Ctrl-Z more often than chance would bring them.
            const std::uint8_t special[] = {' ', '*', 0x1a};
            // About one character in four is taken from the special ones, and the drawn byte is
            // used otherwise.
            name += static_cast<char>(random() % 4 == 0 ? special[random() % 3] : byte);
        }
        return name;
    };
    for (int trial = 0; trial < 500; ++trial) {
        TechLevels own;
        // Each tech is left unset about one time in three, so set and unset ones stand side by
        // side in the head.
        for (int order = 1; order <= 4; ++order)
            if (!chance(3)) techLevel(own, order) = typedValue();
        EnemyFleet fleet;
        for (EnemyShip& s : fleet.rows) {
            // Rows left untouched here make the gaps that the writer has to close up.
            if (chance(3)) continue;
            // About half of the rows used get all ten values. In the others each value is entered
            // with an even chance, so -1 can turn up in any column.
            const bool complete = chance(2);
            // About a quarter of the rows used stay without a name, which tries the line that
            // begins with a blank.
            if (!chance(4)) s.name = typedName();
            for (int c = 1; c <= enemyColumns; ++c)
                if (complete || chance(2)) column(s, c) = typedValue();
        }
        expectReadsBack(own, fleet, "trial " + std::to_string(trial));
        // A failure inside expectReadsBack only leaves that helper, so it is looked for here.
        // Stopping at the first bad trial keeps the output to one fleet, named by its trial
        // number.
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
}  // namespace af
