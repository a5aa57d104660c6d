#include "platform/launch/terminal_opening.h"

#include <cstdlib>
#include <utility>

#include "platform/launch/prepared_screens.h"
#include "platform/screen/graphics_display.h"
#include "platform/terminal/terminal_encoding.h"
#include "platform/terminal/terminal_view.h"

namespace af {

std::unique_ptr<Display> openTerminalViewDisplay(std::string& problem, PngEncoder encode) {
    // A terminal whose encoding is unknown would show the Cyrillic texts as
    // garbage and lose typed letters: the run is refused.
    const EncodingChoice encoding = terminalViewEncoding(localeFacts());
    PresenterOpening opening;
    if (encoding.encoding)
        opening = openTerminalView(0, 1, colourDepthFor(std::getenv("COLORTERM")),
                                   *encoding.encoding, preparedScreens());
    else
        opening.problem = encoding.problem;
    if (!opening.presenter) {
        problem = "no terminal view: " + opening.problem;
        return nullptr;
    }
    return std::make_unique<GraphicsDisplay>(std::move(opening.presenter), ".", encode);
}

bool terminalViewAlone(const DisplayPlan& plan) {
    return plan.tries.size() == 1 && plan.tries.front() == DisplayKind::terminalView;
}

}  // namespace af
