/*
 * Runs a TextConsole against pipes, temporary files and a pseudo-terminal, and compares the exact
 * bytes it writes, the cursor it reports and the keys it decodes. Output to a pipe or file is a
 * plain transcript of lines, while output to a terminal carries escape sequences. Most tests are
 * tables of cases, each with a fresh console, so that one case cannot disturb the next. The last
 * bytes come out only when the console is destroyed, so the helpers reset it before they collect
 * the output, and anything asked of the console has to be asked earlier.
 */
#include "platform/terminal/text_console.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "../../support/pipe.h"
#include "../../support/pseudo_terminal.h"
#include "base/cp866.h"
#include "base/run_end.h"
#include "print_key.h"

namespace af {
namespace {

using test::drain;
using test::Pipe;
using test::PseudoTerminal;

using namespace std::string_literals;

// A console between two pipes: keys typed into one, the transcript read
// from the other.
struct PipedConsole {
    // Declared before the console, so that the console, destroyed first, can still write its last
    // line into an open pipe.
    Pipe keys;
    Pipe screen;
    std::optional<TextConsole> console;

    // The typed bytes go in before anything reads them, so they must fit in the pipe's own buffer.
    // With endOfInput false the write end stays open, and a test can type more later through
    // keys.writeEnd.
    explicit PipedConsole(std::string_view typed = {}, bool endOfInput = true) {
        EXPECT_TRUE(writeAll(keys.writeEnd, typed));
        if (endOfInput) keys.closeWriteEnd();
        console.emplace(keys.readEnd, screen.writeEnd);
    }
    // Ends the console (flushing it) and gives all it wrote.
    std::string transcript() {
        // The order matters: the destructor still writes a pending line, so the write end may be
        // closed only after the reset.
        console.reset();
        screen.closeWriteEnd();
        return drain(screen.readEnd);
    }
};

// Collects keys until pollKey throws InputEnded, which is the normal way out here. Polls that give
// no key count towards the 1000 too, so a console that never reports the end fails the test
// instead of hanging it.
std::vector<Key> allKeys(TextConsole& console) {
    std::vector<Key> keys;
    try {
        for (int polls = 0; polls < 1000; ++polls)
            if (auto key = console.pollKey()) keys.push_back(*key);
        ADD_FAILURE() << "no end of input";
    } catch (const InputEnded&) {
    }
    return keys;
}

// A transcript holds lines in the order they were written, not where they stood on the screen. The
// cursor still follows a screen of 25 rows and 80 columns, counted from 1, so each case checks
// both.
TEST(TextConsole, Transcript) {
    const std::string blanks30(30, ' ');
    struct Case {
        const char* name;
        std::function<void(Display&)> calls;
        std::string transcript;
        CellPosition cursor;
    };
    const Case cases[] = {
        {"ship prompts",
         [](Display& d) {
             d.clearScreen();
             d.moveCursor(1, 30);
             // Written at column 30 of row 1 and followed by a text at column 1 of the same row:
             // the transcript keeps them as two lines, in the order of the calls.
             d.writeLine("Ship #1");
             d.moveCursor(1, 1);
             d.writeLine("To exit this ship enter -1");
             d.moveCursor(2, 1);
             d.writeText("Speed=");
             d.writeText("1");
             d.writeText("2");
             // An empty writeLine ends the line begun by the prompt, so "Speed=12" goes out and
             // the cursor moves to row 3, column 1.
             d.writeLine("");
         },
         "Ship #1\nTo exit this ship enter -1\nSpeed=12\n",
         {3, 1}},
        {"verdict with its eraser",
         [&](Display& d) {
             d.clearScreen();
             d.moveCursor(7, 1);
             // A line of blanks only rubs out an older verdict on a screen and leaves nothing in
             // the transcript. The blank that ends "57.17072 " belongs to a line with text and is
             // kept.
             d.writeLine(blanks30);
             d.moveCursor(7, 1);
             d.writeLine("Ship mass= 57.17072 ");
             d.moveCursor(19, 35);
             d.writeLine("OK!");
         },
         "Ship mass= 57.17072 \nOK!\n",
         {20, 1}},
        {"moving the cursor ends a partly written line",
         [&](Display& d) {
             d.moveCursor(20, 30);
             d.writeText("Do you want? ");
             d.writeText("N");
             // The 13 characters written from column 30 leave the cursor at column 43, so this is
             // a real move and ends the line. The 30 blanks then carry the cursor from 30 to 60
             // but add no line.
             d.moveCursor(20, 30);
             d.writeText(blanks30);
         },
         "Do you want? N\n",
         {20, 60}},
        {"moving to where the cursor stands continues the line",
         [](Display& d) {
             d.writeText("ab");
             // "ab" has already brought the cursor to column 3, so this move changes nothing and
             // must not break the line.
             d.moveCursor(1, 3);
             d.writeText("cd");
         },
         "abcd\n",
         {1, 5}},
        {"empty lines are left out",
         [](Display& d) {
             // All five calls move the cursor down, from row 1 to row 6, though only two of them
             // give a line.
             d.writeLine("");
             d.writeLine("a");
             d.writeLine("");
             d.writeLine("   ");
             d.writeLine("b");
         },
         "a\nb\n",
         {6, 1}},
        {"clearing the screen ends a line",
         [](Display& d) {
             d.writeText("a");
             d.clearScreen();
             d.writeText("b");
         },
         "a\nb\n",
         {1, 2}},
        {"rubbing out the typed characters",
         [](Display& d) {
             d.writeText("M=");
             d.writeText("1");
             d.writeText("x");
             // The line has not gone out yet, so the x is taken from the pending text and the
             // transcript shows no trace of it.
             d.rubOut();
             d.writeText("5");
         },
         "M=15\n",
         {1, 5}},
        {"rubbing out at the top left",
         [](Display& d) {
             d.rubOut();
             d.writeText("a");
         },
         "a\n",
         {1, 2}},
        {"code page 866 as UTF-8",
         [](Display& d) { d.writeLine(cp866("Ваши техи ═ №")); },
         "Ваши техи ═ №\n",
         {2, 1}},
        {"control bytes in a text show as ?",
         [](Display& d) {
             // The literal is split because a hex escape takes every hex digit that follows:
             // "\x07b" would be one character, not a BEL and a b.
             d.writeLine(
                 "a\x1b[2J\x07"
                 "b");
         },
         "a?[2J?b\n",
         {2, 1}},
        {"a text that does not fit the rest of the row starts the next",
         [](Display& d) {
             // "abc" fills columns 75 to 77. "Do you" would need 78 to 83, past column 80, so the
             // whole text moves to row 4 and ends with the cursor at column 7.
             d.moveCursor(3, 75);
             d.writeText("abc");
             d.writeText("Do you");
         },
         "abc\nDo you\n",
         {4, 7}},
        {"a text that just fits stays on its row",
         [](Display& d) {
             // Six characters take columns 75 to 80 exactly. Filling the last column moves the
             // cursor to the next row at once, not with the next character.
             d.moveCursor(3, 75);
             d.writeText("123456");
         },
         "123456\n",
         {4, 1}},
        {"a long text runs on over the rows as one line",
         [](Display& d) { d.writeText(std::string(100, 'x')); },
         std::string(100, 'x') + "\n",
         {2, 21}},
        {"rubbing out at column 1 goes to the end of the row above",
         [](Display& d) {
             // 80 characters fill row 1 and put the cursor at row 2, column 1. The rub-out has to
             // go back over the row's end to column 80 and take the 80th character, which leaves
             // 79.
             d.writeText(std::string(80, 'x'));
             d.rubOut();
         },
         std::string(79, 'x') + "\n",
         {1, 80}},
        {"the cursor stays on the screen",
         [](Display& d) {
             // Positions off the screen are pulled back onto it: row 0, column -5 becomes row 1,
             // column 1, so the b leaves the cursor at column 2.
             d.moveCursor(99, 99);
             d.writeText("a");
             d.moveCursor(0, -5);
             d.writeText("b");
         },
         "a\nb\n",
         {1, 2}},
        {"below the last row the screen scrolls",
         [](Display& d) {
             d.moveCursor(25, 1);
             // The line end on row 25 would lead to row 26; the screen scrolls instead and the
             // cursor stays on row 25, both times.
             d.writeLine("x");
             d.writeLine("y");
         },
         "x\ny\n",
         {25, 1}},
        {"pixel operations leave no trace",
         [](Display& d) {
             // Drawing must neither add to the transcript nor move the text cursor, so both are as
             // they were at the start.
             d.enterGraphicsMode();
             d.setColour(Colour::red);
             d.drawLine(0, 0, 10, 10, Colour::white);
             d.fillBox(0, 0, 10, 10, Colour::blue);
             d.drawCircle(5, 5, 3, Colour::green);
             d.drawArc(5, 5, 3, Colour::green, 0.0, 1.0);
             d.fillArea(1, 1, Colour::green);
             d.drawFrame(0, 0, 639, 479, Colour::white);
         },
         "",
         {1, 1}},
    };
    for (const Case& c : cases) {
        PipedConsole piped;
        c.calls(*piped.console);
        // Taken before transcript(), which destroys the console.
        const CellPosition at = piped.console->cursor();
        EXPECT_EQ(piped.transcript(), c.transcript) << c.name;
        EXPECT_EQ(at.row, c.cursor.row) << c.name;
        EXPECT_EQ(at.column, c.cursor.column) << c.name;
    }
}

TEST(TextConsole, ShowTextAsTheHostTypesIt) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string transcript;
    };
    // A shown file follows other rules than writeText: blank lines are kept, and control bytes
    // vanish instead of turning into "?". A lone CR is dropped as well, so "b\rc" gives "bc". The
    // encoding is told from the bytes, and a UTF-8 character that code page 866 lacks, such as €,
    // becomes "?". The s suffix on one literal keeps the bytes after its \x00.
    const Case cases[] = {
        {"CR LF and LF line ends", "line 1\r\nline 2\nline 3\r\n", "line 1\nline 2\nline 3\n"},
        {"the file's blank lines are kept", "a\r\n\r\n   \r\nb\r\n", "a\n\n   \nb\n"},
        {"code page 866", cp866("Прогноз: ясно\r\n"), "Прогноз: ясно\n"},
        {"TAB kept", "a\tb\r\n", "a\tb\n"},
        {"ESC not passed through", "a\x1b[31mred\r\n", "a[31mred\n"},
        {"other control bytes dropped",
         "a\x07\x00\x08\x7f"
         "b\rc\n"s,
         "abc\n"},
        {"Ctrl-Z ends the text",
         "end\r\n\x1a"
         "garbage\r\n",
         "end\n"},
        {"no line end after the last line", "last", "last\n"},
        {"empty file", "", ""},
        {"UTF-8 text", "Прогноз:\tясно ═\r\n€\r\n", "Прогноз:\tясно ═\n?\n"},
    };
    for (const Case& c : cases) {
        PipedConsole piped;
        piped.console->showText(textFileOf(c.bytes));
        EXPECT_EQ(piped.transcript(), c.transcript) << c.name;
    }
}

