/*
 * Drives a GraphicsDisplay from a fixed list of key reads and checks when it presents the screen,
 * how it waits for keys, what F12 saves and how a text file is typed. A test fills script.reads,
 * hands script.presenter() to a display, then looks at the waits, presents and notices gathered in
 * the script. The display owns the presenter, but the presenter writes into the script, so the
 * script is declared first and outlives it. Once the reads run out, a poll throws InputEnded. The
 * PNG tests at the end write files to disk and check what readPng gives back.
 */
#include "platform/screen/graphics_display.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../../support/temp_folder.h"
#include "base/run_end.h"
#include "platform/screen/png_writer.h"

namespace af {
namespace {

namespace fs = std::filesystem;

using test::TempFolder;

// A presenter playing a fixed list of key reads, then `ended`, and keeping
// what it was asked and shown.
struct ScriptedPresenter {
    std::deque<KeyRead> reads;
    std::vector<KeyWait> waits;
    std::vector<CellSet> presented;  // the dirty cells of each present
    std::vector<std::string> notices;

    class Player final : public Presenter {
    public:
        explicit Player(ScriptedPresenter& script) : script_(script) {}
        void present(const ScreenModel& screen) override {
            // Copies the set, since the display clears its own dirty cells once they have been
            // presented.
            script_.presented.push_back(screen.dirty);
        }
        KeyRead readKey(KeyWait wait) override {
            // Noted before the list is looked at, so the read that reports the end counts as a
            // wait too.
            script_.waits.push_back(wait);
            if (script_.reads.empty()) return KeyRead{KeyReadStatus::ended, {}};
            const KeyRead read = script_.reads.front();
            script_.reads.pop_front();
            return read;
        }
        void notify(std::string_view message) override { script_.notices.emplace_back(message); }

    private:
        ScriptedPresenter& script_;
    };

