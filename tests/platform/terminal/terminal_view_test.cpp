/*
 * Runs the terminal view against a pseudo-terminal and checks both the bytes it writes and the
 * keys it reads. Most picture tests draw through a GraphicsDisplay that owns the view, take what
 * reached the pseudo-terminal with output(), feed it to a small Emulator and compare the emulated
 * cells with cellArt. The emulator keeps its picture between feeds, so a frame that updates a few
 * cells is judged by the whole picture it leaves. Output is taken in portions, so each check sees
 * what was written since the last one, and the order of drawing, presenting, typing and reading
 * matters in every test that mixes them.
 */
#include "platform/terminal/terminal_view.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../../support/pseudo_terminal.h"
#include "base/cp866.h"
#include "platform/screen/graphics_display.h"
#include "platform/screen/vga_palette.h"
#include "platform/terminal/cell_rules.h"
#include "platform/terminal/code_pages.h"
#include "platform/terminal/key_decoder.h"
#include "screen/field_layout.h"
#include "screen/main_screen.h"

namespace af {
namespace {

using namespace std::chrono_literals;

using test::PseudoTerminal;

// The slave end serves as both input and output of the view. The checks are EXPECT, since ASSERT
// needs a function that returns nothing; after a failed opening the caller gets a null pointer and
// the recorded problem.
std::unique_ptr<Presenter> open(PseudoTerminal& pty, ColourDepth colours,
                                TerminalEncoding encoding = {}) {
    EXPECT_TRUE(pty.opened()) << "no pseudo-terminal";
    PresenterOpening opening = openTerminalView(pty.slave, pty.slave, colours, encoding);
    EXPECT_TRUE(opening.presenter) << opening.problem;
    return std::move(opening.presenter);
}

// write() calls this process has made, where the kernel tells. Read
// without streams: the sanitizers' checks of their virtual calls write too.
std::optional<long> writeCalls() {
    // The leading :: picks the system call, as the helper above is also named open. Reading this
    // file makes no write call, so the count is not disturbed by taking it.
    const int fd = ::open("/proc/self/io", O_RDONLY);
    if (fd < 0) return std::nullopt;
    // One byte is kept back for the terminator that strstr and strtol need.
    char text[512];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return std::nullopt;
    text[n] = '\0';
    const char* at = std::strstr(text, "syscw:");
    if (at == nullptr) return std::nullopt;
    // Six characters of "syscw:" are skipped, and strtol passes over the blank before the number.
    // The count is for the whole process, so nothing else may write between two calls that are to
    // be compared.
    return std::strtol(at + 6, nullptr, 10);
}

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

std::string utf8(std::string_view cp866Text) {
    return cp866ToUtf8(cp866Text);
}

// The part of a terminal this view uses: cursor moves, erasing, colours and
// UTF-8 characters, no line wrap.
struct Emulator {
    // Both vectors hold the cells row by row, rows * columns of them. The cursor below counts from
    // 0, while at() and colourAt() count from 1 as the terminal's own cursor moves do.
    int rows;
    int columns;
    std::vector<char32_t> characters;
    std::vector<int> colours;  // VGA number; -1 for the terminal's default
    int row = 0;
    int column = 0;
    // The colour the next character is put with; it stays from one feed to the next until an SGR
    // sequence changes it.
    int colour = -1;
    // The tail of the last feed when it ended inside an escape sequence or a UTF-8 character; the
    // next feed goes on from it.
    std::string pending;

    Emulator(int r, int c) : rows(r), columns(c), characters(r * c, U' '), colours(r * c, -1) {}

    // Takes a row and column from 1. In 100 columns, at(10, 16) reads index 9 * 100 + 15 = 915.
    // The range is not checked here, so callers keep inside the grid.
    char32_t at(int r, int c) const {
        return characters[static_cast<std::size_t>((r - 1) * columns + c - 1)];
    }
    int colourAt(int r, int c) const {
        return colours[static_cast<std::size_t>((r - 1) * columns + c - 1)];
    }

    // Blanks the cells from the first index up to but not including the second. They get the
    // default colour, whatever colour is set at the time.
    void erase(int from, int to) {
        for (int i = from; i < to; ++i) {
            characters[static_cast<std::size_t>(i)] = U' ';
            colours[static_cast<std::size_t>(i)] = -1;
        }
    }