// A file's line may be longer than the transcript keeps of a line: it goes
// out in parts and still reads as one line. (A file, not a pipe, takes the
// transcript, as nothing reads the pipe before the end.)
TEST(TextConsole, ShownLinesOfAnyLengthInATranscript) {
    // The long runs of blanks check that blanks are not lost when a line goes out in parts: 200000
    // of them stand before a y, and 100000 make up a whole line.
    const std::string text = std::string(300000, 'x') + "\r\n" + std::string(200000, ' ') +
                             "y\r\n" + std::string(100000, ' ') + "\r\nend";
    Pipe keys;
    keys.closeWriteEnd();
    FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        // The inner scope ends the console before the file is rewound, so that the unfinished
        // "end" is in the file when it is read back.
        TextConsole console(keys.readEnd, ::fileno(out));
        console.showText(textFileOf(text));
    }
    std::rewind(out);
    std::string transcript;
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) transcript += static_cast<char>(c);
    std::fclose(out);
    // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both strings of some 600000 characters
    // on a failure.
    EXPECT_TRUE(transcript == std::string(300000, 'x') + "\n" + std::string(200000, ' ') + "y\n" +
                                  std::string(100000, ' ') + "\nend\n");
}

// What a transcript shows of a file read in pieces of `piece` bytes (the
// file's own reads are 64 KB), and with `typedAfter` what two rub-outs and a
// letter typed after it make of its last line. Written to a file: nothing
// reads a pipe before the end.
struct ShownTranscript {
    std::string text;
    CellPosition cursor;
};
ShownTranscript transcriptInPieces(std::string_view bytes, std::size_t piece,
                                   bool typedAfter = true) {
    Pipe keys;
    keys.closeWriteEnd();
    FILE* out = std::tmpfile();
    // ASSERT_NE returns without a value and so does not compile in a function that returns one;
    // the check and the early return are therefore separate.
    EXPECT_NE(out, nullptr);
    if (out == nullptr) return {};
    // Each read gives at most `piece` bytes, however large the buffer is. At the end of the text
    // the part is empty and 0 is returned. The lambda refers to the arguments, so the file must
    // not outlive this call.
    const TextFile file{bytes.size(), [&](std::uint64_t offset, std::span<char> buffer) {
                            const std::string_view part = bytes.substr(
                                static_cast<std::size_t>(offset), std::min(buffer.size(), piece));
                            std::copy(part.begin(), part.end(), buffer.begin());
                            return part.size();
                        }};
    ShownTranscript shown;
    {
        TextConsole console(keys.readEnd, ::fileno(out));
        console.showText(file);
        // Read before the typing below, so it tells where showText itself left the cursor.
        shown.cursor = console.cursor();
        if (typedAfter) {
            // Shows whether the end of the last line can still be changed: "three" becomes "thrz",
            // whatever pieces it came in.
            console.rubOut();
            console.rubOut();
            console.writeText("z");
        }
    }
    std::rewind(out);
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) shown.text += static_cast<char>(c);
    std::fclose(out);
    return shown;
}

