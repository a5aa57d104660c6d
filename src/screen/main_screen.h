#pragma once
// The interactive mode's one screen: title and key legend, the own-tech box,
// the fleet table box, and the menu panel at the left with the 'Clever' lamp.

#include "base/display.h"

namespace af {

// The whole screen, right after enterGraphicsMode, lamp off; leaves the text
// colour white.
void drawMainScreen(Display& display);

// The lamp at (65, 180): red when `clever` is off, green when on. Touches
// nothing else.
void drawCleverLamp(Display& display, bool clever);

// A bevelled frame from (x1, y1) to (x2, y2): white outside, then light and
// dark grey inside it, a pixel apart. The own-tech and fleet boxes are two.
void drawBevel(Display& display, int x1, int y1, int x2, int y2);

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
