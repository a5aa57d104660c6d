/*
 * Runs writeAntiShipFile against a scripted display and compares the file it leaves with the
 * expected record. An empty command line means that the name is asked for at a prompt; otherwise
 * the result name already set is used without asking. The two differ most on failure: with a
 * command line it is fatal, at the prompt the question comes again. Since success and "nothing
 * wanted" look alike to the helper, the tests also look at what is in the folder.
 */
#include "files/anti_ship_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../support/script_display.h"
#include "../support/temp_folder.h"
#include "../support/whole_file.h"
#include "anti_ship_fixtures.h"
#include "base/run_end.h"

namespace af {
namespace {

namespace fs = std::filesystem;
using namespace test;

// The framework builds a new fixture for each test, so a test may change the program's data
// without affecting the next. Within one test the data stays, also across the passes of a loop.
class AntiShipFileInFolder : public test::InTempFolder {
protected:
    void SetUp() override {
        // Must be called by hand, as this override replaces the base version and the framework
        // calls only the override.
        InTempFolder::SetUp();
        program_.own = own;
        // The design and the enemy's name share row 3: the record written for this row is named
        // after the enemy, as ANTI_Raider.
        program_.antiFleet.row(3) = design(12, 25.5f, 40.25f, 153, 90, 80);
        program_.enemies.row(3).name = "Raider";
    }
    // Runs writeAntiShipFile to its end; 0 when the file is written or not
    // wanted, 1 when it was given up (the last failure's message goes to
    // `fatal`), or -1 after a fatal error (whose message goes there too).
    int write(test::ScriptDisplay& display, std::string* fatal = nullptr) {
        // Only FatalError becomes a return value. Any other exception leaves the helper and fails
        // the test.
        try {
            const AntiShipFileOutcome outcome = writeAntiShipFile(program_, display);
            if (outcome.file != ResultFile::notWritten) return 0;
            if (fatal) *fatal = outcome.failure;
            return 1;
        } catch (const FatalError& error) {
            if (fatal) *fatal = error.what();
            return -1;
        }
    }
    Program program_;
};

// The old file is filled with 2000 characters, so remains of it would spoil the comparison if it
// were not replaced as a whole. The name is given in capitals while the folder on disk is Out, so
// the result must land in the existing folder whatever the case of the letters.
TEST_F(AntiShipFileInFolder, CommandLineWritesResultNameWithoutAsking) {
    fs::create_directory("Out");
    put("Out/RESULT.anf", std::string(2000, 'x'));
    program_.commandLine = "FLEET.FLT OUT/RESULT";
    program_.resultName = "OUT/RESULT";
    test::ScriptDisplay display;
    EXPECT_EQ(write(display), 0);
    EXPECT_EQ(readWholeFile("Out/RESULT.anf"), raiderRecord);
    EXPECT_EQ(program_.antiFleet.row(3).name, "ANTI_Raider");
    EXPECT_EQ(display.count("Save file as "), 0);
}

TEST_F(AntiShipFileInFolder, CommandLineFailureIsFatalAndLeavesNothing) {
    program_.commandLine = "FLEET.FLT NODIR/R";
    program_.resultName = "NODIR/R";
    test::ScriptDisplay display;
    std::string fatal;
    EXPECT_EQ(write(display, &fatal), -1);
    EXPECT_EQ(fatal, "Path not found");
    // Neither the missing folder nor a partial file may be created on the way to the error.
    EXPECT_EQ(entries(), 0u);
}

// The counter-fleet stands on the screen when the result is named, in both
// modes, and the name is asked below it.
TEST_F(AntiShipFileInFolder, TheCounterFleetIsShownWhereTheResultIsNamed) {
    for (const char* commandLine : {"", "FLEET.FLT RESULT"}) {
        program_.commandLine = commandLine;
        program_.resultName = "RESULT";
        test::ScriptDisplay display;
        // Needed only by the pass that asks for a name. The pass with a command line leaves these
        // keys unread.
        display.type("name\r");
        EXPECT_EQ(write(display), 0) << commandLine;
        EXPECT_EQ(display.count(1, 1, "The counter-fleet:"), 1) << commandLine;
        EXPECT_EQ(display.startingWith(" 3  Raider").size(), 1u) << commandLine;
        EXPECT_EQ(display.startingWith("Total mass (count x mass): ").size(), 1u) << commandLine;
        if (*commandLine == 0) {
            EXPECT_EQ(display.count(6, 1, "Save file as "), 1);
        }
    }
}

// One missing tech is enough to prevent the file in both modes. The outcome still counts as 0, so
// only the absent prompt and the empty folder prove that nothing was written.
TEST_F(AntiShipFileInFolder, AnOwnTechNotEnteredWritesNothing) {
    program_.own.C = notEntered;
    for (const char* commandLine : {"", "FLEET.FLT RESULT"}) {
        program_.commandLine = commandLine;
        program_.resultName = "RESULT";
        test::ScriptDisplay display;
        display.type("name\r");
        EXPECT_EQ(write(display), 0) << commandLine;
        EXPECT_EQ(display.count("Save file as "), 0) << commandLine;
        EXPECT_EQ(entries(), 0u) << commandLine;
    }
}

TEST_F(AntiShipFileInFolder, InteractiveAsksForTheName) {
    struct Case {
        const char* name;
        std::string keys;
        const char* file;
    };
    // At the first prompt an empty answer is a name like any other and gives the file .anf. A name
    // with a comma is refused and asked for again, and the keys left over answer the second
    // prompt.
    const Case cases[] = {
        {"typed name", "Fleet 1\r", "Fleet 1.anf"},
        {"empty name", "\r", ".anf"},
        {"redo keeps asking", "a,b\rok\r", "ok.anf"},
    };
    for (const Case& c : cases) {
        test::ScriptDisplay display;
        display.type(c.keys);
        EXPECT_EQ(write(display), 0) << c.name;
        EXPECT_EQ(readWholeFile(c.file), raiderRecord) << c.name;
        EXPECT_EQ(entries(), 1u) << c.name;
        EXPECT_TRUE(display.keys.empty()) << c.name;
        // Clears the folder so that the next case again finds exactly one entry.
        fs::remove(c.file);
    }
}

// An empty fleet is no reason to skip the file: the older content has to go, leaving a file of
// length 0.
TEST_F(AntiShipFileInFolder, NoDesignsStillReplacesTheFile) {
    program_.antiFleet = AntiFleet{};
    put("empty.anf", "older");
    test::ScriptDisplay display;
    display.type("empty\r");
    EXPECT_EQ(write(display), 0);
    EXPECT_EQ(readWholeFile("empty.anf"), "");
}

// The first name fails and the second works. The full record in ok.anf shows that the failed
// attempt cost no design.
TEST_F(AntiShipFileInFolder, InteractiveFailureKeepsTheDesigns) {
    test::ScriptDisplay display;
    display.type("nodir/x\rok\r");
    EXPECT_EQ(write(display), 0);
    EXPECT_EQ(display.count("Save file as "), 2);
    EXPECT_EQ(display.count("Path not found"), 1);
    EXPECT_EQ(readWholeFile("ok.anf"), raiderRecord);
}

// After a failure an empty answer means giving up, unlike at the first prompt, where it names a
// file. The message handed back is that of the failed attempt, and the empty folder shows that no
// .anf was made.
TEST_F(AntiShipFileInFolder, AfterAFailureAnEmptyNameGivesUp) {
    test::ScriptDisplay display;
    display.type("nodir/x\r\r");
    std::string failure;
    EXPECT_EQ(write(display, &failure), 1);
    EXPECT_EQ(failure, "Path not found");
    EXPECT_EQ(display.count("Save file as "), 2);
    EXPECT_EQ(entries(), 0u);
    EXPECT_TRUE(display.keys.empty());
}

// No keys are scripted, so the prompt finds its input at an end. This has to end as an error,
// since asking again could never get an answer.
TEST_F(AntiShipFileInFolder, InputEndingAtThePromptIsFatal) {
    test::ScriptDisplay display;
    std::string fatal;
    EXPECT_EQ(write(display, &fatal), -1);
    EXPECT_EQ(fatal, "Input past end of file");
    EXPECT_EQ(entries(), 0u);
}

}  // namespace
}  // namespace af
