/*
 * Scripted answers drive the design dialogue, and the tests check what it places on the screen and
 * what it stores. runDesignDialogue goes through the complete enemy rows in ascending order, asks
 * for Speed, Ver_def, Ver_at and M, and writes the design to the anti-ship row of the same number.
 * ScriptDisplay records the texts placed, while ScriptedScreen holds the cells still visible. Too
 * few keys end in InputEnded and run reports leftover ones, so a key string also fixes how many
 * questions are asked.
 */
#include "design/dialogue.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../support/script_display.h"
#include "../support/scripted_screen.h"
#include "../support/temp_folder.h"
#include "base/run_end.h"

namespace af {
namespace {

namespace fs = std::filesystem;

using Values = std::array<float, enemyColumns>;
// The first five values are D, A, W, S and C, as the verdict screen shows them for the Raider.
// Answered with 5, 90 and 80, the Raider calls for a ship of about 162.77 and the Guard for one of
// about 34.70; whether M lies below, just above or far above that mass decides the verdict.
const Values raider{20, 2, 15, 30, 0, 3, 4, 5, 3, 2.5f};
const Values guard{10, 1, 8, 12, 0, 1, 3, 3, 3, 3};

// Columns count from 1 and the array from 0, hence the c - 1. A notEntered among the values makes
// the row incomplete.
EnemyShip ship(std::string name, const Values& values) {
    EnemyShip s;
    s.name = std::move(name);
    for (int c = 1; c <= enemyColumns; ++c) column(s, c) = values[static_cast<std::size_t>(c - 1)];
    return s;
}

bool untouched(const AntiShip& a) {
    for (int c = 1; c <= antiShipColumns; ++c)
        if (isEntered(column(a, c))) return false;
    return true;
}

// Each run happens in a fresh folder, with the own techs 5, 6, 4, 3; own C
// unset by default, so that no file is asked for.
class Dialogue : public test::InTempFolder {
protected:
    void SetUp() override {
        InTempFolder::SetUp();
        program.own = TechLevels{5, 6, 4, notEntered};
    }
    // The dialogue to its end, every typed key used.
    void run(const std::string& keys) {
        display.type(keys);
        runDesignDialogue(program, display);
        EXPECT_TRUE(display.keys.empty()) << display.keys.size() << " keys left";
    }
    std::vector<std::string> ships() const { return display.startingWith("Ship #"); }

