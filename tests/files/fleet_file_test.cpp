/*
 * Tests reading and saving the fleet file as the program does it, with a Program, a real folder
 * and a display fed with typed keys. Reading finds the file, fills the own techs and the enemy
 * rows, and throws a FatalError when the file can't be used. Saving asks for a name on the
 * display, writes the file, and shows a failure there instead of throwing it. The display's
 * transcript and cursor are compared as well as the files. Keys must be typed into the display
 * before the call that reads them.
 */
#include "files/fleet_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../support/script_display.h"
#include "../support/temp_folder.h"
#include "../support/whole_file.h"
#include "base/run_end.h"
#include "files/fleet_text.h"
#include "fleet_fixtures.h"

namespace af {
namespace {

using namespace test;

using FleetFileInFolder = test::InTempFolder;

TEST_F(FleetFileInFolder, ReadsTheFileFoundRegardlessOfCase) {
    put("fleet.flt",
        head("5 6 4 3") + "Raider 20 2 15 30 0 3 4 5 3 2.5*\r\nGuard 10 1 8 12 0 1 3 3 3 3*\r\n");
    Program program;
    program.fleetFileName = "FLEET.FLT";
    // The file holds two records, so rows 1 and 2 are filled and row 3 must keep what it had.
    program.enemies.row(3).name = "kept";
    test::ScriptDisplay display;
    readFleetFile(program, display);
    expectSameTechs(program.own, techs(5, 6, 4, 3), "own");
    EXPECT_EQ(describe(program.enemies.row(1)), describe(ship("Raider", raider)));
    EXPECT_EQ(describe(program.enemies.row(2)), describe(ship("Guard", guard)));
    EXPECT_EQ(program.enemies.row(3).name, "kept");
    EXPECT_EQ(display.transcript, "");
}

TEST_F(FleetFileInFolder, FailuresCarryTheirMessages) {
    // The techs here have no "*" after them, so the head never ends and the read runs past the end
    // of the file.
    put("short.flt", "Your tech\r\n5 6 4 3");
    // None of these is a file to read; the FIFO has no writer and would hold
    // an ordinary open for ever, /dev/zero never ends.
    ASSERT_EQ(::mkfifo("pipe.flt", 0600), 0);
    std::filesystem::create_directory("folder.flt");
    struct Case {
        const char* fleetFileName;
        const char* message;
    };
    const Case cases[] = {
        {"", "Bad file name or number"},          {"ABSENT.FLT", "File not found"},
        {"SHORT.FLT", "Input past end of file"},  {"PIPE.FLT", "Path/File access error"},
        {"FOLDER.FLT", "Path/File access error"}, {"/dev/zero", "Path/File access error"},
    };
    for (const Case& c : cases) {
        Program program;
        program.fleetFileName = c.fleetFileName;
        test::ScriptDisplay display;
        try {
            readFleetFile(program, display);
            ADD_FAILURE() << c.fleetFileName << " was read";
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.fleetFileName;
        }
        // A failed read must not set the techs, not even for short.flt, where four numbers were
        // there to be read.
        EXPECT_FALSE(isEntered(program.own.D)) << c.fleetFileName;
    }
}

TEST_F(FleetFileInFolder, MoreThan19RecordsAreCutWithANote) {
    std::string file = head("1 1 1 1");
    // One record more than the fleet has rows: S19 lands in the last row and S20 is dropped.
    for (int k = 1; k <= 20; ++k) file += "S" + std::to_string(k) + " 1 1 1 1 1 1 1 1 1 1*\r\n";
    put("big.flt", file);
    Program program;
    program.fleetFileName = "BIG.FLT";
    test::ScriptDisplay display;
    // Typed before the read, so that a note which waited for a key would use it up and leave
    // display.keys empty.
    display.type("5");
    readFleetFile(program, display);
    EXPECT_EQ(program.enemies.row(19).name, "S19");
    EXPECT_EQ(display.transcript, "Only the first 19 ships of the fleet file are used\n");
    // The key that was awaited is still there for the dialogue.
    EXPECT_EQ(display.keys.size(), 1u);
}

TEST_F(FleetFileInFolder, SaveAsksAgainForLongNamesAndReplaces) {
    // Longer than the new text, so anything left of the old file would show in the comparison.
    put("fleet.flt", std::string(1000, 'x'));
    Program program;
    program.own = techs(5, 6, 4, 3);
    program.enemies.row(1) = ship("Raider", raider);
    test::ScriptDisplay display;
    // "NINE_CHAR" has nine characters and is refused, which brings the prompt back. "fleet" is
    // taken and gets ".flt" added.
    display.type("NINE_CHAR\rfleet\r");
    saveFleetFile(program, display);
    EXPECT_EQ(display.transcript,
              "Save file as: NINE_CHAR\nSave file as: fleet\n" + std::string(35, ' '));
    EXPECT_EQ(readWholeFile("fleet.flt"), fleetFileText(program.own, program.enemies));
    EXPECT_EQ(entries(), 1u);

    // Enter alone gives an empty name, which is taken too and makes the file ".flt".
    display.type("\r");
    saveFleetFile(program, display);
    EXPECT_EQ(readWholeFile(".flt"), fleetFileText(program.own, program.enemies));
}

TEST_F(FleetFileInFolder, AFailedSaveIsShownAndTheEditorGoesOn) {
    Program program;
    program.enemies.row(1) = ship("Raider", raider);
    test::ScriptDisplay display;
    // The folder "nodir" doesn't exist, so the write fails after the name itself was taken.
    display.type("nodir/x\r");
    EXPECT_NO_THROW(saveFleetFile(program, display));
    EXPECT_EQ(display.at.row, 29);
    // The message starts at column 34 and has 14 characters, so the cursor ends at column 48.
    EXPECT_EQ(display.at.column, 34 + static_cast<int>(std::string("Path not found").size()));
    EXPECT_TRUE(display.transcript.ends_with(std::string(35, ' ') + "Path not found"))
        << display.transcript;
    EXPECT_EQ(entries(), 0u);

    // The next save that works blanks the message.
    display.transcript.clear();
    // The 35 blanks cover the 14 characters of the old message. The transcript was cleared first,
    // so it holds this save only.
    display.type("ok\r");
    saveFleetFile(program, display);
    EXPECT_EQ(display.transcript, "Save file as: ok\n" + std::string(35, ' '));
    EXPECT_EQ(display.at.row, 29);
    EXPECT_EQ(readWholeFile("ok.flt"), fleetFileText(program.own, program.enemies));
}

}  // namespace
}  // namespace af
