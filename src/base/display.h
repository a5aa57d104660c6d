#pragma once
// The screen, keyboard and host operations the stages use. This is the one
// virtual interface of the program; its realisations live in platform/.
// Stages never ask which one they have: where behaviour must differ they use
// a capability query.
//
// Rows and columns count from 1 (80x30 cells of 8x16 pixels on the graphics
// screen); pixels count from 0 with y downwards. Texts are code page 866.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/colour.h"
#include "base/keys.h"
#include "base/text_file.h"

namespace af {

struct CellPosition {
    int row = 1;
    int column = 1;
    friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

class Display {
public:
    virtual ~Display() = default;

    // 640x480, 16 colours, cleared. Only in interactive mode.
    virtual void enterGraphicsMode() = 0;
    // All to black; cursor to row 1, column 1.
    virtual void clearScreen() = 0;
    virtual void moveCursor(int row, int column) = 0;
    virtual CellPosition cursor() const = 0;
    virtual void setColour(Colour colour) = 0;
    // Writes at the cursor; a text that does not fit the rest of the row
    // starts at column 1 of the next row unless the cursor is at column 1.
    virtual void writeText(std::string_view text) = 0;
    // writeText, then column 1 of the next row (scrolling below the last row).
    virtual void writeLine(std::string_view text) = 0;
    // Erases the typed character left of the cursor and steps back onto it
    // (Backspace while a line is typed).
    virtual void rubOut() = 0;

    // Pixel operations; both corners included, off-screen pixels not drawn.
    // Text-mode displays ignore them.
    virtual void drawLine(int x1, int y1, int x2, int y2, Colour colour) = 0;
    virtual void drawFrame(int x1, int y1, int x2, int y2, Colour colour) = 0;
    virtual void fillBox(int x1, int y1, int x2, int y2, Colour colour) = 0;
    virtual void drawCircle(int x, int y, int radius, Colour colour) = 0;
    // Angles in radians from the positive x axis, counter-clockwise as seen
    // on the screen (upwards positive); the arc runs from `from` to `to`.
    virtual void drawArc(int x, int y, int radius, Colour colour, double from, double to) = 0;
    // Fills outwards from (x, y) up to pixels of `colour`.
    virtual void fillArea(int x, int y, Colour colour) = 0;

    // A key if one is there, else none. Right after a poll that gave a key it
    // never waits; after one that found none a display may wait until a key
    // comes, since every loop shows what a key changed in the pass after it
    // at the latest. Throws InputEnded when no key can ever come again
    // (scripted input at its end).
    virtual std::optional<Key> pollKey() = 0;
    // Waits for a key and leaves it queued for the next read; returns at once
    // when no key can ever come again.
    virtual void waitForKey() = 0;
    // Takes and drops the next key, waiting for it (the key that ends the run,
    // so that it does not reach the shell); returns at once at end of input.
    virtual void consumeKey() = 0;

    // Shows a text file on the screen the way the host's `type` command
    // would, reading of it only what the display needs (base/text_file.h).
    virtual void showText(const TextFile& file) = 0;

    // Capability: true on the 640x480 graphics screen.
    virtual bool graphics() const = 0;

    // Where the next typed character will appear while the player types (a
    // cell's text, a prompt's answer); none while nothing is typed. A display
    // on a terminal shows the terminal's own cursor there from its next wait
    // for a key on; the screen itself does not change.
    virtual void showTypingCursor(std::optional<CellPosition>) {}

    // While true, closing the window comes as an Alt+Q key instead of
    // ending the run, so that the stage can ask first. Displays without a
    // window ignore it.
    virtual void closeAsAltQ(bool) {}

    // Why each F12 of the run wrote no screenshot, in order: the screen
    // tells it, and where nobody sees the screen the run's end does.
    virtual std::vector<std::string> failedScreenshots() const { return {}; }
};

}  // namespace af
