// The main screen in the terminal view, for the tmux test and for measuring
// it: Alt+I turns the lamp on and off, Esc or the end of input ends it.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "base/run_end.h"
#include "platform/screen/graphics_display.h"
#include "platform/terminal/terminal_encoding.h"
#include "platform/terminal/terminal_view.h"
#include "screen/main_screen.h"

int main() {
    const af::EncodingChoice encoding = af::terminalViewEncoding(af::localeFacts());
    af::PresenterOpening opening;
    if (encoding.encoding)
        opening = af::openTerminalView(0, 1, af::colourDepthFor(std::getenv("COLORTERM")),
                                       *encoding.encoding);
    else
        opening.problem = encoding.problem;
    if (!opening.presenter) {
        std::fprintf(stderr, "terminal_view_probe: %s\n", opening.problem.c_str());
        return 2;
    }
    af::GraphicsDisplay display(std::move(opening.presenter));
    display.enterGraphicsMode();
    af::drawMainScreen(display);
    bool clever = false;
    try {
        // Polls as the editor does, so that its idle cost is the program's.
        for (;;) {
            const std::optional<af::Key> key = display.pollKey();
            if (!key) continue;
            if (*key == af::Key::esc) return 0;
            if (*key == af::Key::altI) {
                clever = !clever;
                af::drawCleverLamp(display, clever);
            }
        }
    } catch (const af::InputEnded&) {
        return 1;
    }
}