// A code page 866 text in a transcript, as the host's console types it, a
// line at a time: the control bytes but TAB left out, every line ended, the
// last one only when it holds more than blanks or has gone out in part.
std::string expectedTranscript(std::string_view cp866Text) {
    // An independent and simpler model of the console's output, built a byte at a time, so it
    // cannot depend on how the text is cut up.
    std::string expected;
    std::string line;
    const auto end = [&] {
        expected += cp866ToUtf8(line) + '\n';
        line.clear();
    };
    // Takes the text up to the first Ctrl-Z. Without one, find gives npos and substr takes
    // everything.
    for (const char c : cp866Text.substr(0, cp866Text.find('\x1a'))) {
        // A plain char may be signed; bytes from 0x80 up would then be negative and fail the
        // comparison with 0x20.
        const auto byte = static_cast<std::uint8_t>(c);
        if (c == '\n')
            end();
        else if (c == '\t' || (byte >= 0x20 && byte != 0x7F))
            line += c;
    }
    // A last line without a line end is dropped if it is blank and no longer than 65536 bytes:
    // 60000 blanks leave nothing, 70000 come out as a line. A TAB counts as more than a blank
    // here. The size is that after the control bytes were left out.
    if (line.find_first_not_of(' ') != std::string::npos || line.size() > 64 * 1024) end();
    return expected;
}

