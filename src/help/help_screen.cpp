/*
 * Runs the scrolling help in the menu panel: each pass sends the polled key through
 * helpTopAfterKey and keeps the clamped result in program.helpTop, which drawHelpPage needs in
 * range.
 */
#include "help/help_screen.h"

#include <cassert>
#include <cstddef>
#include <optional>
#include <string>

#include "help/help_text.h"
#include "help/help_view.h"
#include "screen/main_screen.h"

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
        display.setColour(Colour::white);
        display.moveCursor(row, column);
        // At the largest helpTop, 233, the last pass (i = 15) reads element 247, the final one; a
        // larger helpTop would read past the array.
        display.writeLine(text[static_cast<std::size_t>(helpTop - 1 + i)]);
    }
}

void showHelp(Program& program, Display& display) {
    clearMenuPanel(display);
    // A pass that changes nothing draws nothing; the first pass always draws.
    std::optional<int> drawnTop;
    for (;;) {
        const std::optional<Key> key = display.pollKey();
        // Runs even without a key, so a helpTop out of range is clamped before the first draw.
        program.helpTop = helpTopAfterKey(program.helpTop, key.value_or(Key{}));
        if (drawnTop != program.helpTop) {
            drawHelpPage(display, program.helpTop);
            drawnTop = program.helpTop;
        }
        if (key && key->is(Key::esc.ch)) break;
    }
    redrawMenuPanel(display, program.settings.clever);
}

}  // namespace af
