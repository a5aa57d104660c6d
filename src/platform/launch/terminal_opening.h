#pragma once
// The terminal view's opening, apart from the other graphics displays: it
// needs no window module's loader, so antifleet opens it itself where it is
// the only display a run can have (no hand-over, one program started), its
// screenshots encoded by antifleet-png (png_filter.h).

#include <memory>
#include <string>

#include "base/display.h"
#include "platform/launch/display_decision.h"
#include "platform/screen/screenshot_file.h"

namespace af {

// The terminal view on standard input and output, with F12's screenshots
// encoded by `encode`; none, with `problem` saying why, when it cannot open.
std::unique_ptr<Display> openTerminalViewDisplay(std::string& problem, PngEncoder encode);

// Whether the plan has the terminal view alone: a run antifleet shows itself.
bool terminalViewAlone(const DisplayPlan& plan);

}  // namespace af