    // Goes through the parameters of one SGR sequence in order, so a later one overrides an
    // earlier one. Codes without a branch here, such as the plain background 40, change nothing.
    void sgr(const std::vector<int>& p) {
        // ANSI and VGA number the eight base colours with red and blue swapped: ANSI 34 is index
        // 4, which gives VGA 1. The bright ones add 8, so 93 gives 8 + 6 = 14.
        constexpr int vgaOfAnsi[] = {0, 4, 2, 6, 1, 5, 3, 7};
        for (std::size_t i = 0; i < p.size(); ++i) {
            if (p[i] == 0)
                colour = -1;
            else if (p[i] >= 30 && p[i] <= 37)
                colour = vgaOfAnsi[p[i] - 30];
            else if (p[i] >= 90 && p[i] <= 97)
                colour = 8 + vgaOfAnsi[p[i] - 90];
            else if ((p[i] == 38 || p[i] == 48) && i + 4 < p.size() && p[i + 1] == 2) {
                // A background (48) is recognised just so that its numbers are stepped over; read
                // as codes of their own, they could change the colour.
                if (p[i] == 38) {
                    const Rgb rgb{static_cast<std::uint8_t>(p[i + 2]),
                                  static_cast<std::uint8_t>(p[i + 3]),
                                  static_cast<std::uint8_t>(p[i + 4])};
                    // A colour that is not exactly in the palette leaves -1, which then fails the
                    // colour comparison in expectShows. For example 38;2;170;0;0 is found as VGA
                    // 4.
                    colour = -1;
                    for (int c = 0; c < paletteSize; ++c)
                        if (vgaPalette()[static_cast<std::size_t>(c)] == rgb) colour = c;
                }
                // Steps over the 2 and the three components; the loop's own increment steps over
                // the 38 or 48.
                i += 4;
            }
        }
    }

    // A character outside the grid is dropped, yet the cursor still moves on, so a wrong position
    // shows up as missing characters and not as a bad memory access.
    void put(char32_t c) {
        if (row >= 0 && row < rows && column >= 0 && column < columns) {
            characters[static_cast<std::size_t>(row * columns + column)] = c;
            colours[static_cast<std::size_t>(row * columns + column)] = colour;
        }
        // At the last column the cursor stays, and the next character overwrites that cell. A line
        // written too long therefore damages its own end and leaves the next row alone.
        if (column < columns - 1) ++column;
    }