    std::unique_ptr<Presenter> presenter() { return std::make_unique<Player>(*this); }
};

KeyRead key(Key k) {
    return {KeyReadStatus::key, k};
}
KeyRead none() {
    return {KeyReadStatus::none, {}};
}

TEST(GraphicsDisplay, PollKeyPresentsOnlyWhatChanged) {
    ScriptedPresenter script;
    // One read for each of the three polls; a fourth poll would meet the end of the input and
    // throw.
    script.reads = {none(), none(), none()};
    GraphicsDisplay display(script.presenter());
    display.enterGraphicsMode();
    EXPECT_EQ(display.pollKey(), std::nullopt);
    ASSERT_EQ(script.presented.size(), 1u);
    EXPECT_TRUE(script.presented[0].all()) << "the first present shows the whole screen";

    display.moveCursor(3, 4);
    display.writeText("hi");
    EXPECT_EQ(display.pollKey(), std::nullopt);
    ASSERT_EQ(script.presented.size(), 2u);
    CellSet written;
    written.set(cellIndex(3, 4)).set(cellIndex(3, 5));
    EXPECT_EQ(script.presented[1], written);
    EXPECT_TRUE(display.screen().dirty.none()) << "cleared once presented";

    EXPECT_EQ(display.pollKey(), std::nullopt);
    EXPECT_EQ(script.presented.size(), 2u) << "nothing changed, nothing presented";
}

// The pass after a key may draw what the key changed (the next field's red
// heading), so the poll that follows a key must not wait; once a poll has
// found no key, nothing changes until the next key comes.
TEST(GraphicsDisplay, WaitsOnlyAfterAPollThatFoundNoKey) {
    const KeyRead a = key(Key::character('a'));
    const KeyRead b = key(Key::character('b'));
    struct Case {
        const char* name;
        std::vector<KeyRead> reads;
        std::vector<KeyWait> waits;
    };
    // A read that finds no key turns the next one into a blocking wait, and a key turns it back.
    // In the last row the second read blocks and is woken with nothing, so the third blocks again;
    // the key it brings makes the fourth return at once.
    const Case cases[] = {
        {"the first poll", {none()}, {KeyWait::none}},
        {"after no key", {none(), a}, {KeyWait::none, KeyWait::forKey}},
        {"keys in a row", {a, b, none()}, {KeyWait::none, KeyWait::none, KeyWait::none}},
        {"a key, then none twice",
         {a, none(), none()},
         {KeyWait::none, KeyWait::none, KeyWait::forKey}},
        {"woken without a key",
         {none(), none(), a, none()},
         {KeyWait::none, KeyWait::forKey, KeyWait::forKey, KeyWait::none}},
    };
    for (const Case& c : cases) {
        ScriptedPresenter script;
        script.reads.assign(c.reads.begin(), c.reads.end());
        GraphicsDisplay display(script.presenter());
        // One poll per scripted read, so the script does not run dry and no InputEnded is thrown.
        for (std::size_t i = 0; i < c.reads.size(); ++i) display.pollKey();
        EXPECT_EQ(script.waits, c.waits) << c.name;
    }
}

TEST(GraphicsDisplay, KeysInOrderAndTheEndOfInput) {
    ScriptedPresenter script;
    script.reads = {key(Key::character('a')), none(), key(Key::altI)};
    GraphicsDisplay display(script.presenter());
    EXPECT_EQ(display.pollKey(), Key::character('a'));
    EXPECT_EQ(display.pollKey(), std::nullopt);
    EXPECT_EQ(display.pollKey(), Key::altI);
    EXPECT_THROW(display.pollKey(), InputEnded);
}

TEST(GraphicsDisplay, WaitForKeyLeavesTheKeyQueued) {
    ScriptedPresenter script;
    // waitForKey reads past the none and stops at Enter, which it holds; the next pollKey hands
    // Enter out without a read, and the poll after that reads Esc.
    script.reads = {none(), key(Key::enter), key(Key::esc)};
    GraphicsDisplay display(script.presenter());
    display.writeText("x");
    display.waitForKey();
    EXPECT_EQ(script.presented.size(), 1u) << "shown before waiting";
    EXPECT_EQ(script.waits, (std::vector<KeyWait>{KeyWait::forKey, KeyWait::forKey}))
        << "waiting blocks";
    display.waitForKey();  // the key is still there: no second read
    EXPECT_EQ(script.waits.size(), 2u);
    EXPECT_EQ(display.pollKey(), Key::enter);
    EXPECT_EQ(display.pollKey(), Key::esc);
    EXPECT_EQ(script.waits.back(), KeyWait::none) << "the key left counts as a key polled";
}

TEST(GraphicsDisplay, ConsumeKeyDropsOneKey) {
    ScriptedPresenter script;
    script.reads = {key(Key::character('1')), key(Key::character('2'))};
    GraphicsDisplay display(script.presenter());
    // With no key held, consumeKey takes the next one from the presenter, here '1'.
    display.consumeKey();
    EXPECT_EQ(display.pollKey(), Key::character('2'));

    // A key left by waitForKey is the one consumed.
    script.reads = {key(Key::character('3')), key(Key::character('4'))};
    // Reads '3' and holds it. Had consumeKey read afresh, it would have dropped '4' and left '3'
    // for the poll.
    display.waitForKey();
    display.consumeKey();
    EXPECT_EQ(display.pollKey(), Key::character('4'));
}

// Waiting and consuming swallow the end of the input; pollKey is the call that throws.
TEST(GraphicsDisplay, WaitingAtTheEndOfInputReturnsAtOnce) {
    ScriptedPresenter script;
    GraphicsDisplay display(script.presenter());
    display.waitForKey();
    display.consumeKey();
    EXPECT_THROW(display.pollKey(), InputEnded);
}

TEST(GraphicsDisplay, F12SavesUnderTheNextFreeNameAndNeverSeenByTheProgram) {
    TempFolder folder;
    {
        // The block closes the stream, so the text is on disk before the display looks for a free
        // name.
        std::ofstream taken(folder.path / "antifleet-001.png");
        taken << "not ours";
    }
    ScriptedPresenter script;
    script.reads = {key(Key::f12), key(Key::character('a')), key(Key::f12), key(Key::f12),
                    key(Key::enter)};
    GraphicsDisplay display(script.presenter(), folder.path);
    display.fillBox(10, 10, 20, 20, Colour::yellow);
    // Nothing is drawn between this copy and the poll that saves the first picture, so the two
    // must be equal.
    const std::vector<std::uint8_t> atFirstShot = display.screen().pixels;

    EXPECT_EQ(display.pollKey(), std::nullopt) << "F12 first: one pass before the picture";
    EXPECT_EQ(display.pollKey(), Key::character('a'))
        << "F12 is taken, the key after it comes through";
    display.fillBox(0, 0, 639, 479, Colour::blue);
    // The wait answers both F12s itself and goes on until Enter, so 003 and 004 show the same blue
    // screen.
    display.waitForKey();  // two F12s while waiting, then Enter
    EXPECT_EQ(display.pollKey(), Key::enter);

    struct Case {
        const char* name;
        const std::vector<std::uint8_t>* pixels;
    };
    const std::vector<std::uint8_t> blue = display.screen().pixels;
    const Case shots[] = {{"antifleet-002.png", &atFirstShot},
                          {"antifleet-003.png", &blue},
                          {"antifleet-004.png", &blue}};
    for (const Case& c : shots) {
        const PngReadResult read = readPng(folder.path / c.name);
        ASSERT_TRUE(read.image) << c.name << ": " << read.error;
        EXPECT_EQ(read.image->width, 640) << c.name;
        EXPECT_EQ(read.image->height, 480) << c.name;
        EXPECT_TRUE(read.image->colours == *c.pixels) << c.name;
    }
    std::ifstream first(folder.path / "antifleet-001.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "not ours")
        << "never overwritten";
    EXPECT_EQ(script.notices,
              (std::vector<std::string>{(folder.path / "antifleet-002.png").string(),
                                        (folder.path / "antifleet-003.png").string(),
                                        (folder.path / "antifleet-004.png").string()}));
}

// A loop's pass draws what its key changed, and may draw more of it in the
// pass after (the editor's red heading of the next field), so F12 takes the
// screen only once the pass after the key before it has run.
TEST(GraphicsDisplay, F12TakesTheScreenOnceThePassAfterTheKeyBeforeItHasRun) {
    const KeyRead a = key(Key::character('a'));
    const KeyRead b = key(Key::character('b'));
    const KeyRead f12 = key(Key::f12);
    struct Case {
        const char* name;
        std::vector<KeyRead> reads;
        std::vector<std::optional<Key>> polled;  // what the loop's passes get
        // Pass 0 stands for the screen before the first poll, so 2 means the cells of passes 1 and
        // 2 are drawn.
        std::vector<int> shotAfterPass;          // for each picture, in order
    };
    // Trace of "F12 after a key": pass 1 gets 'a'; pass 2 meets F12, gets no key and draws; the
    // third poll saves the screen with two cells marked and then meets the end. With a pass
    // without a key in between, the third poll saves as soon as it reads F12, since pass 2 has
    // already run. A second F12 straight after a saved one adds no further pass.
    const Case cases[] = {
        {"F12 first", {f12}, {std::nullopt}, {1}},
        {"F12 after a key", {a, f12}, {Key::character('a'), std::nullopt}, {2}},
        {"F12 after a pass without a key",
         {a, none(), f12},
         {Key::character('a'), std::nullopt},
         {2}},
        {"F12 twice, a key after",
         {a, f12, f12, b},
         {Key::character('a'), std::nullopt, Key::character('b')},
         {2, 2}},
        {"F12 after each of two keys",
         {a, f12, b, f12},
         {Key::character('a'), std::nullopt, Key::character('b'), std::nullopt},
         {2, 4}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        ScriptedPresenter script;
        script.reads.assign(c.reads.begin(), c.reads.end());
        GraphicsDisplay display(script.presenter(), folder.path);
        // Pass n marks cell n, so that a picture tells how many passes ran.
        std::vector<std::vector<std::uint8_t>> afterPass = {display.screen().pixels};
        std::vector<std::optional<Key>> polled;
        try {
            // The longest row needs four passes before the end, so ten are enough, and a display
            // that never reports the end fails instead of looping.
            for (int pass = 1; pass <= 10; ++pass) {
                polled.push_back(display.pollKey());
                // Drawn after the poll, so a picture saved inside poll n+1 holds the marks of
                // passes 1 to n. Pass 2 fills x 16 to 23.
                display.fillBox(8 * pass, 0, 8 * pass + 7, 15, Colour::yellow);
                afterPass.push_back(display.screen().pixels);
            }
            ADD_FAILURE() << c.name << ": the input never ended";
        } catch (const InputEnded&) {
        }
        EXPECT_EQ(polled, c.polled) << c.name;
        // Must stop here on a mismatch, as the loop below indexes notices by the expected count.
        ASSERT_EQ(script.notices.size(), c.shotAfterPass.size()) << c.name;
        for (std::size_t i = 0; i < c.shotAfterPass.size(); ++i) {
            const PngReadResult read = readPng(script.notices[i]);
            ASSERT_TRUE(read.image) << c.name << ": " << read.error;
            EXPECT_TRUE(read.image->colours ==
                        afterPass[static_cast<std::size_t>(c.shotAfterPass[i])])
                << c.name << ": picture " << i + 1 << " is not the screen after pass "
                << c.shotAfterPass[i];
        }
    }
}

TEST(GraphicsDisplay, AScreenshotThatCannotBeWrittenIsReportedAndReadingGoesOn) {
    TempFolder folder;
    ScriptedPresenter script;
    script.reads = {key(Key::f12), key(Key::character('z'))};
    // The folder "missing" is not created, so the write fails; the notice then carries the file
    // name and the system's reason, and the key after F12 still arrives.
    GraphicsDisplay display(script.presenter(), folder.path / "missing");
    EXPECT_EQ(display.pollKey(), std::nullopt);
    EXPECT_EQ(display.pollKey(), Key::character('z'));
    ASSERT_EQ(script.notices.size(), 1u);
    EXPECT_NE(script.notices[0].find("antifleet-001.png: No such file or directory"),
              std::string::npos)
        << script.notices[0];
}

TEST(GraphicsDisplay, ShowTextTypesTheFile) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> rows;  // rows 1 on, as cell characters
        CellPosition end;
    };
    // A TAB writes spaces up to the next stop: after "1234567" the cursor is at column 8 and one
    // space follows, after "12345678" it is at 9 and eight follow, so x lands in column 17. The
    // string literals are split because a hex escape would take in a following b or c.
    const Case cases[] = {
        {"CR LF and LF line ends", "one\r\ntwo\nthree", {"one", "two", "three"}, {3, 6}},
        {"control bytes are dropped, 7F is a glyph",
         "a\x7f\x01"
         "b\x1b"
         "c\r\n",
         {"a\x7f"
          "bc",
          ""},
         {2, 1}},
        {"a TAB goes to the next 8-column stop",
         "\tx\r\n1234567\tx\r\n12345678\tx\r\n\t\tx",
         {"        x", "1234567 x", "12345678        x", "                x"},
         {4, 18}},
        {"Ctrl-Z ends the text", "kept\n\x1Agone\n", {"kept", ""}, {2, 1}},
        {"code page 866 bytes are shown", "\x8F\xE0\xA8\n", {"\x8F\xE0\xA8"}, {2, 1}},
    };
    for (const Case& c : cases) {
        ScriptedPresenter script;
        GraphicsDisplay display(script.presenter());
        display.clearScreen();
        display.showText(textFileOf(c.bytes));
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            // Cells without text are skipped, so a row is compared without padding, while the
            // spaces a TAB writes do count.
            std::string shown;
            for (int column = 1; column <= 80; ++column)
                if (const auto cell = cellAt(display.screen(), static_cast<int>(i) + 1, column))
                    shown += static_cast<char>(cell->character);
            EXPECT_EQ(shown, c.rows[i]) << c.name << ", row " << i + 1;
        }
        EXPECT_EQ(display.cursor().row, c.end.row) << c.name;
        EXPECT_EQ(display.cursor().column, c.end.column) << c.name;
    }
}

// The whole text typed a character at a time, as the host's `type` does.
void typeWhole(ScreenModel& screen, std::string_view text) {
    for (const char c : text.substr(0, text.find('\x1a'))) {
        // CR falls through to the last test and is dropped with the other control bytes, so CR LF
        // acts like LF. The cast there keeps bytes from 0x80 up, which would be negative in a
        // signed char.
        if (c == '\n')
            writeLine(screen, "");
        else if (c == '\t')
            writeText(
                screen,
                std::string(static_cast<std::size_t>(8 - (screen.cursor.column - 1) % 8), ' '));
        else if (static_cast<unsigned char>(c) >= 0x20)
            writeText(screen, std::string_view(&c, 1));
    }
}

// Only the end of the file is typed, yet the screen ends as with all of it:
// texts of more and fewer lines than the screen has rows, long lines that
// wrap, rows filled exactly, tabs.
TEST(GraphicsDisplay, ShowingTheEndOfAFileEndsOnTheSameScreen) {
    // The fixed seed repeats the same texts, so a trial number from a failure can be run again.
    std::mt19937 random(1);
    const auto upTo = [&random](int most) {
        return std::uniform_int_distribution<int>(0, most)(random);
    };
    for (int trial = 0; trial < 400; ++trial) {
        // Short lines, lines that fill a row exactly, long lines, few lines.
        const int style = trial % 4;
        // Up to 60 lines is twice the 30 rows of the screen, so many texts scroll their beginning
        // away; style 3 has at most 5 lines.
        const int lines = upTo(style == 3 ? 5 : 60);
        const int longest = std::array{3, 20, 250, 100}[static_cast<std::size_t>(style)];
        const std::string_view alphabet = style == 0 ? "ab " : "ab  \t";
        std::string text;
        for (int line = 0; line < lines; ++line) {
            // One line in three of style 1 is exactly 80 wide, which leaves the cursor past the
            // last column when the line end comes.
            if (style == 1 && upTo(2) == 0) {
                text += std::string(80, 'r');
            } else {
                const int length = upTo(longest);
                for (int i = 0; i < length; ++i)
                    text += alphabet[static_cast<std::size_t>(
                        upTo(static_cast<int>(alphabet.size()) - 1))];
            }
            text += upTo(1) == 0 ? "\r\n" : "\n";
        }
        if (upTo(1) == 0) text += "no line end";
        // One text in six goes on after a Ctrl-Z; the tail must not reach the screen.
        if (upTo(5) == 0)
            text +=
                "\x1a"
                "after the end\n";

        ScreenModel whole;
        typeWhole(whole, text);
        ScriptedPresenter script;
        GraphicsDisplay display(script.presenter());
        display.clearScreen();
        display.showText(textFileOf(text));
        ASSERT_TRUE(display.screen().cells == whole.cells) << "trial " << trial;
        ASSERT_EQ(display.cursor().row, whole.cursor.row) << "trial " << trial;
        ASSERT_EQ(display.cursor().column, whole.cursor.column) << "trial " << trial;
    }
}

TEST(PngWriter, EveryColourRoundTripsExactly) {
    ScreenModel screen;
    for (int colour = 0; colour < 16; ++colour)
        fillBox(screen, colour * 40, 0, colour * 40 + 39, 479, colour);
    drawLine(screen, 0, 0, 639, 479, 15);
    const std::optional<std::vector<std::uint8_t>> png = encodePng(screen);
    ASSERT_TRUE(png);
    TempFolder folder;
    const fs::path file = folder.path / "round.png";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // readPng opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()),
               static_cast<std::streamsize>(png->size()));
    const PngReadResult read = readPng(file);
    ASSERT_TRUE(read.image) << read.error;
    EXPECT_TRUE(read.image->colours == screen.pixels);
}

// Failure comes back in the result, as an empty image and a message, not as an exception.
TEST(PngWriter, ReadingReportsWhatIsWrong) {
    TempFolder folder;
    std::ofstream(folder.path / "junk.png") << "not a png";
    struct Case {
        const char* name;
        fs::path file;
    };
    const Case cases[] = {{"missing file", folder.path / "none.png"},
                          {"not a PNG", folder.path / "junk.png"}};
    for (const Case& c : cases) {
        const PngReadResult read = readPng(c.file);
        EXPECT_FALSE(read.image) << c.name;
        EXPECT_FALSE(read.error.empty()) << c.name;
    }
}

}  // namespace
}  // namespace af
