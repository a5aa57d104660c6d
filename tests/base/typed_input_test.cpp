/*
 * Scripted keystrokes go through readInput on a fake display, and both the returned value and what
 * the display recorded are checked. ScriptDisplay queues the keys, writes prompt, echo and line
 * ends into a transcript and counts the characters rubbed out. The keys are queued before the
 * call, since readInput comes back only with an accepted line or throws once the queue runs dry.
 * The later tests follow the cursor, polls without a character and the end of input.
 */
#include "base/typed_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../support/script_display.h"
#include "base/cp866.h"
#include "base/run_end.h"

namespace af {
namespace {

// Value, echo and erasures must all agree, so a right number with a wrong echo still fails. A text
// expects number 0 beside it, a number an empty text.
TEST(ReadInput, Table) {
    struct Case {
        const char* name;
        InputKind kind;
        bool askMark;
        std::string keys;  // "\r" is Enter, "\b" Backspace
        double number;
        std::string text;
        std::string transcript;
        int rubOuts;
    };
    // Backspace on an empty line erases nothing: "\b\b5" counts 0 rub-outs, while "13\b2" erases
    // the 3 and counts 1. Characters past 255 are not echoed. After 256 ones and a Backspace the
    // echo shows 254, since the 256th did not appear and the 255th was erased, yet the number is
    // still refused.
    const Case cases[] = {
        {"number", InputKind::singleNumber, false, "7\r", 7, "", "M=7\n", 0},
        {"ask mark", InputKind::singleNumber, true, "7\r", 7, "", "M=? 7\n", 0},
        {"empty line", InputKind::singleNumber, true, "\r", 0, "", "M=? \n", 0},
        {"blank inside", InputKind::singleNumber, false, "1 2\r", 12, "", "M=1 2\n", 0},
        {"letters redo", InputKind::singleNumber, false, "12abc\r7\r", 7, "",
         "M=12abc\nRedo from start\nM=7\n", 0},
        {"two redos", InputKind::doubleNumber, true, "a\r1,2\r3\r", 3, "",
         "M=? a\nRedo from start\nM=? 1,2\nRedo from start\nM=? 3\n", 0},
        {"overflow", InputKind::singleNumber, false, "1e39\r1\r", 1, "",
         "M=1e39\nOverflow\nRedo from start\nM=1\n", 0},
        {"double holds 1e39", InputKind::doubleNumber, false, "1e39\r", 1e39, "", "M=1e39\n", 0},
        {"single rounded", InputKind::singleNumber, false, "0.1\r", static_cast<double>(0.1f), "",
         "M=0.1\n", 0},
        {"backspace", InputKind::singleNumber, false, "13\b2\r", 12, "", "M=12\n", 1},
        {"backspace on empty line", InputKind::singleNumber, false, "\b\b5\r", 5, "", "M=5\n", 0},
        {"backspace through all", InputKind::singleNumber, false, "ab\b\b9\r", 9, "", "M=9\n", 2},
        {"control keys ignored", InputKind::singleNumber, false,
         "\x1b\t\x01"
         "5\r",
         5, "", "M=5\n", 0},
        {"text", InputKind::text, false, "  Ship one  \r", 0, "Ship one", "M=  Ship one  \n", 0},
        {"text comma redo", InputKind::text, false, "a,b\r\"a,b\"\r", 0, "a,b",
         "M=a,b\nRedo from start\nM=\"a,b\"\n", 0},
        {"text code page 866", InputKind::text, false, cp866("Щит\r"), 0, cp866("Щит"),
         "M=" + cp866("Щит") + "\n", 0},
        {"line capped at 255", InputKind::text, false, std::string(300, 'x') + "\r", 0,
         std::string(255, 'x'), "M=" + std::string(255, 'x') + "\n", 0},
        {"a number of 255 characters", InputKind::doubleNumber, false, std::string(255, '1') + "\r",
         std::stod(std::string(255, '1')), "", "M=" + std::string(255, '1') + "\n", 0},
        // Cut at the limit it would be another number.
        {"a number typed past 255 characters", InputKind::doubleNumber, false,
         std::string(400, '1') + "\r7\r", 7, "",
         "M=" + std::string(255, '1') + "\nRedo from start\nM=7\n", 0},
        {"past the limit even when erased back", InputKind::doubleNumber, false,
         std::string(256, '1') + "\b\r7\r", 7, "",
         "M=" + std::string(254, '1') + "\nRedo from start\nM=7\n", 1},
    };
    for (const Case& c : cases) {
        test::ScriptDisplay display;
        display.type(c.keys);
        const TypedValue value = readInput(display, "M=", c.askMark, c.kind);
        EXPECT_EQ(value.number, c.number) << c.name;
        EXPECT_EQ(value.text, c.text) << c.name;
        EXPECT_EQ(display.transcript, c.transcript) << c.name;
        EXPECT_EQ(display.rubOuts, c.rubOuts) << c.name;
        // Keys left over would mean that readInput returned before the last scripted Enter.
        EXPECT_TRUE(display.keys.empty()) << c.name;
    }
}

TEST(ReadInput, TheTypingCursorFollowsTheAnswer) {
    struct Case {
        const char* name;
        std::string keys;
        std::vector<CellPosition> atPolls;
    };
    // The prompt "M=" starts at row 2, column 1, so the first poll finds the cursor at column 3;
    // "12\b" moves it to 4, 5 and back to 4. After the refused "a" the redo line takes row 3 and
    // the new prompt row 4.
    const Case cases[] = {
        {"typed and erased", "12\b\r", {{2, 3}, {2, 4}, {2, 5}, {2, 4}}},
        {"asked again below", "a\r7\r", {{2, 3}, {2, 4}, {4, 3}, {4, 4}}},
    };
    for (const Case& c : cases) {
        test::ScriptDisplay d;
        d.at = {2, 1};
        d.type(c.keys);
        readInput(d, "M=", false, InputKind::singleNumber);
        ASSERT_EQ(d.typingAtPolls.size(), c.atPolls.size()) << c.name;
        for (std::size_t i = 0; i < c.atPolls.size(); ++i) {
            const std::optional<CellPosition> at = d.typingAtPolls[i];
            EXPECT_TRUE(at && *at == c.atPolls[i]) << c.name << ", poll " << i;
        }
        EXPECT_FALSE(d.typing) << c.name << ": none once the line is read";
    }
}

// The empty polls and the extended keys come before and between the 4 and the 2; the result 42
// shows that they neither end the line nor leave a mark in it.
TEST(ReadInput, IgnoresExtendedKeysAndEmptyPolls) {
    test::ScriptDisplay display;
    display.idlePoll();
    display.type("4");
    display.press(Key::up);
    display.idlePoll();
    display.press(Key::altQ);
    display.type("2\r");
    EXPECT_EQ(readInput(display, "Speed=", false, InputKind::doubleNumber).number, 42);
    EXPECT_EQ(display.transcript, "Speed=42\n");
}

TEST(ReadInput, PromptAgainAtColumnOneAfterRedo) {
    test::ScriptDisplay display;
    // Starting at column 30 lets the last check tell a return to column 1 from a cursor that stood
    // there all along.
    display.moveCursor(5, 30);
    display.type("x\r1\r");
    readInput(display, "M=", false, InputKind::singleNumber);
    // Prompt and answer on row 5, the redo line on row 6, asked again on row 7.
    EXPECT_EQ(display.cursor().row, 8);
    EXPECT_EQ(display.cursor().column, 1);
}

// No Enter is scripted, so the exception leaves readInput in the middle of the line, and the
// transcript keeps the echoed 12 without a line end.
TEST(ReadInput, EndOfInputPassesThrough) {
    test::ScriptDisplay display;
    display.type("12");
    EXPECT_THROW(readInput(display, "M=", false, InputKind::singleNumber), InputEnded);
    EXPECT_EQ(display.transcript, "M=12");
}

}  // namespace
}  // namespace af
