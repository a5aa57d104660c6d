/*
 * Checks the text made for designed anti-ships against a whole record written out by hand. A test
 * fills rows of an AntiFleet, gives the enemies in the same rows their names, and lets
 * nameAntiShips derive the anti-ships' names before antiShipFileText turns the fleet into text.
 * That order matters, because the name stored in the row becomes the record's first line.
 */
#include "files/anti_ship_text.h"

#include <gtest/gtest.h>

#include <string>

#include "anti_ship_fixtures.h"

namespace af {
namespace {

using namespace test;

TEST(AntiShipFileText, WorkedExample) {
    AntiFleet antiFleet;
    EnemyFleet enemies;
    antiFleet.row(3) = design(12, 25.5f, 40.25f, 153, 90, 80);
    enemies.row(3).name = "Raider";
    nameAntiShips(antiFleet, enemies);
    EXPECT_EQ(antiFleet.row(3).name, "ANTI_Raider");
    EXPECT_EQ(antiShipFileText(antiFleet, own), raiderRecord);
}

TEST(AntiShipFileText, TheNameLineHoldsNoLeadingBlankAndNoLineEnd) {
    struct Case {
        const char* enemy;
        const char* anti;
        const char* line;  // the record's first line
    };
    const Case cases[] = {
        {"  Raider", "ANTI_Raider", "ANTI_Raider"},
        {"", "ANTI_", "ANTI_"},
        {"   ", "ANTI_", "ANTI_"},
        {" Big one ", "ANTI_Big one ", "ANTI_Big one "},
        // A line end in a name would break the record's 13 lines.
        {"Two\nlines\r", "ANTI_Two\nlines\r", "ANTI_Two_lines_"},
    };
    for (const Case& c : cases) {
        AntiFleet antiFleet;
        EnemyFleet enemies;
        antiFleet.row(1) = design(12, 25.5f, 40.25f, 153, 90, 80);
        enemies.row(1).name = c.enemy;
        nameAntiShips(antiFleet, enemies);
        EXPECT_EQ(antiFleet.row(1).name, c.anti) << '"' << c.enemy << '"';
        const std::string text = antiShipFileText(antiFleet, own);
        // The search is for CR and LF together, so a lone LF left in the name would stay in the
        // compared line and fail the test.
        EXPECT_EQ(text.substr(0, text.find("\r\n")), c.line) << '"' << c.enemy << '"';
        // Only the name may change the record's length. "ANTI_Raider" has 11 characters, so for
        // "ANTI_" the size must be that of raiderRecord less 11 plus 5.
        EXPECT_EQ(text.size(), raiderRecord.size() - 11 + std::string(c.line).size())
            << '"' << c.enemy << '"';
    }
}

TEST(AntiShipFileText, DesignedRowsInRowOrderEachOnItsOwn) {
    AntiFleet antiFleet;
    EnemyFleet enemies;
    antiFleet.row(3) = design(12, 25.5f, 40.25f, 153, 90, 80);
    enemies.row(3).name = "Raider";
    antiFleet.row(19) = design(9, 25.68f, 128.09f, 154.08f, 90, 80);
    enemies.row(19).name = "Last";
    // Seven of eight numbers set: not designed, no trace in the file.
    antiFleet.row(1) = design(1, 1, 1, 1, 1, 1);
    // One missing number is enough to leave the row out: it gets no name from its enemy and no
    // record.
    antiFleet.row(1).Ver_at = notEntered;
    enemies.row(1).name = "Half";
    nameAntiShips(antiFleet, enemies);
    EXPECT_EQ(antiFleet.row(1).name, "");

    AntiFleet alone;
    // Row 19 written alone gives the expected second record, so the comparison below shows that
    // row 3 has no influence on it.
    alone.row(19) = antiFleet.row(19);
    const std::string lastAlone = antiShipFileText(alone, own);

    const std::string text = antiShipFileText(antiFleet, own);
    EXPECT_EQ(text, raiderRecord + lastAlone);
    EXPECT_TRUE(text.starts_with(raiderRecord + "ANTI_Last\r\n"));
    EXPECT_TRUE(text.ends_with("\r\n\r\n"));
    AntiFleet none;
    EXPECT_EQ(antiShipFileText(none, own), "");
}

TEST(AntiShipFileText, WideValuesLengthenTheirLines) {
    AntiFleet antiFleet;
    antiFleet.row(1) = design(1, 12345.6f, 2, 74073.6f, 50, 50);
    const std::string text = antiShipFileText(antiFleet, own);
    // Numbers are set in a field of 7 characters, as in "  25.50". "12345.60" needs 8, so it is
    // written in full behind a "%" and the line grows instead of losing digits.
    EXPECT_NE(text.find("\r\nWeapon=%12345.60\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nAttack=%74073.60\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace af