// The whole lines of a file go out as a block, what is left of the last one
// a cell at a time: the same as a piece of a byte or a few at a time types
// (pieces that end inside a CR LF or a character), and as the host types the
// text. The cursor and a short last line (a rub-out takes its last
// characters) are the same too.
TEST(TextConsole, ShownTextIsTheSameWhateverPiecesItComesIn) {
    // The fixed seed gives the same sequence of numbers in every run, so a failure can be
    // repeated. The cases below share this generator, so a new random case changes the texts of
    // those after it.
    std::mt19937 random(866);
    // Adds whole parts until the size is reached, so the text may run over by most of one part.
    // The parts must not all be empty, or the loop would not end.
    const auto randomText = [&](std::size_t size, const std::vector<std::string>& parts) {
        std::string text;
        while (text.size() < size) text += parts[random() % parts.size()];
        return text;
    };
    // Ctrl-Z is left out because it would end the text and hide all that follows. LF is in, so
    // this string breaks into two lines by itself.
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        if (b != 0x1a) everyByte += static_cast<char>(b);
    std::vector<std::string> cp866Parts = {"\r\n", "\n", "\r", "\t", " ", "   ", "ok", "\x1b[1m"};
    // Each single byte is added as a string with a count of 1, which also works for byte 0; a C
    // string would come out empty there.
    for (int b = 0; b < 256; ++b)
        if (b != 0x1a) cp866Parts.emplace_back(1, static_cast<char>(b));
    // Characters of one to four bytes, so that small pieces cut them at each possible place,
    // together with control characters, a byte order mark and a word longer than a row.
    const std::vector<std::string> utf8Parts = {
        "Крейсер",           " ",          "═══", "\t",   "\r\n",   "\n", "\r", "€",
        "\xef\xbb\xbf",      "\U0001F680", "a",   "\x7f", "\u0085", "№",  "ё",  "\x01",
        std::string(90, 'w')};
    struct Case {
        const char* name;
        std::string bytes;
        // Also true for the two malformed UTF-8 texts: one \xd0 without its second byte makes the
        // whole text count as code page 866, even when it comes only after 200000 well-formed
        // bytes.
        bool cp866;  // the reference above applies
    };
    const Case cases[] = {
        {"every byte on a line", everyByte + "\r\n" + everyByte, true},
        {"every byte, a line of each",
         [&] {
             std::string text;
             for (const char c : everyByte) text += std::string("<") + c + ">\r\n";
             return text;
         }(),
         true},
        {"random code page 866", randomText(300000, cp866Parts), true},
        {"lines longer than the screen, tabs",
         randomText(50000, {"\t", "ab", std::string(79, 'c'), "\r\n"}), true},
        {"a line longer than the tail", std::string(300001, 'x') + "\r\nthe end", true},
        {"blanks to the end, more than go out at once", "a\r\n" + std::string(70000, ' '), true},
        {"blanks to the end, fewer", "a\r\n" + std::string(60000, ' '), true},
        {"a long line of blanks ended", std::string(70000, ' ') + "\r\n" + std::string(3, ' '),
         true},
        {"no line end after the last line", "one\r\ntwo\r\nthree", true},
        {"ends in CR", "one\r\ntwo\r", true},
        {"Ctrl-Z ends the text", "one\r\ntwo\x1a\r\nthree\r\n", true},
        {"random UTF-8", randomText(300000, utf8Parts), false},
        {"UTF-8 with a long last line",
         randomText(1000, utf8Parts) + randomText(100000, {"Я", " "}), false},
        {"UTF-8, malformed at the end", randomText(200000, utf8Parts) + "\xd0", true},
        {"UTF-8, cut short inside", randomText(200000, utf8Parts) + "\xd0\r\n" + "Я", true},
    };
    for (const Case& c : cases) {
        // What of a long last line has gone out when a rub-out comes depends
        // on the pieces: that part stays shown.
        const std::size_t lastLine = c.bytes.size() - std::min(c.bytes.rfind('\n'), c.bytes.size());
        // The length counts from the last LF, that byte included: "three" after a line end gives 6
        // and is typed after, while 60000 blanks give 60001 and are not.
        const bool typedAfter = lastLine < 60000;
        const ShownTranscript whole = transcriptInPieces(c.bytes, c.bytes.size(), typedAfter);
        if (c.cp866) {
            // Shown without the typing, since the reference knows nothing of rub-outs or of the
            // added z.
            EXPECT_TRUE(transcriptInPieces(c.bytes, c.bytes.size(), false).text ==
                        expectedTranscript(c.bytes))
                << c.name;
        }
        // Pieces of one byte split every CR LF and every multi-byte character; the other sizes put
        // the cuts elsewhere, and 4093 does not divide the 64 KB of a read evenly.
        for (const std::size_t piece : {1, 2, 3, 5, 4093}) {
            const ShownTranscript pieces = transcriptInPieces(c.bytes, piece, typedAfter);
            EXPECT_TRUE(pieces.text == whole.text) << c.name << ", pieces of " << piece;
            EXPECT_EQ(pieces.cursor, whole.cursor) << c.name << ", pieces of " << piece;
        }
    }
}