    Program program;
    test::ScriptDisplay display;
};

TEST_F(Dialogue, NoCompleteRowAsksNothing) {
    // Nine of ten values, or a bare name, do not make a complete row. As no key is queued, even
    // one prompt would end the run in InputEnded.
    program.enemies.row(1) = ship("Nine", {1, 1, 1, 1, 1, 1, 1, 1, 1, notEntered});
    program.enemies.row(2).name = "Named";
    run("");
    EXPECT_TRUE(ships().empty());
    EXPECT_EQ(display.count("Speed="), 0);
    EXPECT_EQ(display.placed.front().text, "<clear>");
    EXPECT_TRUE(untouched(program.antiFleet.row(1)));
}

TEST_F(Dialogue, PromptsStandInTheirPlaces) {
    program.enemies.row(7) = ship("Guard", guard);
    run("5\r90\r80\r-1\r");
    EXPECT_EQ(display.count(1, 30, "Ship #7"), 1);
    EXPECT_EQ(display.count(1, 1, "To exit this ship enter -1"), 1);
    EXPECT_EQ(display.count(2, 1, "Speed="), 1);
    EXPECT_EQ(display.count(3, 1, "Ver_def="), 1);
    EXPECT_EQ(display.count(4, 1, "Ver_at="), 1);
    EXPECT_EQ(display.count(5, 1, "M="), 1);
    EXPECT_EQ(display.count("? "), 0);
}

// Ship 1 left at Ver_at; at ship 2's first prompt the screen names the
// enemy, and nothing of ship 1's answers stands on the prompt rows.
TEST_F(Dialogue, EachShipsPromptsStartClean) {
    program.enemies.row(1) = ship("Raider", raider);
    program.enemies.row(2) = ship("Guard", guard);
    test::ScriptedScreen screen;
    screen.script({"5\r90\r-1\r"});
    // The exception is the wanted stop: the keys run out at ship 2's Speed prompt, and the cells
    // stay as they were at that moment.
    EXPECT_THROW(runDesignDialogue(program, screen.display), InputEnded);
    const ScreenModel& now = screen.screen();
    EXPECT_EQ(test::cellText(now, 1, 30, 15), "Ship #2 - Guard");
    EXPECT_EQ(test::cellText(now, 2, 1, 10), "Speed=    ");
    for (int row = 3; row <= 5; ++row)
        EXPECT_EQ(test::cellText(now, row, 1, 10), std::string(10, ' ')) << "row " << row;
}

// One verdict screen of each kind, as the screen model holds it when the
// dialogue next reads a key: today's texts in their places, and on rows 8
// to 18 what was built.
TEST_F(Dialogue, VerdictScreensSayWhatWasBuilt) {
    struct Case {
        const char* name;
        const char* keys;
        std::vector<std::pair<int, std::string>> rows;  // text from column 1
        int messageRow, messageColumn;
        const char* message;
    };
    // Shown figures are rounded so that they do not promise too much: with M=100 the free mass
    // -62.7701 shows as -62.78, with M=164 the 1.2299 shows as 1.22, and the least M goes up to
    // 162.78. The speed is cut as well: 100 x 9 / 162.77 is about 5.529 and shows as 5.52.
    const Case cases[] = {
        {"Unable",
         "5\r90\r80\r100\r",
         {{7, "Ship mass= 162.7701"},
          {8, "Enemy #1 Raider: D 20  A 2  W 15  S 30  C 0"},
          {9, "Masses: Drive 9, Weapon 25.68, Shield 128.09"},
          {10, "Speed: 5 asked, 5.52 reached"},
          {15, "Free mass: -62.78"},
          {16, "Least M=162.78; within M=100, the other answers as typed:"},
          {17, "  not reachable at any speed, Ver_def up to 58.44 %, no Ver_at fits"}},
         19,
         15,
         "Unable to create this ship - change mass, speed or ver"},
        {"Spare, the speed short",
         "60\r90\r80\r1000\r",
         {{7, "Ship mass= 397.2374"},
          {10, "Speed: 60 asked, 50.09 reached"},
          {11, "  the drive stopped at the drive-mass limit of 50 %"},
          {16, "Free mass: 602.76"}},
         19,
         1,
         "OK!, but if you want, you can add some modules"},
        {"OK",
         "5\r90\r80\r164\r",
         {{7, "Ship mass= 162.7701"}, {15, "Free mass: 1.22"}},
         19,
         35,
         "OK!"},
    };
    for (const Case& c : cases) {
        Program fleet;
        fleet.own = program.own;
        fleet.enemies.row(1) = ship("Raider", raider);
        test::ScriptedScreen screen;
        screen.script({c.keys});
        // Unable and Spare wait for another answer and run out of keys, while OK finishes the last
        // ship and returns normally, so a throw cannot be demanded of all three.
        try {
            runDesignDialogue(fleet, screen.display);
        } catch (const InputEnded&) {
            // The next prompt, or "Do you want", was waiting for a key.
        }
        const ScreenModel& now = screen.screen();
        for (const auto& [row, text] : c.rows) {
            EXPECT_EQ(test::cellText(now, row, 1, static_cast<int>(text.size())), text)
                << c.name << ", row " << row;
        }
        const std::string message = c.message;
        EXPECT_EQ(
            test::cellText(now, c.messageRow, c.messageColumn, static_cast<int>(message.size())),
            message)
            << c.name;
    }
}

TEST_F(Dialogue, MinusOneAtAnyPromptLeavesTheShipUntouched) {
    struct Case {
        const char* name;
        std::string keys;
    };
    // In the last case the refused x repeats the M prompt alone, not the whole ship: the -1 still
    // answers M, and "Ship #1" is placed once.
    const Case cases[] = {
        {"Speed", "-1\r"},
        {"Ver_def", "5\r-1\r"},
        {"Ver_at", "5\r90\r-1\r"},
        {"M", "5\r90\r80\r-1\r"},
        {"M after a redo", "5\r90\r80\rx\r-1\r"},
    };
    for (const Case& c : cases) {
        program.antiFleet = AntiFleet{};
        program.enemies.row(1) = ship("Raider", raider);
        program.enemies.row(2) = ship("Guard", guard);
        display = test::ScriptDisplay{};
        // After the -1 the dialogue moves on to the Guard, where M=40 leaves about 5.3 free and N
        // answers the question about spare mass.
        run(c.keys + "5\r90\r80\r40\rN\r");
        EXPECT_TRUE(untouched(program.antiFleet.row(1))) << c.name;
        EXPECT_EQ(ships(), (std::vector<std::string>{"Ship #1", "Ship #2"})) << c.name;
        EXPECT_TRUE(rowDesigned(program.antiFleet.row(2))) << c.name;
    }
}

TEST_F(Dialogue, UnableAsksAgainAndAShipLeftKeepsThatDesign) {
    program.enemies.row(1) = ship("Raider", raider);
    // M=100 is too small for 162.77, so the ship is asked again and -1 at its Speed prompt leaves
    // it. Unlike a -1 before the first verdict, this keeps the design already stored.
    run("5\r90\r80\r100\r-1\r");
    const AntiShip& a = program.antiFleet.row(1);
    EXPECT_TRUE(rowDesigned(a));
    EXPECT_EQ(a.Ver_def, 90);
    EXPECT_EQ(a.Ver_at, 80);
    EXPECT_EQ(a.Drive, 9);
    EXPECT_EQ(a.Ammo, 1);
    EXPECT_EQ(a.Cargo, 0);
    EXPECT_NEAR(a.Weapon, 25.68, 0.005);
    EXPECT_NEAR(a.Shield, 128.09, 0.005);
    // Attack is the weapon mass times own W: 25.68 x 6 = 154.08. The tolerance of 0.005 suits
    // expected values written to two decimals.
    EXPECT_NEAR(a.Attack, 154.08, 0.005);
    EXPECT_EQ(ships(), (std::vector<std::string>{"Ship #1", "Ship #1"}));

    // The verdict screen: cleared, row 7 blanked, the mass, the message.
    std::size_t mass = 0;
    while (mass < display.placed.size() && !display.placed[mass].text.starts_with("Ship mass="))
        ++mass;
    // The next checks read the two entries before the mass, and with a smaller index the unsigned
    // mass - 2 would wrap around.
    ASSERT_GE(mass, 2u);
    EXPECT_EQ(display.placed[mass - 2].text, "<clear>");
    EXPECT_EQ(display.placed[mass - 1].text, std::string(30, ' '));
    EXPECT_EQ(display.placed[mass - 1].row, 7);
    EXPECT_EQ(display.count(7, 1, "Ship mass= 162.7701 "), 1);
    EXPECT_EQ(display.count(19, 15, "Unable to create this ship - change mass, speed or ver"), 1);
    EXPECT_EQ(display.count(19, 35, "OK!"), 0);
}

TEST_F(Dialogue, FitsShowsTheOkScreen) {
    program.enemies.row(1) = ship("Raider", raider);
    // M=164 leaves about 1.23 free, little enough for the dialogue to skip the question about
    // adding modules.
    run("5\r90\r80\r164\r");
    EXPECT_EQ(display.count(7, 1, "Ship mass= 162.7701 "), 1);
    EXPECT_EQ(display.count(19, 35, "OK!"), 1);
    EXPECT_EQ(ships().size(), 1u);
}

TEST_F(Dialogue, SpareAnswers) {
    const std::string spare =
        "OK!, but if you want, you can add some modules - there is free mass on the ship";
    struct Case {
        const char* M;  // the Guard weighs 34.69778
        const char* answer;
        int asked;  // times the ship was asked
        int okScreens;
    };
    // After a no, the OK screen depends on the free mass: 2.8 still shows it, 3.5 does not. A
    // single y in either case, with or without blanks around it, means yes; "yes" and an empty
    // line mean no. In the two yes rows the one OK screen comes from the second request, whose
    // M=35 leaves about 0.3.
    const Case cases[] = {
        {"37.5", "N", 1, 1},  // free mass 2.8
        {"38.2", "N", 1, 0},  // free mass 3.5: no OK screen
        {"37", "n", 1, 1},   {"37", "", 1, 1},  {"37", "yes", 1, 1},
        {"37", " Y ", 2, 1}, {"37", "y", 2, 1},
    };
    for (const Case& c : cases) {
        program.antiFleet = AntiFleet{};
        program.enemies.row(1) = ship("Guard", guard);
        display = test::ScriptDisplay{};
        const std::string request = std::string("5\r90\r80\r") + c.M + "\r";
        // Asked again: a request that fits leaves the ship.
        run(request + c.answer + "\r" + (c.asked == 2 ? "5\r90\r80\r35\r" : ""));
        const std::string label = std::string(c.M) + " \"" + c.answer + "\"";
        EXPECT_EQ(static_cast<int>(ships().size()), c.asked) << label;
        EXPECT_EQ(display.count(19, 35, "OK!"), c.okScreens) << label;
        EXPECT_EQ(display.count(19, 1, spare), 1) << label;
        EXPECT_EQ(display.count(20, 30, "Do you want"), 1) << label;
        EXPECT_EQ(display.count("? "), 1) << label;
        EXPECT_EQ(display.count(20, 30, std::string(30, ' ')), 1) << label;
        EXPECT_TRUE(rowDesigned(program.antiFleet.row(1))) << label;
    }
}

TEST_F(Dialogue, OnlyCompleteRowsAreAsked) {
    program.enemies.row(3) = ship("Guard", guard);
    program.enemies.row(8) = ship("Raider", raider);
    program.enemies.row(5) = ship("Nine", {1, 1, 1, 1, 1, notEntered, 1, 1, 1, 1});
    // The answers follow row order: M=35 suits the Guard on row 3 and M=164 the Raider on row 8.
    // Asked the other way round, 35 would be too little for the Raider.
    run("5\r90\r80\r35\r5\r90\r80\r164\r");
    EXPECT_EQ(ships(), (std::vector<std::string>{"Ship #3", "Ship #8"}));
    EXPECT_TRUE(rowDesigned(program.antiFleet.row(3)));
    EXPECT_TRUE(rowDesigned(program.antiFleet.row(8)));
    EXPECT_TRUE(untouched(program.antiFleet.row(5)));
}

TEST_F(Dialogue, WithoutOwnCTheShipIsStillDesigned) {
    program.enemies.row(1) = ship("Guard", guard);
    // Four answers are queued and no more, so a further question about the missing own C would end
    // the run in InputEnded.
    run("5\r90\r80\r35\r");
    EXPECT_TRUE(rowDesigned(program.antiFleet.row(1)));
}

TEST_F(Dialogue, RowsWithoutAResultAreNamedAndPassed) {
    struct Case {
        const char* name;
        TechLevels own;
        EnemyShip first;
        std::string reason;
        int reasons;       // an own tech stops row 2 as well
        const char* keys;  // for row 2, asked when the own techs allow it
    };
    // A bad own tech stops both rows and no key is needed, so its reason is placed twice. A zero
    // enemy mass concerns row 1 alone, and row 2 goes on to be asked and designed.
    const Case cases[] = {
        {"own D not entered",
         {notEntered, 6, 4, 3},
         ship("Guard", guard),
         "Own tech D is not entered.",
         2,
         ""},
        {"own W 0", {5, 0, 4, 3}, ship("Guard", guard), "Own tech W must be above 0.", 2, ""},
        {"enemy mass 0",
         {5, 6, 4, notEntered},
         ship("Zero", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "Enemy ship mass must be above 0.",
         1,
         "5\r90\r80\r35\r"},
    };
    for (const Case& c : cases) {
        program = Program{};
        program.own = c.own;
        program.enemies.row(1) = c.first;
        program.enemies.row(2) = ship("Guard", guard);
        display = test::ScriptDisplay{};
        run(c.keys);
        EXPECT_EQ(display.count(1, 30, "Ship #1"), 1) << c.name;
        EXPECT_EQ(display.count(1, 30, "Ship #2"), 1) << c.name;
        EXPECT_EQ(display.count(19, 1, c.reason), c.reasons) << c.name;
        EXPECT_TRUE(untouched(program.antiFleet.row(1))) << c.name;
        const bool secondAsked = *c.keys != '\0';
        EXPECT_EQ(display.count(2, 1, "Speed="), secondAsked ? 1 : 0) << c.name;
        EXPECT_EQ(rowDesigned(program.antiFleet.row(2)), secondAsked) << c.name;
    }
}

TEST_F(Dialogue, ARequestWithoutAResultIsAskedAgain) {
    Values fractional = guard;
    fractional[1] = 1.5f;  // A
    program.enemies.row(1) = ship("Odd", fractional);
    // Ver_def 150 meets A = 1.5 and gives no result, so no mass is placed and nothing stored. The
    // ship comes up again, and the -1 leaves it at Speed.
    run("5\r150\r80\r35\r-1\r");
    EXPECT_EQ(display.count(19, 1, "Ver_def above 100 needs a whole number of enemy attacks A."),
              1);
    EXPECT_EQ(display.startingWith("Ship mass=").size(), 0u);
    EXPECT_EQ(ships(), (std::vector<std::string>{"Ship #1", "Ship #1"}));
    EXPECT_TRUE(untouched(program.antiFleet.row(1)));
}

// Finite values whose design overflows on the way: no inf or nan reaches the
// screen or the row, and the ship is asked again.
TEST_F(Dialogue, ADesignThatIsNotFiniteIsNotKept) {
    program.own = TechLevels{1, 1, 1, 1};
    // S and the ninth column hold 1e30, each well inside a float's range of about 3.4e38, but a
    // product of the two, 1e60, is not.
    program.enemies.row(1) = ship("Big", Values{10, 1, 5, 1e30f, 0, 1, 1, 2, 1e30f, 1});
    program.antiFleet.row(1).Ver_def = 7;  // what the row held before
    run("1\r50\r50\r100\r-1\r");
    EXPECT_EQ(display.count(19, 1, "No finite design for these values - change mass, speed or ver"),
              1);
    EXPECT_EQ(display.startingWith("Ship mass=").size(), 0u);
    EXPECT_EQ(ships(), (std::vector<std::string>{"Ship #1", "Ship #1"}));
    // The 7 must still be there: a failed design neither overwrites nor clears the row. An entered
    // Ver_def alone does not make the row count as designed.
    EXPECT_EQ(program.antiFleet.row(1).Ver_def, 7.0f);
    EXPECT_FALSE(rowDesigned(program.antiFleet.row(1)));
}

}  // namespace
}  // namespace af
