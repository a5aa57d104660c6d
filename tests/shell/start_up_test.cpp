/*
 * Runs runProgram from start to end against scripted keys in a temporary folder and checks the
 * exit status, the text shown and the files written. All keys are queued before the run, so their
 * order must match the order of the questions. A command line with fleet and result names leads
 * straight to the dialogue, while an empty one or --edit first calls the InteractiveStage, here a
 * small lambda or the real fleet editor. What that stage returns or throws decides whether the
 * dialogue follows or the run ends, and with which status.
 */
#include "shell/start_up.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>

#include "../support/script_display.h"
#include "../support/scripted_screen.h"
#include "../support/temp_folder.h"
#include "../support/whole_file.h"
#include "base/cp866.h"
#include "base/run_end.h"

namespace af {
namespace {

namespace fs = std::filesystem;
using test::readWholeFile;

// Built from the source folder, because relative names in these tests refer to the temporary
// folder.
const fs::path fixtures = fs::path(ANTIFLEET_SOURCE_DIR) / "tests/e2e/fixtures";

// The fixture answers with Enter as the console delivers it.
std::string answers() {
    std::string keys = readWholeFile((fixtures / "example.answers").string());
    for (char& c : keys)
        if (c == '\n') c = '\r';
    return keys;
}

class StartUp : public test::InTempFolder {
protected:
    // The base class goes first: the copy has a relative target, which must land in the temporary
    // folder.
    void SetUp() override {
        InTempFolder::SetUp();
        fs::copy_file(fixtures / "example.flt", "example.flt");
    }
    Program program;
    test::ScriptDisplay display;
};

TEST_F(StartUp, CommandLineRunWritesTheResult) {
    display.type(answers());
    // The line is put in capitals, so the program asks for EXAMPLE.FLT while the file on disk is
    // example.flt; the run succeeds only if the file is found whatever its case.
    EXPECT_EQ(runProgram(program, display, splitCommandLine("example.flt result"), {}), 0);
    EXPECT_EQ(readWholeFile("RESULT.anf"), readWholeFile((fixtures / "example.anf").string()));
    EXPECT_EQ(program.fleetFileName, "EXAMPLE.FLT");
    EXPECT_EQ(display.count("Unknown command line"), 0);
    // No key is left over, so the run asked exactly as many questions as the fixture answers.
    EXPECT_TRUE(display.keys.empty());
}

TEST_F(StartUp, RejectedCommandLineIsShownAndTheRunGoesOn) {
    display.type(answers());
    // "toolongname" has 11 letters, over the limit of 8, yet the run goes on and uses the whole
    // name for its result.
    EXPECT_EQ(runProgram(program, display, splitCommandLine("example.flt toolongname"), {}), 0);
    ASSERT_GE(display.placed.size(), 2u);
    EXPECT_EQ(display.placed[0].text, "<clear>");
    EXPECT_EQ(display.count(1, 1, "Unknown command line"), 1);
    // The awaited key was not taken: the first answer still reached Speed=.
    EXPECT_EQ(readWholeFile("TOOLONGNAME.anf"), readWholeFile((fixtures / "example.anf").string()));
}

TEST_F(StartUp, InteractiveStageSeesStartValuesThenTheDialogueFollows) {
    // Values left from before: the run has to reset all three before the stage sees them.
    program.own.D = 99;
    program.settings.driveMassLimit = 10;
    program.enemies.row(4).name = "left over";
    // Counted outside the lambda, because its checks prove nothing if it is never called.
    int calls = 0;
    const InteractiveStage editor = [&calls](Program& p, Display& d) {
        ++calls;
        EXPECT_FALSE(isEntered(p.own.D));
        EXPECT_EQ(p.settings.driveMassLimit, 50.0f);
        EXPECT_EQ(p.enemies.row(4).name, "");
        EXPECT_TRUE(p.commandLine.empty());
        d.writeText("editor");
        p.own = TechLevels{5, 6, 4, 3};
        // Only row 2 is filled. The dialogue must skip the empty row 1 and still say "Ship #2", so
        // the number is the table row and not a running count.
        p.enemies.row(2) = EnemyShip{"Guard", 10, 1, 8, 12, 0, 1, TechLevels{3, 3, 3, 3}};
        return EditorExit::design;
    };
    // The first four answers go to the design questions, from Speed= to M=. Then "fleet" names the
    // result, since the empty command line gave no name.
    display.type("5\r90\r80\r35\rfleet\r\r");
    EXPECT_EQ(runProgram(program, display, splitCommandLine("   "), editor), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(display.placed[0].text, "<clear>");
    EXPECT_EQ(display.placed[1].text, "editor");
    EXPECT_EQ(display.count(1, 30, "Ship #2"), 1);
    EXPECT_EQ(display.count("Save file as "), 1);
    EXPECT_TRUE(fs::exists("fleet.anf"));
}

TEST_F(StartUp, EditReadsTheFleetFileThenTheEditorRuns) {
    int calls = 0;
    const InteractiveStage editor = [&calls](Program& p, Display&) {
        ++calls;
        // The --edit form leaves the command line empty; the file has already been read into the
        // same tables the editor works on.
        EXPECT_TRUE(p.commandLine.empty());
        EXPECT_EQ(p.own.D, 5);
        EXPECT_EQ(p.own.C, 3);
        EXPECT_EQ(p.enemies.row(1).name, "Raider");
        EXPECT_EQ(p.enemies.row(1).tech.C, 2.5f);
        EXPECT_EQ(p.enemies.row(2).name, "Guard");
        EXPECT_FALSE(isEntered(p.enemies.row(3).D));
        return EditorExit::design;
    };
    std::string keys = answers();
    keys.pop_back();  // the key after forecast.txt; the result is named first
    display.type(keys + "result\r");
    // The mixed case differs from the name on disk, and the file must still be found.
    EXPECT_EQ(runProgram(program, display, splitCommandLine("--edit Example.FLT"), editor), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(display.count("Save file as "), 1) << "the result is named as in the editor";
    // The name typed in the dialogue keeps its small letters, unlike RESULT.anf from a command
    // line.
    EXPECT_EQ(readWholeFile("result.anf"), readWholeFile((fixtures / "example.anf").string()));
}

TEST_F(StartUp, EditShowsTheFleetAndLeavesTheOwnTechsEditable) {
    test::ScriptedScreen screen;
    // Up does nothing on ship 1: one pass, then Alt+Q.
    screen.script({Key::up, Key::altQ});
    EXPECT_EQ(runProgram(program, screen.display, splitCommandLine("--edit example.flt"),
                         fleetEditorStage(false)),
              0);
    // Stops here if no screen was kept, since the next line dereferences it.
    ASSERT_TRUE(screen.atLastKey);
    const ScreenModel& editor = *screen.atLastKey;
    // The arguments are row, column and length. The value of own D stands at column 6, right after
    // its letter at column 5; C in row 9 has its letter at column 10 and its value at 11.
    EXPECT_EQ(test::cellText(editor, 8, 6, 1), "5");
    EXPECT_EQ(test::cellText(editor, 9, 11, 1), "3");
    EXPECT_EQ(test::cellText(editor, 8, 19, 6), "Raider");
    EXPECT_EQ(test::cellText(editor, 9, 19, 5), "Guard");
    EXPECT_EQ(test::cellText(editor, 8, 75, 3), "2.5");
    EXPECT_EQ(test::cellText(editor, 10, 19, 5), "?????") << "row 3 stays empty";
    const std::string name = cp866("Имя");
    for (std::size_t i = 0; i < name.size(); ++i) {
        const TextCell white{static_cast<std::uint8_t>(name[i]), 15};
        EXPECT_EQ(cellAt(editor, 7, 21 + static_cast<int>(i)), white) << "Имя, character " << i;
    }
    // A saved fleet's techs change between turns: no lock takes them away.
    EXPECT_EQ(cellAt(editor, 8, 5), (TextCell{'D', 4})) << "own D is the current field";
}

// The words of a command line given as the program's arguments (UTF-8).
CommandLine arguments(const char* fleet, const char* result) {
    // Goes through readCommandLine because it takes UTF-8 words and sets badName, which the
    // endings below depend on.
    const char* argv[] = {"antifleet", fleet, result};
    return readCommandLine(3, argv);
}

// The key that dismisses the message about more than 19 ships is the
// player's answer to it, not a key of the editor's.
TEST_F(StartUp, EditOfALongFleetTakesTheKeyAfterItsMessage) {
    std::string big = readWholeFile("example.flt");
    // The fixture's two ships and these 19 make 21, more than the 19 the message is about.
    for (int i = 0; i < 19; ++i) big += "Extra 10 1 8 12 0 1 3 3 3 3*\r\n";
    put("big.flt", big);
    test::ScriptedScreen screen;
    // If the message did not take the x, the editor would receive it and type it into a field.
    screen.script({"x", Key::altQ});
    EXPECT_EQ(runProgram(program, screen.display, splitCommandLine("--edit big.flt"),
                         fleetEditorStage(false)),
              0);
    ASSERT_TRUE(screen.atLastKey);
    EXPECT_EQ(test::cellText(*screen.atLastKey, 8, 19, 6), "Raider") << "nothing typed over it";
    EXPECT_EQ(program.enemies.row(1).name, "Raider");
}

TEST_F(StartUp, EndingsBecomeExitStatuses) {
    struct Case {
        const char* name;
        CommandLine words;
        std::string keys;
        InteractiveStage stage;
        int status;
        const char* message;  // shown before "Hit any key to return to system"
    };
    // The stage for the missing --edit file throws on purpose: were the editor opened, the message
    // would be "Internal error: editor shown" and the row would fail. RunEnded passes its own
    // status on and shows no message, while other exceptions give status 1 and a text. For
    // std::logic_error that text includes what().
    const Case cases[] = {
        {"missing fleet file", splitCommandLine("absent.flt result"), "", {}, 1, "File not found"},
        {"--edit of a missing file", splitCommandLine("--edit absent.flt"), "",
         [](Program&, Display&) -> EditorExit { throw std::logic_error("editor shown"); }, 1,
         "File not found"},
        {"--edit without a name",
         splitCommandLine("--edit"),
         "\r",
         {},
         1,
         "Bad file name or number"},
        {"no fleet file name", splitCommandLine("result"), "\r", {}, 1, "Bad file name or number"},
        {"input ends at Speed=",
         splitCommandLine("example.flt result"),
         "",
         {},
         1,
         "Input past end of file"},
        {"input ends at M=",
         splitCommandLine("example.flt result"),
         "5\r90\r80\r",
         {},
         1,
         "Input past end of file"},
        // Stopped before the fleet file is read: an absent one is not reported.
        {"a result name the code page cannot hold",
         arguments("absent.flt", "R\xE2\x82\xAC"),
         answers(),
         {},
         1,
         "Bad file name"},
        {"an overlong / in the result name",
         arguments("example.flt", "D\xE0\x80\xAFR"),
         answers(),
         {},
         1,
         "Bad file name"},
        {"the program's own failure", splitCommandLine(""), "",
         [](Program&, Display&) -> EditorExit { throw std::logic_error("x"); }, 1,
         "Internal error: x"},
        {"out of memory", splitCommandLine(""), "",
         [](Program&, Display&) -> EditorExit { throw std::bad_alloc(); }, 1, "Out of memory"},
        {"window closed in the editor", splitCommandLine(""), "",
         [](Program&, Display&) -> EditorExit { throw RunEnded{0}; }, 0, nullptr},
        {"Alt+Q in the editor", splitCommandLine(""), "\r",
         [](Program&, Display&) { return EditorExit::quit; }, 0, nullptr},
    };
    for (const Case& c : cases) {
        // A new program and display for each row, so no tables, keys or shown texts carry over
        // from the ending before.
        Program p;
        test::ScriptDisplay d;
        d.type(c.keys);
        std::string reported;
        EXPECT_EQ(runProgram(p, d, c.words, c.stage, &reported), c.status) << c.name;
        // Rows without a message end quietly. For the others the text must appear once on the
        // display and also reach the caller through reported, with the closing prompt as the last
        // thing written.
        if (c.message) {
            EXPECT_EQ(d.count(c.message), 1) << c.name;
            EXPECT_EQ(reported, c.message) << c.name;
            ASSERT_FALSE(d.placed.empty()) << c.name;
            EXPECT_EQ(d.placed.back().text, "Hit any key to return to system") << c.name;
        }
        EXPECT_FALSE(fs::exists("RESULT.anf")) << c.name;
    }
    // Nothing but the fixture: no result, no D/R.anf.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// The designs are lost when the player gives up saving them: the run still
// ends through forecast.txt, but not as a success.
TEST_F(StartUp, AResultGivenUpEndsWithStatusOne) {
    const InteractiveStage editor = [](Program& p, Display&) {
        p.own = TechLevels{5, 6, 4, 3};
        p.enemies.row(1) = EnemyShip{"Raider", 20, 2, 15, 30, 0, 3, TechLevels{4, 5, 3, 2.5f}};
        return EditorExit::design;
    };
    // Four design answers, then a name in a folder that does not exist, which gives "Path not
    // found", then an empty line that gives up saving.
    const std::string answers = "5\r90\r80\r164\rnodir/x\r\r";
    // With this file present the run has a last text to show, and the extra Enter typed below
    // answers the wait after it.
    put("forecast.txt", "the forecast");
    display.type(answers + "\r");
    std::string reported;
    EXPECT_EQ(runProgram(program, display, splitCommandLine(""), editor, &reported), 1);
    EXPECT_EQ(reported, "Path not found");
    EXPECT_EQ(display.count("Path not found"), 1);
    EXPECT_EQ(display.count("Hit any key to return to system"), 0);
    // The forecast must be the very last output, so the failed save adds no closing prompt after
    // it.
    EXPECT_TRUE(display.transcript.ends_with("the forecast")) << display.transcript;
    EXPECT_TRUE(display.keys.empty());

    // Closing the window at forecast.txt changes nothing of that.
    struct ClosedAtTheEnd : test::ScriptDisplay {
        // Stands for a window closed while the program waits for a key. The exception carries
        // status 0, as in the editor case above.
        void consumeKey() override { throw RunEnded{0}; }
    } closed;
    // Typed without the extra Enter, because the wait at the end now throws instead of taking a
    // key.
    closed.type(answers);
    // The result is 1 and not the 0 carried by RunEnded: the lost designs decide the status,
    // however the last wait ends.
    EXPECT_EQ(runProgram(program, closed, splitCommandLine(""), editor), 1);
}

}  // namespace
}  // namespace af
