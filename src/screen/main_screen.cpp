#include "screen/main_screen.h"

#include <string>

#include "base/cp866.h"

namespace af {
namespace {

// A text placed at a cell, or (row 0) right after the previous one; `line`
// ends it with a line end.
struct Placed {
    int row = 0;
    int column = 0;
    int colour = 15;
    const char* text = "";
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
    constexpr int key = 14;
    constexpr int word = 7;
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

void drawBevel(Display& display, int x1, int y1, int x2, int y2) {
    display.drawFrame(x1, y1, x2, y2, 15);
    display.drawFrame(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 7);
    display.drawFrame(x1 + 2, y1 + 2, x2 - 2, y2 - 2, 8);
}

}  // namespace

void drawCleverLamp(Display& display, bool clever) {
    constexpr int x = 65;
    constexpr int y = 180;
    constexpr int radius = 4;
    const int body = clever ? 2 : 4;
    const int highlight = clever ? 10 : 12;
    const int shadow = clever ? 8 : 6;
    display.drawCircle(x, y, radius, body);
    display.fillArea(x, y, body);
    display.drawArc(x, y, radius, highlight, 1.4, 3.1);
    display.drawArc(x, y, radius, shadow, 4.3, 6.28);
}

void redrawMenuPanel(Display& display, bool clever) {
    display.fillBox(0, 155, 130, 480, 0);
    drawCleverLamp(display, clever);
    drawMenuLines(display);
    display.setColour(15);
}

// Text cells are opaque, so the order is the screen's: the captions of row 7
// cut their gaps into the box edges drawn before them.
void drawMainScreen(Display& display) {
    const Placed legend[] = {
        {4, 28, 15, "Enter", false},
        {0, 0, 7, " - to save a value", true},
        {5, 14, 15, "Tab", false},
        {0, 0, 7, " - to change a position only", false},
        {0, 0, 12, " (Tab doesn't save values)", true},
        {6, 36, 15, "Esc ", false},
        {0, 0, 7, "- OK", true},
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

    display.drawFrame(30, 47, 625, 95, 15);
    display.drawFrame(31, 48, 624, 94, 7);

    // Joints from the title frame down to the two boxes.
    for (const int x0 : {31, 113, 143, 611}) {
        display.fillBox(x0, 95, x0 + 6, 100, 15);
        display.drawLine(x0, 96, x0, 99, 7);
        display.drawLine(x0 + 6, 96, x0 + 6, 99, 7);
    }

    const Placed captions[] = {
        {7, 6, 11, "Ваши техи", true}, {8, 5, 11, "D", true},  {9, 5, 11, "W", true},
        {8, 10, 11, "S", true},        {9, 10, 11, "C", true}, {7, 21, 15, "Имя", true},
        {7, 29, 15, "D", true},        {7, 34, 15, "A", true}, {7, 39, 15, "W", true},
        {7, 44, 15, "S", true},        {7, 49, 15, "C", true}, {7, 54, 15, "Кол-во", true},
        {7, 61, 15, "D", true},        {7, 66, 15, "W", true}, {7, 71, 15, "S", true},
        {7, 76, 15, "C", true},
    };
    writeAll(display, captions);

    display.setColour(15);
}

}  // namespace af