    // Consumes whole sequences and whole characters. Each break leaves i at the start of the
    // unfinished one, and the erase at the end keeps it for the next call, so the bytes may be cut
    // anywhere between feeds.
    void feed(std::string_view bytes) {
        pending += bytes;
        std::size_t i = 0;
        while (i < pending.size()) {
            const auto byte = static_cast<unsigned char>(pending[i]);
            if (byte == 0x1b) {
                if (i + 1 >= pending.size()) break;
                // The search starts after ESC and the bracket and stops at the final byte, the
                // first one from 0x40 to 0x7e. In ESC [10;16H the body is "10;16" and the final
                // byte is H.
                std::size_t end = i + 2;
                while (end < pending.size() && (static_cast<unsigned char>(pending[end]) < 0x40 ||
                                                static_cast<unsigned char>(pending[end]) > 0x7e))
                    ++end;
                if (end >= pending.size()) break;
                const std::string body = pending.substr(i + 2, end - i - 2);
                const char final = pending[end];
                i = end + 1;
                // Private modes, such as the cursor hidden or the alternate screen, change no
                // cell. They are left out before the parameters are parsed, as the question mark
                // is no digit.
                if (!body.empty() && body[0] == '?') continue;
                std::vector<int> p;
                int n = 0;
                bool any = false;
                for (const char c : body) {
                    if (c == ';') {
                        // A parameter left empty counts as 0, so ";5" gives 0 and 5.
                        p.push_back(any ? n : 0);
                        n = 0;
                        any = false;
                    } else {
                        n = n * 10 + (c - '0');
                        any = true;
                    }
                }
                // The last parameter has no semicolon after it. Pushing it here also means that p
                // has at least one element even for an empty body, which the uses of p[0] below
                // rely on.
                p.push_back(any ? n : 0);
                if (final == 'H') {
                    // Rows and columns come counted from 1, and 0 or nothing means 1. So 10;16
                    // becomes row 9, column 15, and a bare H goes to the top left corner.
                    row = std::max(p[0], 1) - 1;
                    column = p.size() > 1 ? std::max(p[1], 1) - 1 : 0;
                } else if (final == 'J' && p[0] == 2) {
                    erase(0, rows * columns);
                } else if (final == 'K' && p[0] == 2) {
                    // Erases the whole cursor row, also to the left of the cursor, and does not
                    // move the cursor.
                    erase(row * columns, (row + 1) * columns);
                } else if (final == 'm') {
                    sgr(p);
                }
                continue;
            }
            // The lead byte tells the length of the UTF-8 character; a character whose last bytes
            // have not come yet waits in pending.
            const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
            if (i + static_cast<std::size_t>(length) > pending.size()) break;
            // The mask keeps the lead byte's data bits, five for a length of two, four for three
            // and three for four. D0 96 gives 0x10, then 0x10 * 64 + 0x16 = 0x416.
            char32_t c = length == 1 ? byte : byte & (0xFF >> (length + 1));
            for (int k = 1; k < length; ++k)
                c = (c << 6) | (static_cast<unsigned char>(pending[i + k]) & 0x3F);
            // A control byte other than ESC also lands here and takes a cell, so a stray one shows
            // up as a difference in the picture.
            put(c);
            i += static_cast<std::size_t>(length);
        }
        // Drops what was consumed; an unfinished tail becomes the start of pending.
        pending.erase(0, i);
    }
};

// The picture's place in a terminal of that size.
struct Origin {
    // The terminal's row and column, counted from 1, where the picture's cell (1, 1) stands.
    int row, column;
};
Origin originIn(int rows, int columns) {
    // The picture of 80 by 30 is centred, with an odd spare row or column left below or to the
    // right. In 100 by 35 it starts at row 3, column 11; in 81 by 31 it starts at row 1, column 1.
    return {(rows - 30) / 2 + 1, (columns - 80) / 2 + 1};
}

// Each cell of the terminal shows the art of the screen's cell.
void expectShows(const Emulator& terminal, const ScreenModel& screen, const char* when) {
    // The first cell that differs ends this function, as ASSERT returns from it; the calling test
    // goes on with its next step.
    const Origin o = originIn(terminal.rows, terminal.columns);
    for (int row = 1; row <= screenRows; ++row)
        for (int column = 1; column <= screenColumns; ++column) {
            const CellArt art = cellArt(screen, row, column);
            const char32_t shown = terminal.at(o.row + row - 1, o.column + column - 1);
            ASSERT_EQ(static_cast<std::uint32_t>(shown), static_cast<std::uint32_t>(art.character))
                << when << ": row " << row << ", column " << column;
            // A blank shows nothing of its text colour, so the colour it was written with is not
            // compared.
            if (art.character != U' ') {
                ASSERT_EQ(terminal.colourAt(o.row + row - 1, o.column + column - 1), art.colour)
                    << when << ": row " << row << ", column " << column;
            }
        }
}

termios settingsOf(int fd) {
    // Zeroed first, so that the settings are defined even when they cannot be read.
    termios t{};
    tcgetattr(fd, &t);
    return t;
}

TEST(TerminalView, TakesTheTerminalAndPutsItBack) {
    PseudoTerminal pty(35, 100);
    // Taken before the view opens, to be compared with the settings after it has gone.
    const termios before = settingsOf(pty.slave);
    {
        const std::unique_ptr<Presenter> presenter = open(pty, ColourDepth::ansi16);
        // The terminal is taken with the first frame, in its write.
        presenter->present(ScreenModel{});
        // Takes the entering bytes out, so that what is read after the scope holds those written
        // later, on leaving.
        const std::string entered = pty.output();
        EXPECT_TRUE(contains(entered, "\x1b[?1049h")) << "alternate screen";
        EXPECT_TRUE(contains(entered, "\x1b[?25l")) << "cursor hidden";
        EXPECT_EQ(settingsOf(pty.slave).c_lflag & ICANON, 0u) << "raw keys";
    }
    const std::string left = pty.output();
    EXPECT_TRUE(contains(left, "\x1b[0m")) << "attributes reset";
    EXPECT_TRUE(contains(left, "\x1b[?25h")) << "cursor shown";
    EXPECT_TRUE(contains(left, "\x1b[?1049l")) << "alternate screen left";
    // The order counts, not just the presence: the cursor has to be shown while the view is still
    // on its alternate screen.
    EXPECT_LT(left.find("\x1b[?25h"), left.find("\x1b[?1049l")) << "cursor shown before leaving";
    // The local mode flags, canonical input among them, must be back as they were once the
    // presenter is destroyed.
    EXPECT_EQ(settingsOf(pty.slave).c_lflag, before.c_lflag);
}

// Only a terminal that answers the query gets the protocol pushed; it is
// popped on the alternate screen, before the view leaves it.
TEST(TerminalView, TheKittyKeyboardProtocolOnlyWhereTheTerminalAnswers) {
    struct Case {
        const char* name;
        const char* answer;  // typed before the keys
        // Whether the protocol must be pushed and, later, popped; both are checked against this
        // one value.
        bool pushed;
    };
    const Case cases[] = {
        {"answers", "\x1b[?0u", true},
        {"answers with other flags set", "\x1b[?8u", true},
        {"answers only the device attributes", "\x1b[?62;22c", false},
        {"answers nothing", "", false},
    };
    for (const Case& c : cases) {
        PseudoTerminal pty(35, 100);
        std::string left;
        {
            const std::unique_ptr<Presenter> presenter = open(pty, ColourDepth::ansi16);
            presenter->present(ScreenModel{});
            const std::string entered = pty.output();
            EXPECT_TRUE(contains(entered, "\x1b[?u")) << c.name << ": asked";
            EXPECT_FALSE(contains(entered, "\x1b[>1u")) << c.name << ": pushed before the answer";
            // The answer and an Esc key arrive together. In the pushed cases Esc comes in the
            // protocol's form, ESC [27u, otherwise as a bare ESC. Both must be read as the one key
            // Esc, so an answer must not be reported as a key itself.
            ASSERT_TRUE(pty.type(std::string(c.answer) + (c.pushed ? "\x1b[27u" : "\x1b")));
            const KeyRead read = presenter->readKey(KeyWait::forKey);
            EXPECT_EQ(read.status, KeyReadStatus::key) << c.name;
            EXPECT_EQ(read.key, Key::esc) << c.name;
            // Looked for after the read, since the answer is taken from the same input as the
            // keys.
            EXPECT_EQ(contains(pty.output(), "\x1b[>1u"), c.pushed) << c.name << ": pushed";
        }
        // Read after the scope has destroyed the view, so it holds the bytes written on leaving.
        left = pty.output();
        const std::size_t pop = left.find("\x1b[<u");
        EXPECT_EQ(pop != std::string::npos, c.pushed) << c.name << ": popped";
        if (c.pushed) {
            // The pop must come before the alternate screen is left.
            EXPECT_LT(pop, left.find("\x1b[?1049l")) << c.name << ": on its screen";
        }
    }
}

TEST(TerminalView, RefusesAnOutputThatIsNoTerminal) {
    int fds[2];
    // Neither end of a pipe is a terminal, so the opening must give no presenter and say why.
    ASSERT_EQ(pipe(fds), 0);
    const PresenterOpening opening =
        openTerminalView(fds[0], fds[1], ColourDepth::ansi16, TerminalEncoding{});
    EXPECT_FALSE(opening.presenter);
    EXPECT_FALSE(opening.problem.empty());
    // No view was made, so the test closes both ends itself.
    close(fds[0]);
    close(fds[1]);
}

// The figures of the byte counts here are the ones to keep small: a key that
// changes one cell must not cost a screen.
TEST(TerminalView, EachFrameIsOneWriteOfWhatChanged) {
    PseudoTerminal pty(35, 100);
    Emulator terminal(35, 100);
    std::unique_ptr<Presenter> opened = open(pty, ColourDepth::truecolor);
    // The display takes over the presenter in the next line; this reference lets the test call it
    // directly and holds as long as the display keeps it.
    Presenter& presenter = *opened;
    GraphicsDisplay display(std::move(opened));
    terminal.feed(pty.output());
    display.enterGraphicsMode();
    drawMainScreen(display);

    struct Step {
        const char* what;
        void (*change)(GraphicsDisplay&);
        // The most bytes the step's frame may take; 0 means that nothing may be written at all.
        std::size_t maxBytes;
    };
    // The steps build on each other: each starts from the picture the one before it left, so their
    // order is part of the test. The marker can be moved from row 1, for instance, because the
    // step before drew it there.
    const Step steps[] = {
        {"the whole main screen", [](GraphicsDisplay&) {}, 20000},
        {"the lamp on (Alt+I)", [](GraphicsDisplay& d) { drawCleverLamp(d, true); }, 48},
        {"a typed character",
         [](GraphicsDisplay& d) {
             d.moveCursor(8, 19);
             d.setColour(Colour::white);
             d.writeText("K");
         },
         48},
        {"a heading red",
         [](GraphicsDisplay& d) {
             d.moveCursor(8, 5);
             d.setColour(Colour::red);
             d.writeText("D");
         },
         48},
        {"the row marker erased where none is",
         [](GraphicsDisplay& d) { drawRowMarker(d, 1, Colour::black); }, 0},
        {"the row marker drawn",
         [](GraphicsDisplay& d) { drawRowMarker(d, 1, Colour::lightGreen); }, 48},
        {"the row marker moved",
         [](GraphicsDisplay& d) {
             drawRowMarker(d, 1, Colour::black);
             drawRowMarker(d, 2, Colour::lightGreen);
         },
         80},
        {"the menu panel cleared",
         [](GraphicsDisplay& d) { d.fillBox(0, 155, 130, 480, Colour::black); }, 1000},
        {"the menu panel back", [](GraphicsDisplay& d) { redrawMenuPanel(d, true); }, 1000},
        {"a line across captions and a frame",
         [](GraphicsDisplay& d) { d.drawLine(0, 120, 200, 120, Colour::yellow); }, 1000},
        {"nothing", [](GraphicsDisplay&) {}, 0},
    };
    // The sanitizers check a virtual call's object the first time they meet
    // its type, and that check writes: done here, where nothing is counted
    // (a notice before the picture is shown writes nothing itself).
    presenter.notify({});
    for (const Step& step : steps) {
        step.change(display);
        // Presented directly: the sanitizers' checks of the display's
        // virtual calls write too, and would be counted.
        ScreenModel screen = display.screen();
        // The two counts enclose nothing but the call to present. The screen is copied before
        // them, and the pseudo-terminal is read and typed into after them.
        const std::optional<long> before = writeCalls();
        if (screen.dirty.any()) presenter.present(screen);
        const std::optional<long> after = writeCalls();
        const std::string frame = pty.output();
        if (before && after) {
            // A frame with bytes must have gone out in exactly one write, and a frame without
            // bytes in none.
            EXPECT_EQ(*after - *before, frame.empty() ? 0 : 1) << step.what << ": writes";
        }
        // The display's own present of the same changes: nothing new.
        ASSERT_TRUE(pty.type("x"));
        // The key typed just before lets this return instead of waiting. The display's own model
        // still has its changes to present, and the view must find that the terminal shows them
        // already.
        display.consumeKey();
        EXPECT_EQ(pty.output(), "") << step.what << ": presented again";
        EXPECT_LE(frame.size(), step.maxBytes) << step.what;
        std::cout << "[ figure ] " << step.what << ": " << frame.size() << " bytes\n";
        terminal.feed(frame);
        // Compares all cells and not just the changed ones, so a frame that is small because it
        // left something out fails here.
        expectShows(terminal, display.screen(), step.what);
    }
}

// The terminal's own cursor, placed at the end of the frame it comes with.
TEST(TerminalView, TheTypingCursorComesInTheFrame) {
    PseudoTerminal pty(35, 100);
    Emulator terminal(35, 100);
    std::unique_ptr<Presenter> opened = open(pty, ColourDepth::ansi16);
    Presenter& presenter = *opened;
    GraphicsDisplay display(std::move(opened));
    presenter.notify({});  // see EachFrameIsOneWriteOfWhatChanged
    display.enterGraphicsMode();
    drawMainScreen(display);
    // A first key brings the whole main screen out before the steps, so that each step's frame
    // holds its own change alone.
    ASSERT_TRUE(pty.type("x"));
    display.consumeKey();
    terminal.feed(pty.output());

    struct Step {
        const char* what;
        std::optional<CellPosition> typing;
        const char* typed;            // into the own D cell first
        // Matched against the two ends of the frame, as what lies between them depends on the
        // colours written. An empty text matches any frame.
        std::string_view start, end;  // of the frame
        // Counted from 1 in the terminal, not in the picture: the cell (8, 6) is 3 + 7 = 10 and 11
        // + 5 = 16 here.
        CellPosition cursor;          // the terminal's, when shown
    };
    // The picture's cell (8, 6) is the terminal's (10, 16) in 100x35.
    const Step steps[] = {
        {"shown in a cell", CellPosition{8, 6}, "", "\x1b[?25l\x1b[10;16H\x1b[?25h", "", {10, 16}},
        {"a character typed, the cursor after it",
         CellPosition{8, 7},
         "5",
         "\x1b[?25l",
         "5\x1b[10;17H\x1b[?25h",
         {10, 17}},
        {"nothing new", CellPosition{8, 7}, "", "", "", {10, 17}},
        {"hidden", std::nullopt, "", "\x1b[?25l", "\x1b[?25l", {}},
    };
    for (const Step& step : steps) {
        if (*step.typed) {
            display.moveCursor(8, 6);
            display.setColour(Colour::white);
            display.writeText(step.typed);
        }
        // Presented directly, as in EachFrameIsOneWriteOfWhatChanged, and
        // then by the display for the same changes.
        ScreenModel screen = display.screen();
        // The answer says whether the cursor needs a frame, and the test presents one only then.
        // The position is set before the frame, which carries the cursor with it.
        const bool shows = presenter.showTypingCursor(step.typing);
        const std::optional<long> before = writeCalls();
        if (shows) presenter.present(screen);
        const std::optional<long> after = writeCalls();
        const std::string frame = pty.output();
        // The display is told the same position, so that its own present below has nothing new to
        // write.
        display.showTypingCursor(step.typing);
        ASSERT_TRUE(pty.type("x"));
        display.consumeKey();
        EXPECT_EQ(pty.output(), "") << step.what << ": presented again";

        if (before && after) {
            EXPECT_EQ(*after - *before, frame.empty() ? 0 : 1) << step.what << ": writes";
        }
        // In the first step this text is the whole frame: hide, move, show. A move of the cursor
        // alone must not write any cell again.
        EXPECT_TRUE(frame.starts_with(step.start))
            << step.what << ": " << testing::PrintToString(frame);
        EXPECT_TRUE(frame.ends_with(step.end))
            << step.what << ": " << testing::PrintToString(frame);
        // A hidden cursor has no place to check. Otherwise the emulator's position at the end of
        // the frame is where the terminal leaves the cursor, whatever was written before it.
        if (step.typing) {
            terminal.feed(frame);
            EXPECT_EQ(terminal.row + 1, step.cursor.row) << step.what;
            EXPECT_EQ(terminal.column + 1, step.cursor.column) << step.what;
        }
    }
    // The cursor's passing leaves the typed character in the display's model.
    EXPECT_EQ(cellAt(display.screen(), 8, 6)->character, '5');
}

TEST(TerminalView, ColoursByDepth) {
    struct Case {
        ColourDepth depth;
        int vga;
        // What must stand directly before the character. For 16 colours the VGA number is put into
        // ANSI order: 6 becomes 33, and 12, which is 8 + 4, becomes 91. For truecolor it holds the
        // palette's red, green and blue.
        const char* sequence;
    };
    const Case cases[] = {
        {ColourDepth::ansi16, 1, "\x1b[34m"},
        {ColourDepth::ansi16, 2, "\x1b[32m"},
        {ColourDepth::ansi16, 3, "\x1b[36m"},
        {ColourDepth::ansi16, 4, "\x1b[31m"},
        {ColourDepth::ansi16, 5, "\x1b[35m"},
        {ColourDepth::ansi16, 6, "\x1b[33m"},
        {ColourDepth::ansi16, 7, "\x1b[37m"},
        {ColourDepth::ansi16, 8, "\x1b[90m"},
        {ColourDepth::ansi16, 9, "\x1b[94m"},
        {ColourDepth::ansi16, 10, "\x1b[92m"},
        {ColourDepth::ansi16, 11, "\x1b[96m"},
        {ColourDepth::ansi16, 12, "\x1b[91m"},
        {ColourDepth::ansi16, 13, "\x1b[95m"},
        {ColourDepth::ansi16, 14, "\x1b[93m"},
        {ColourDepth::ansi16, 15, "\x1b[97m"},
        {ColourDepth::truecolor, 1, "\x1b[38;2;0;0;170m"},
        {ColourDepth::truecolor, 4, "\x1b[38;2;170;0;0m"},
        {ColourDepth::truecolor, 6, "\x1b[38;2;170;85;0m"},
        {ColourDepth::truecolor, 8, "\x1b[38;2;85;85;85m"},
        {ColourDepth::truecolor, 14, "\x1b[38;2;255;255;85m"},
        {ColourDepth::truecolor, 15, "\x1b[38;2;255;255;255m"},
    };
    for (const Case& c : cases) {
        // A new terminal and view for each case, so that no colour set by an earlier case can make
        // the sequence needless.
        PseudoTerminal pty(30, 80);
        GraphicsDisplay display(open(pty, c.depth));
        display.enterGraphicsMode();
        display.setColour(static_cast<Colour>(c.vga));
        display.moveCursor(10, 10);
        display.writeText("Q");
        // No key has been typed; the poll is what presents the picture drawn so far.
        display.pollKey();
        const std::string frame = pty.output();
        const char* depth = c.depth == ColourDepth::truecolor ? "truecolor" : "16 colours";
        EXPECT_TRUE(contains(frame, std::string(c.sequence) + "Q")) << depth << ", VGA " << c.vga;
        EXPECT_TRUE(
            contains(frame, c.depth == ColourDepth::truecolor ? "\x1b[48;2;0;0;0m" : "\x1b[40m"))
            << depth << ": black background";
        // The part ";2;" belongs to the 24-bit form, so a 16-colour frame must not have it
        // anywhere, not even for the background.
        EXPECT_EQ(contains(frame, ";2;"), c.depth == ColourDepth::truecolor)
            << depth << ", VGA " << c.vga;
    }
}

TEST(TerminalView, ColourDepthFromColorterm) {
    struct Case {
        // Null stands for a variable that is not set, which is a case apart from an empty one;
        // both give 16 colours.
        const char* colorterm;
        ColourDepth depth;
    };
    const Case cases[] = {
        {nullptr, ColourDepth::ansi16},        {"", ColourDepth::ansi16},
        {"truecolor", ColourDepth::truecolor}, {"24bit", ColourDepth::truecolor},
        {"256color", ColourDepth::ansi16},     {"yes", ColourDepth::ansi16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colourDepthFor(c.colorterm), c.depth) << (c.colorterm ? c.colorterm : "(unset)");
}

TEST(TerminalView, Keys) {
    struct Case {
        const char* typed;
        // Letters are expected as CP866 codes whatever the terminal sends: the UTF-8 bytes D0 96
        // are U+0416, which is 0x86 there.
        Key key;
    };
    const Case cases[] = {
        {"a", Key::character('a')}, {"\r", Key::enter},
        {"\x7f", Key::backspace},   {"\x1bi", Key::altI},
        {"\x1b[A", Key::up},        {"\x1b[6~", Key::pgDn},
        {"\x1b[24~", Key::f12},     {"\xd0\x96", Key::character(0x86)},  // Ж
    };
    // One view reads all the cases in turn, so bytes left over from one key would turn up as the
    // key of the next case.
    PseudoTerminal pty(30, 80);
    const std::unique_ptr<Presenter> presenter = open(pty, ColourDepth::ansi16);
    for (const Case& c : cases) {
        ASSERT_TRUE(pty.type(c.typed));
        const KeyRead read = presenter->readKey(KeyWait::forKey);
        EXPECT_EQ(read.status, KeyReadStatus::key)
            << "typed " << testing::PrintToString(std::string(c.typed));
        EXPECT_EQ(read.key, c.key) << "typed " << testing::PrintToString(std::string(c.typed));
    }
}

// The picture and the keys in the terminal's encoding: each character of
// the art that the code page has is shown as itself, Cyrillic text among
// them, the others by a stand-in it has; typed bytes are its letters.
TEST(TerminalView, WritesAndReadsTheTerminalsEncoding) {
    struct Case {
        const char* name;
        // Without a code page the terminal takes and sends UTF-8.
        TerminalEncoding encoding;
        std::string_view typed;  // "Крейсер"
    };
    const Case cases[] = {
        {"UTF-8", {}, "Крейсер"},
        {"KOI8-R", {CodePage::koi8r}, "\xeb\xd2\xc5\xca\xd3\xc5\xd2"},
        {"CP866", {CodePage::cp866}, "\x8a\xe0\xa5\xa9\xe1\xa5\xe0"},
        {"ISO 8859-5", {CodePage::iso8859_5}, "\xba\xe0\xd5\xd9\xe1\xd5\xe0"},
        {"CP1251", {CodePage::cp1251}, "\xca\xf0\xe5\xe9\xf1\xe5\xf0"},
    };
    // The program's own text and keys are in CP866, one byte a letter, so this one word of seven
    // bytes serves for every encoding.
    const std::string word = cp866("Крейсер");
    for (const Case& c : cases) {
        // Exactly the picture's size, so the picture starts at row 1, column 1, and the cells of
        // the terminal and of the picture have the same numbers below.
        PseudoTerminal pty(30, 80);
        Emulator terminal(30, 80);
        GraphicsDisplay display(open(pty, ColourDepth::ansi16, c.encoding));
        display.enterGraphicsMode();
        drawMainScreen(display);
        display.moveCursor(8, 19);
        display.setColour(Colour::white);
        display.writeText(word);
        ASSERT_TRUE(pty.type(c.typed));
        std::string typed;
        while (typed.size() < word.size()) {
            display.waitForKey();
            const std::optional<Key> key = display.pollKey();
            // The letters must come as plain characters; the static_cast below would lose what an
            // extended key is.
            ASSERT_TRUE(key && !key->extended()) << c.name;
            typed += static_cast<char>(key->ch);
        }
        EXPECT_EQ(typed, word) << c.name << ": typed";

        // What the terminal shows, its bytes read in its code page.
        std::string shown;
        // The emulator reads UTF-8, so the bytes of a code page are translated first. Those below
        // 0x80, the escape sequences among them, are the same in each encoding and pass as they
        // are.
        for (const char byte : pty.output()) {
            const auto b = static_cast<std::uint8_t>(byte);
            if (!c.encoding.codePage || b < 0x80) {
                shown += byte;
            } else if (const std::optional<char32_t> ch =
                           codePageCharacter(*c.encoding.codePage, b)) {
                appendUtf8(shown, *ch);
            } else {
                ADD_FAILURE() << c.name << ": byte " << int{b} << " is no character";
            }
        }
        terminal.feed(shown);
        for (int row = 1; row <= screenRows; ++row)
            for (int column = 1; column <= screenColumns; ++column) {
                const char32_t art = cellArt(display.screen(), row, column).character;
                const char32_t at = terminal.at(row, column);
                const bool has = !c.encoding.codePage || codePageByte(*c.encoding.codePage, art);
                if (has)
                    ASSERT_EQ(static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(art))
                        << c.name << ": row " << row << ", column " << column;
                else
                    ASSERT_NE(at, U'?') << c.name << ": no stand-in for U+" << std::hex
                                        << static_cast<std::uint32_t>(art);
            }
        // The loop above compares with the art; this one compares with the word itself, whose
        // letters each of these code pages has and must show unchanged.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(terminal.at(8, 19 + i), cp866ToUnicode(static_cast<std::uint8_t>(word[i])))
                << c.name;
    }
}

TEST(TerminalView, WaitsForKeysOnlyWhenAskedAndSeesTheEnd) {
    PseudoTerminal pty(30, 80);
    const std::unique_ptr<Presenter> presenter = open(pty, ColourDepth::ansi16);
    // Nothing has been typed yet, and a read that may not wait must return at once.
    EXPECT_EQ(presenter->readKey(KeyWait::none).status, KeyReadStatus::none);

    // A key typed a while later is waited for.
    std::thread typist([&pty] {
        // The delay gives the main thread time to be waiting in its read before the key comes.
        std::this_thread::sleep_for(50ms);
        EXPECT_TRUE(pty.type("k"));
    });
    const KeyRead later = presenter->readKey(KeyWait::forKey);
    // Joined before anything is checked, as the thread refers to pty and a thread still joinable
    // at its destruction ends the program.
    typist.join();
    EXPECT_EQ(later.status, KeyReadStatus::key);
    EXPECT_EQ(later.key, Key::character('k'));

    // A lone Esc is Esc once nothing follows it for a while; until then a
    // read that may not wait finds no key.
    ASSERT_TRUE(pty.type("\x1b"));
    pty.output();  // the ESC has surely arrived
    // An ESC alone may still be the start of a longer sequence, so it is held back and not
    // reported yet.
    EXPECT_EQ(presenter->readKey(KeyWait::none).status, KeyReadStatus::none);
    const auto start = std::chrono::steady_clock::now();
    const KeyRead esc = presenter->readKey(KeyWait::forKey);
    EXPECT_EQ(esc.key, Key::esc);
    // The five milliseconds are slack: the clock starts here after the ESC has arrived, so the
    // time measured may be a little shorter than the full wait.
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(escapeWait_ms - 5));

    pty.hangUp();
    EXPECT_EQ(presenter->readKey(KeyWait::forKey).status, KeyReadStatus::ended);
    // Asked twice, as the end must last: a second read returns the same status and does not wait.
    EXPECT_EQ(presenter->readKey(KeyWait::forKey).status, KeyReadStatus::ended);
}

// A terminal that says no size (a serial line's 0 x 0) is asked the same,
// not left blank.
TEST(TerminalView, ATerminalOfNoSizeIsAskedForOne) {
    PseudoTerminal pty(0, 0);
    GraphicsDisplay display(open(pty, ColourDepth::ansi16));
    display.enterGraphicsMode();
    drawMainScreen(display);
    // No key is there; the poll is made for the frame it presents.
    EXPECT_FALSE(display.pollKey());
    const std::string shown = pty.output();
    EXPECT_TRUE(contains(shown, "Please make the terminal larger"));
    EXPECT_TRUE(contains(shown, "80 x 30 needed, 0 x 0 now"));
}

TEST(TerminalView, ASmallTerminalAsksToBeResizedUntilItIs) {
    // The arguments are rows and then columns, while the message checked below names the columns
    // first: 60 x 20.
    PseudoTerminal pty(20, 60);
    GraphicsDisplay display(open(pty, ColourDepth::ansi16));
    display.enterGraphicsMode();
    drawMainScreen(display);
    EXPECT_FALSE(display.pollKey());
    std::string shown = pty.output();
    EXPECT_TRUE(contains(shown, "Please make the terminal larger"));
    EXPECT_TRUE(contains(shown, "80 x 30 needed, 60 x 20 now"));
    // A word of the main screen must be absent, so no part of the picture is shown beside the
    // request.
    EXPECT_FALSE(contains(shown, utf8(cp866("Программа"))));

    // Changes while too small are kept for later.
    drawCleverLamp(display, true);
    // With this key waiting, the poll presents the change and returns at once; the lamp's sign
    // must not reach a terminal that is too small.
    ASSERT_TRUE(pty.type("x"));
    EXPECT_EQ(display.pollKey(), Key::character('x'));
    EXPECT_FALSE(contains(pty.output(), "●"));

    // Seen while the program waits for a key: the poll after the key's pass
    // waits, and the resize wakes it.
    ASSERT_TRUE(pty.resize(35, 100));
    EXPECT_FALSE(display.pollKey());
    EXPECT_FALSE(display.pollKey());
    // A blank emulator, so the picture matches only if the view writes all of it after the resize,
    // the lamp switched on meanwhile included.
    Emulator large(35, 100);
    large.feed(pty.output());
    expectShows(large, display.screen(), "resized to 100x35");

    // Another size: the whole picture again, centred anew.
    ASSERT_TRUE(pty.resize(31, 81));
    // The spare row and column are too few to shift the picture, which now starts at row 1, column
    // 1, so it cannot rest on the cells of the size before.
    EXPECT_FALSE(display.pollKey());
    Emulator other(31, 81);
    other.feed(pty.output());
    expectShows(other, display.screen(), "resized to 81x31");
}

TEST(TerminalView, ANoticeStandsBelowThePictureUntilTheNextKey) {
    PseudoTerminal pty(35, 100);
    Emulator terminal(35, 100);
    const std::unique_ptr<Presenter> presenter = open(pty, ColourDepth::ansi16);
    ScreenModel screen;
    presenter->present(screen);
    // The notice carries an ESC and U+009B, which some terminals take for ESC and a bracket in
    // one. Each must come out as one question mark, while the harmless "[31m" stays as text.
    presenter->notify("SCREEN01.PNG \x1b[31m\xc2\x9b");
    terminal.feed(pty.output());
    // The picture starts at row 3, column 11, and has 30 rows, so the notice is looked for in row
    // 33 from column 11 on.
    const Origin o = originIn(35, 100);
    std::string line;
    for (int column = o.column; column <= 100; ++column)
        appendUtf8(line, terminal.at(o.row + 30, column));
    EXPECT_EQ(line.substr(0, 20), "SCREEN01.PNG ?[31m? ")
        << "no control characters reach the terminal";

    // The key takes it away: with the key's frame, or, when the key changed
    // nothing, before the wait for the next.
    ASSERT_TRUE(pty.type("x"));
    EXPECT_EQ(presenter->readKey(KeyWait::forKey).key, Key::character('x'));
    // The screen is the same as before, so the removal of the notice is all this frame has to
    // bring.
    presenter->present(screen);
    terminal.feed(pty.output());
    EXPECT_EQ(terminal.at(o.row + 30, o.column), U' ') << "gone with the key's frame";

    presenter->notify("SCREEN02.PNG");
    // Both keys are typed at once, so the second read finds its key waiting. The notice must last
    // through the first read and be gone after the second, though no frame is presented between
    // them.
    ASSERT_TRUE(pty.type("yz"));
    EXPECT_EQ(presenter->readKey(KeyWait::forKey).key, Key::character('y'));
    terminal.feed(pty.output());
    EXPECT_EQ(terminal.at(o.row + 30, o.column), U'S') << "still there until a frame or a wait";
    EXPECT_EQ(presenter->readKey(KeyWait::forKey).key, Key::character('z'));
    terminal.feed(pty.output());
    EXPECT_EQ(terminal.at(o.row + 30, o.column), U' ') << "gone before the next wait";
}

}  // namespace
}  // namespace af
