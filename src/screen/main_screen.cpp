/*
 * Draws the interactive screen at fixed coordinates: legend and menu from small text tables, boxes
 * and joints from frames and fills, field headings from the field table. The Display's cursor and
 * text colour carry over from one call to the next, so the order of calls decides what covers what
 * and where text without a position lands. The menu panel and its lamp can also be redrawn alone.
 */
#include "screen/main_screen.h"

#include <string>

#include "base/cp866.h"
#include "screen/field_layout.h"

namespace af {
namespace {

// A text placed at a cell, or (row 0) right after the previous one; `line`
// ends it with a line end.
struct Placed {
    int row = 0;
    int column = 0;
    Colour colour = Colour::white;
    const char* text = "";
    // An entry with row 0 leans on the one before it, which must have `line` false, or the text
    // starts on the next row.
    bool line = false;
};

template <std::size_t N>
void writeAll(Display& display, const Placed (&texts)[N]) {
    for (const Placed& t : texts) {
        if (t.row != 0) display.moveCursor(t.row, t.column);
        display.setColour(t.colour);
        const std::string text = cp866(t.text);
        if (t.line)
            display.writeLine(text);
        else
            display.writeText(text);
    }
}

void drawMenuLines(Display& display) {
    // The hot key's letter is the word's first letter: "Alt+I" "ntelligent".
    constexpr Colour key = Colour::yellow;
    constexpr Colour word = Colour::lightGrey;
    // "dvanced" needs no line end, because "options" after it moves the cursor itself.
    const Placed menu[] = {
        {13, 2, key, "Alt+I", false},
        {0, 0, word, "ntelligent", true},
        {14, 2, word, "anti-ship speed", true},
        {15, 4, word, "calculation", true},
        {17, 2, key, "Alt+A", false},
        {0, 0, word, "dvanced", false},
        {18, 2, word, "options", true},
        {20, 2, key, "Alt+S", false},
        {0, 0, word, "ave as", true},
        {22, 2, key, "Alt+H", false},
        {0, 0, word, "elp", true},
        {24, 2, key, "Alt+Q", false},
        {0, 0, word, "uit", true},
    };
    writeAll(display, menu);
}

}  // namespace

void drawBevel(Display& display, int x1, int y1, int x2, int y2) {
    display.drawFrame(x1, y1, x2, y2, Colour::white);
    display.drawFrame(x1 + 1, y1 + 1, x2 - 1, y2 - 1, Colour::lightGrey);
    display.drawFrame(x1 + 2, y1 + 2, x2 - 2, y2 - 2, Colour::darkGrey);
}

void drawCleverLamp(Display& display, bool clever) {
    constexpr int x = 65;
    constexpr int y = 180;
    constexpr int radius = 4;
    const Colour body = clever ? Colour::green : Colour::red;
    const Colour highlight = clever ? Colour::lightGreen : Colour::lightRed;
    const Colour shadow = clever ? Colour::darkGrey : Colour::brown;
    display.drawCircle(x, y, radius, body);
    // The ring is drawn first, in the same colour as the fill; the arcs then recolour parts of it,
    // so they come last.
    display.fillArea(x, y, body);
    // Angles are in radians: highlight from 1.4 to 3.1, shadow from 4.3 to just under a full turn,
    // on roughly opposite sides.
    display.drawArc(x, y, radius, highlight, 1.4, 3.1);
    display.drawArc(x, y, radius, shadow, 4.3, 6.28);
}

void clearMenuPanel(Display& display) {
    // The panel starts at row 155, below the own-tech box that ends at 150, and stops at column
    // 130, short of the fleet box at 135. Row markers, at columns 124 to 129, lie inside it from
    // ship 4 (row 166) down, so they are wiped too.
    display.fillBox(menuPanel.x1, menuPanel.y1, menuPanel.x2, menuPanel.y2, Colour::black);
}

void redrawMenuPanel(Display& display, bool clever) {
    // Clearing comes first, since the lamp at (65, 180) lies inside the panel.
    clearMenuPanel(display);
    drawCleverLamp(display, clever);
    drawMenuLines(display);
    display.setColour(Colour::white);
}

// Text cells are opaque, so the order is the screen's: the captions of row 7
// cut their gaps into the box edges drawn before them.
void drawMainScreen(Display& display) {
    const Placed legend[] = {
        {4, 28, Colour::white, "Enter", false},
        {0, 0, Colour::lightGrey, " - to save a value", true},
        {5, 14, Colour::white, "Tab", false},
        {0, 0, Colour::lightGrey, " - to change a position only", false},
        {0, 0, Colour::lightRed, " (Tab doesn't save values)", true},
        {6, 36, Colour::white, "Esc ", false},
        {0, 0, Colour::lightGrey, "- OK", true},
    };
    writeAll(display, legend);

    drawCleverLamp(display, false);
    drawMenuLines(display);

    drawBevel(display, 30, 100, 120, 150);
    drawBevel(display, 135, 100, 625, 430);

    // The title keeps the menu's light grey.
    display.moveCursor(2, 27);
    display.writeLine(cp866("Программа расчёта антифлота"));
    display.moveCursor(3, 35);
    display.writeLine(cp866("Версия 1.50"));

    display.drawFrame(30, 47, 625, 95, Colour::white);
    display.drawFrame(31, 48, 624, 94, Colour::lightGrey);

    // Joints from the title frame down to the two boxes.
    for (const int x0 : {31, 113, 143, 611}) {
        // Rows 95 and 100 are the title frame's bottom edge and the boxes' top edge, which the
        // white fill joins; the grey sides keep to rows 96 to 99, so both edges stay white.
        display.fillBox(x0, 95, x0 + 6, 100, Colour::white);
        display.drawLine(x0, 96, x0, 99, Colour::lightGrey);
        display.drawLine(x0 + 6, 96, x0 + 6, 99, Colour::lightGrey);
    }

    display.moveCursor(7, 6);
    display.setColour(Colour::lightCyan);
    display.writeLine(cp866("Ваши техи"));
    for (int field = 1; field <= editorFieldCount; ++field)
        drawFieldHeading(display, field, fieldLayout(field).headingColour);

    display.setColour(Colour::white);
}

}  // namespace af