TEST(TextConsole, ShowTextFollowsTheCursor) {
    PipedConsole piped;
    // The TAB after "ab" goes to column 9, and "xy" on row 2 leaves the cursor at column 3. The
    // TAB shown next starts from there, not from column 1, and so also ends at column 9.
    piped.console->showText(textFileOf("ab\tc\r\nxy"));
    EXPECT_EQ(piped.console->cursor().row, 2);
    EXPECT_EQ(piped.console->cursor().column, 3);
    piped.console->showText(textFileOf("\t"));
    EXPECT_EQ(piped.console->cursor().column, 9);
}

TEST(TextConsole, PipedBytesAreTheKeys) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Key> keys;
    };
    const Key one = Key::character('1');
    // CR LF gives one Enter. ESC before one of the known letters, in either case, is an Alt key;
    // before another byte it is Esc and then that byte. A known sequence with no key of its own,
    // like F12, is swallowed whole instead of leaking its characters. UTF-8 input arrives as code
    // page 866, so \xd0\xaf is 0x9F.
    const Case cases[] = {
        {"typed line",
         "12\x08"
         "3\r\n",
         {one, Key::character('2'), Key::backspace, Key::character('3'), Key::enter}},
        {"editor keys",
         "\t\x1b[A\x1b[B\x1b[5~\x1b[6~",
         {Key::tab, Key::up, Key::down, Key::pgUp, Key::pgDn}},
        {"Alt keys",
         "\x1bq\x1bI\x1b"
         "a\x1bS\x1bh",
         {Key::altQ, Key::altI, Key::altA, Key::altS, Key::altH}},
        {"ESC then another byte", "\x1bx", {Key::esc, Key::character('x')}},
        {"ESC at the end of input", "1\x1b", {one, Key::esc}},
        {"F12 dropped", "\x1b[24~1", {one}},
        {"Cyrillic", "\xd0\xaf", {Key::character(0x9F)}},
        {"nothing at all", "", {}},
    };
    for (const Case& c : cases) {
        PipedConsole piped(c.bytes);
        EXPECT_EQ(allKeys(*piped.console), c.keys) << c.name;
    }
}

TEST(TextConsole, PollKeyReturnsNothingWhileNoKeyIsThere) {
    // With the write end open, an empty pipe means no key yet, so pollKey gives nullopt; once it
    // is closed, the same state throws InputEnded.
    PipedConsole piped({}, false);
    EXPECT_EQ(piped.console->pollKey(), std::nullopt);
    ASSERT_TRUE(writeAll(piped.keys.writeEnd, "7"));
    std::optional<Key> key;
    for (int polls = 0; polls < 100 && !key; ++polls) key = piped.console->pollKey();
    EXPECT_EQ(key, Key::character('7'));
}

TEST(TextConsole, WaitForKeyLeavesTheKeyQueued) {
    PipedConsole piped("xy");
    piped.console->waitForKey();
    // The second wait must return for the same x; if waiting took the key, x would be lost and the
    // poll below would give y.
    piped.console->waitForKey();
    EXPECT_EQ(piped.console->pollKey(), Key::character('x'));
    piped.console->consumeKey();  // drops y
    EXPECT_EQ(allKeys(*piped.console), std::vector<Key>{});
}

