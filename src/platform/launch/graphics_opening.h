#pragma once
// The graphics screen's displays (window, terminal view, headless), opened
// in antifleet-screen only: they need the window module's loader, which
// antifleet does without (handover.h). Their screenshots are encoded by
// antifleet-png (png_filter.h).

#include "platform/launch/display_choice.h"
#include "platform/launch/display_decision.h"

namespace af {

// The first of the plan's graphics displays that opens on standard input and
// output, tried in the plan's order; none, with the last one's problem, when
// none opens. `situation`: whether standard input and output are terminals.
DisplayChoice chooseGraphicsDisplay(const DisplayPlan& plan, const DisplaySituation& situation);

}  // namespace af
