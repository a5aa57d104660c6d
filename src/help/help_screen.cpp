#include "help/help_screen.h"

#include <cassert>
#include <cstddef>
#include <string>

#include "help/help_text.h"
#include "help/help_view.h"

namespace af {

void drawHelpPage(Display& display, int helpTop) {
    assert(helpTop >= 1 && helpTop <= lastHelpTop);
    constexpr int firstRow = 11;
    constexpr int column = 2;
    const std::string blank(helpLineWidth, ' ');
    const auto& text = helpText();
    for (int i = 0; i < helpPageLines; ++i) {
        const int row = firstRow + i;
        display.moveCursor(row, column);
        display.writeLine(blank);
        display.setColour(15);
        display.moveCursor(row, column);
        display.writeLine(text[static_cast<std::size_t>(helpTop - 1 + i)]);
    }
}

}  // namespace af