TEST(TextConsole, WaitingReturnsAtOnceAtTheEndOfInput) {
    // Nothing is typed and the input is closed. The waits must return instead of blocking, and
    // pollKey must throw on every call, not just on the first.
    PipedConsole piped;
    piped.console->waitForKey();
    piped.console->consumeKey();
    EXPECT_THROW(piped.console->pollKey(), InputEnded);
    EXPECT_THROW(piped.console->pollKey(), InputEnded);
}

TEST(TextConsole, PromptIsOutBeforeTheAnswerIsAwaited) {
    PipedConsole piped({}, false);
    piped.console->moveCursor(2, 1);
    piped.console->writeText("Speed=");
    // Whoever answers through the pipes reads the prompt, then answers.
    std::string prompt;
    // The answer is sent only after the prompt has been read, so a console that held the
    // unfinished line back while waiting would never get its key.
    std::thread answerer([&] {
        prompt = test::readUntil(piped.screen.readEnd, "Speed=");
        EXPECT_TRUE(writeAll(piped.keys.writeEnd, "5"));
    });
    std::optional<Key> key;
    for (int polls = 0; polls < 10 && !key; ++polls) key = piped.console->pollKey();
    // The join must come before `prompt` is read, as the other thread writes it.
    answerer.join();
    EXPECT_EQ(prompt, "Speed=");
    EXPECT_EQ(key, Key::character('5'));
    piped.console->writeText("5");
    piped.console->writeLine("");
    // Only the rest of the line is left, since the answerer has already read "Speed=" from the
    // same pipe.
    EXPECT_EQ(piped.transcript(), "5\n");
}

TEST(TextConsole, KeysAlreadyThereDoNotShowTheLineBeforeItsEnd) {
    PipedConsole piped({}, false);
    TextConsole& console = *piped.console;
    console.writeText("M=");
    ASSERT_TRUE(writeAll(piped.keys.writeEnd, "1"));
    // A key is there already, so this wait must not push "M=" out. Once shown, text in a
    // transcript cannot be taken back, and the rub-out of the 1 further down would come too late.
    console.waitForKey();
    ASSERT_EQ(console.pollKey(), Key::character('1'));
    console.writeText("1");
    // The correction arrives in a later read, before the console had to wait.
    ASSERT_TRUE(writeAll(piped.keys.writeEnd, "\b2"));
    console.waitForKey();
    ASSERT_EQ(console.pollKey(), Key::backspace);
    console.rubOut();
    ASSERT_EQ(console.pollKey(), Key::character('2'));
    console.writeText("2");
    EXPECT_EQ(piped.transcript(), "M=2\n");
}

TEST(TextConsole, BlankEraserIsNotOutWhileAKeyIsAwaited) {
    PipedConsole piped({}, false);
    // A pending line of blanks is held back even during a wait, unlike a prompt with text. It is
    // not dropped either: the x that follows brings the three blanks out with it.
    piped.console->writeText("   ");
    std::string meanwhile;
    std::thread typist([&] {
        // Runs while the main thread is polling, and the key is sent only afterwards, so
        // `meanwhile` holds whatever the console let out during the wait.
        meanwhile = drain(piped.screen.readEnd);
        EXPECT_TRUE(writeAll(piped.keys.writeEnd, "k"));
    });
    std::optional<Key> key;
    for (int polls = 0; polls < 10 && !key; ++polls) key = piped.console->pollKey();
    typist.join();
    EXPECT_EQ(meanwhile, "");
    EXPECT_EQ(key, Key::character('k'));
    piped.console->writeText("x");
    EXPECT_EQ(piped.transcript(), "   x\n");
}

// A pseudo-terminal stands for the user's terminal: 24 rows of 40 columns,
// output bytes passed through untouched so they can be compared.
struct PtyConsole {
    // A size other than the transcript's 80 columns shows that the wrapping follows the terminal.
    PseudoTerminal terminal{24, 40};
    Pipe keys;
    std::optional<TextConsole> console;

    // With false the keys come from the pipe and the terminal gets output only; the query for the
    // keyboard protocol is then not among its bytes.
    explicit PtyConsole(bool keysFromTerminal, TerminalEncoding encoding = {}) {
        EXPECT_TRUE(terminal.opened()) << "no pseudo-terminal";
        termios settings{};
        tcgetattr(terminal.slave, &settings);
        // With output processing on, the terminal driver could turn LF into CR LF and the compared
        // bytes would differ. This has to be set before the console writes.
        settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        tcsetattr(terminal.slave, TCSANOW, &settings);
        console.emplace(keysFromTerminal ? terminal.slave : keys.readEnd, terminal.slave, encoding);
    }

    std::string screenBytes() {
        // Ending the console may send closing sequences, such as the one that shows the cursor
        // again, so the output is read after it.
        console.reset();
        return terminal.output();
    }
};

