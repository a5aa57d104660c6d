#pragma once
// The interactive mode's one screen: title and key legend, the own-tech box,
// the fleet table box, and the menu panel at the left with the 'Clever' lamp.

#include <array>

#include "base/display.h"

namespace af {

inline constexpr int editorFieldCount = 15;

// Screen cell of each editor field, fields 1-15 at index 0-14: the four own
// techs, then the enemy ship's name and its ten numbers on the row of ship 1
// (ship r stands on screen row 7 + r).
constexpr std::array<CellPosition, editorFieldCount> fieldPositions() {
    return {{
        {.row = 8, .column = 6},   // own D
        {.row = 9, .column = 6},   // own W
        {.row = 8, .column = 11},  // own S
        {.row = 9, .column = 11},  // own C
        {.row = 8, .column = 19},  // name
        {.row = 8, .column = 28},  // D
        {.row = 8, .column = 33},  // A
        {.row = 8, .column = 38},  // W
        {.row = 8, .column = 43},  // S
        {.row = 8, .column = 48},  // C
        {.row = 8, .column = 55},  // count
        {.row = 8, .column = 60},  // tech D
        {.row = 8, .column = 65},  // tech W
        {.row = 8, .column = 70},  // tech S
        {.row = 8, .column = 75},  // tech C
    }};
}

// The whole screen, right after enterGraphicsMode, lamp off; leaves the text
// colour white.
void drawMainScreen(Display& display);

// The lamp at (65, 180): red when `clever` is off, green when on. Touches
// nothing else.
void drawCleverLamp(Display& display, bool clever);

// Pixels from (x1, y1) to (x2, y2), both corners included.
struct PixelBox {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// The menu panel at the left with the lamp and the menu lines, which the help
// and the advanced options borrow for their own texts. Its bottom edge lies
// one pixel below the screen.
inline constexpr PixelBox menuPanel{.x1 = 0, .y1 = 155, .x2 = 130, .y2 = 480};

// The menu panel all black.
void clearMenuPanel(Display& display);

// Clears the menu panel and draws the lamp and the menu lines anew; text
// colour white after.
void redrawMenuPanel(Display& display, bool clever);

}  // namespace af