TEST(TextConsole, TerminalOutput) {
    struct Case {
        const char* name;
        std::function<void(Display&)> calls;
        std::string bytes;
        CellPosition cursor;
    };
    const Case cases[] = {
        {"clear and place",
         [](Display& d) {
             d.clearScreen();
             d.moveCursor(3, 5);
             d.writeText("Ship");
         },
         "\x1b[2J\x1b[H\x1b[3;5HShip",
         {3, 9}},
        {"line end and UTF-8",
         [](Display& d) { d.writeLine(cp866("Ваш №")); },
         "Ваш №\r\n",
         {2, 1}},
        {"rub out",
         [](Display& d) {
             d.writeText("12");
             // A backspace only moves the cursor, so the character is erased by stepping back,
             // writing a blank and stepping back again.
             d.rubOut();
         },
         "12\b \b",
         {1, 2}},
        {"wrap rule with the terminal's width",
         [](Display& d) {
             // From column 38 only three columns are left of 40, so the four letters start on row
             // 3. The move has already been sent, which is why the CR LF follows it.
             d.moveCursor(2, 38);
             d.writeText("abcd");
         },
         "\x1b[2;38H\r\nabcd",
         {3, 5}},
        {"the last column filled moves on at once",
         [](Display& d) { d.writeText(std::string(40, 'x')); },
         std::string(40, 'x') + "\r\n",
         {2, 1}},
        {"rubbing out at column 1",
         [](Display& d) {
             // The x fills column 40 and sends the cursor to row 6. A backspace cannot climb to
             // the row above, so the rub-out addresses 5;40 directly, and does so again after
             // writing the blank.
             d.moveCursor(5, 40);
             d.writeText("x");
             d.rubOut();
         },
         "\x1b[5;40Hx\r\n\x1b[5;40H \x1b[5;40H",
         {5, 40}},
        {"control bytes do not reach the terminal",
         [](Display& d) { d.writeText("\x1b]0;title\x07"); },
         "?]0;title?",
         {1, 11}},
        {"moves stay on the terminal's screen",
         [](Display& d) { d.moveCursor(30, 80); },
         "\x1b[24;40H",
         {24, 40}},
        {"shown UTF-8 text",
         [](Display& d) { d.showText(textFileOf("Ясно\tx")); },
         "Ясно    x",
         {1, 10}},
        {"shown text: line ends, tabs, no ESC",
         [](Display& d) {
             // On a terminal a TAB is sent as blanks up to the next stop, seven of them after the
             // a, while a transcript keeps the TAB itself.
             d.showText(
                 textFileOf("a\tb\r\n\x1b[1mc\x1a"
                            "d"));
         },
         "a       b\r\n[1mc",
         {2, 5}},
    };
    for (const Case& c : cases) {
        PtyConsole pty(false);
        c.calls(*pty.console);
        const CellPosition at = pty.console->cursor();
        EXPECT_EQ(pty.screenBytes(), c.bytes) << c.name;
        EXPECT_EQ(at.row, c.cursor.row) << c.name;
        EXPECT_EQ(at.column, c.cursor.column) << c.name;
    }
}

TEST(TextConsole, TheCursorStandsWhereTypingGoesWhileAKeyIsAwaited) {
    struct Step {
        const char* what;
        std::function<void(Display&)> calls;
        std::string bytes;  // what the terminal gets before the wait
    };
    // The steps share one console and build on each other: each expects only the bytes that change
    // something, so the first sends no "show cursor" as the cursor is visible already.
    const Step steps[] = {
        {"a prompt: the cursor is there already",
         [](Display& d) {
             d.moveCursor(2, 1);
             d.writeText("Speed=");
             d.showTypingCursor(d.cursor());
         },
         "\x1b[2;1HSpeed="},
        {"nothing typed: hidden",
         [](Display& d) {
             d.writeLine("5");
             d.showTypingCursor(std::nullopt);
         },
         "5\r\n\x1b[?25l"},
        {"typing again: shown",
         [](Display& d) {
             d.writeText("M=");
             d.showTypingCursor(d.cursor());
         },
         "M=\x1b[?25h"},
        {"typing elsewhere",
         [](Display& d) {
             const CellPosition elsewhere{5, 5};
             // Moves only the terminal's visible cursor. The place for text stays at row 3, column
             // 3, behind "M=", and the next step must return there before it writes the x.
             d.showTypingCursor(elsewhere);
         },
         "\x1b[5;5H"},
        {"more text goes where the text stood",
         [](Display& d) {
             d.writeText("x");
             d.showTypingCursor(std::nullopt);
         },
         "\x1b[3;3Hx\x1b[?25l"},
    };
    PtyConsole pty(false);
    for (const Step& step : steps) {
        step.calls(*pty.console);
        std::thread typist([&pty] {
            // Gives consumeKey time to start waiting, so that the key normally arrives during the
            // wait and not before it.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            pty.keys.send("k");
        });
        // Takes the k as well as waiting for it; a key left in the queue would let the next step's
        // wait return at once.
        pty.console->consumeKey();
        typist.join();
        EXPECT_EQ(pty.terminal.output(), step.bytes) << step.what;
    }
    // The last step left the cursor hidden, so the console has to show it again when it ends.
    EXPECT_EQ(pty.screenBytes(), "\x1b[?25h") << "shown again at the end";
}

TEST(TextConsole, KeysFromATerminalInRawMode) {
    PtyConsole pty(true);
    // No line end: a terminal in line mode would hold these back.
    ASSERT_TRUE(pty.terminal.type("a\x1bs"));
    std::vector<Key> keys;
    // The terminal stays open, so no InputEnded would stop this loop; it ends at two keys or after
    // 100 polls.
    for (int polls = 0; polls < 100 && keys.size() < 2; ++polls)
        if (auto key = pty.console->pollKey()) keys.push_back(*key);
    EXPECT_EQ(keys, (std::vector<Key>{Key::character('a'), Key::altS}));
    EXPECT_EQ(pty.terminal.output(), "") << "typed keys are not echoed by the terminal";
}

// A terminal in a code page is written and read in it; a stand-in where it
// lacks a character.
TEST(TextConsole, TheTerminalsCodePage) {
    struct Case {
        TerminalEncoding encoding;
        const char* written;  // UTF-8, written in code page 866
        std::string bytes;
        std::string typed;  // "Ж" in the code page
    };
    // The text is always handed over in code page 866 and converted on the way out: KOI8-R has no
    // №, which becomes N, and ISO 8859-5 has no ═, which becomes "=". Keys go the other way, so
    // each typed byte for Ж must arrive as 0x86.
    const Case cases[] = {
        {{}, "Ж №═", "Ж №═", "Ж"},
        {{CodePage::koi8r}, "Ж №═", "\xf6 N\xa0", "\xf6"},
        {{CodePage::cp866}, "Ж №═", "\x86 \xfc\xcd", "\x86"},
        {{CodePage::iso8859_5}, "Ж №═", "\xb6 \xf0=", "\xb6"},
        {{CodePage::cp1251}, "Ж №═", "\xc6 \xb9=", "\xc6"},
    };
    for (const Case& c : cases) {
        PtyConsole pty(true, c.encoding);
        pty.console->writeText(cp866(c.written));
        ASSERT_TRUE(pty.terminal.type(c.typed));
        std::optional<Key> key;
        for (int polls = 0; polls < 100 && !key; ++polls) key = pty.console->pollKey();
        EXPECT_EQ(key, Key::character(0x86)) << c.bytes;
        // After the query for the kitty keyboard protocol, which no one answered.
        EXPECT_EQ(pty.screenBytes(), "\x1b[?u" + c.bytes);
    }
}

// A terminal that answers the query gets the protocol pushed, and popped at
// the end; its Esc comes as a sequence of its own.
TEST(TextConsole, TheKittyKeyboardProtocolWhereTheTerminalAnswers) {
    PtyConsole pty(true);
    ASSERT_TRUE(pty.terminal.type("\x1b[?0u"));
    // The terminal's answer is taken in by this poll but is not a key, so nothing may be returned
    // for it.
    EXPECT_FALSE(pty.console->pollKey());
    pty.console->writeText("a");
    ASSERT_TRUE(pty.terminal.type("\x1b[27u"));
    pty.console->waitForKey();
    EXPECT_EQ(pty.console->pollKey(), Key::esc);
    // Ends the console first, so the bytes include the pop that is sent at the end.
    const std::string bytes = pty.screenBytes();
    // A search backwards from position 0 matches only at the very start, so the query must come
    // before all other output.
    EXPECT_EQ(bytes.rfind("\x1b[?u", 0), 0u) << testing::PrintToString(bytes);
    const std::size_t push = bytes.find("\x1b[>1u");
    const std::size_t pop = bytes.find("\x1b[<u");
    ASSERT_NE(push, std::string::npos) << testing::PrintToString(bytes);
    ASSERT_NE(pop, std::string::npos) << testing::PrintToString(bytes);
    EXPECT_LT(push, pop);
}

TEST(TextConsole, LoneEscapeFromATerminalIsEscOnceNothingFollows) {
    PtyConsole pty(true);
    ASSERT_TRUE(pty.terminal.type("\x1b"));
    // An ESC may be the start of an Alt key or a longer sequence, so the console has to settle
    // that nothing follows before this wait returns; the single poll after it must then give Esc.
    pty.console->waitForKey();
    EXPECT_EQ(pty.console->pollKey(), Key::esc);
}

}  // namespace
}  // namespace af
