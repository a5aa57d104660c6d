#pragma once
// F12's screenshot in antifleet, which has no libpng (handover.h): the
// screen's pixels go to antifleet-screen, started as a filter beside this
// run, and the PNG file's bytes come back from it.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/screen/screen_model.h"
#include "platform/screen/screenshot_file.h"

namespace af {

// Tells antifleet-screen to be the filter, for this one start.
inline constexpr char pngFilterVariable[] = "ANTIFLEET_PNG_FILTER";

// The screen encoded by antifleet-screen; none when it cannot be found or
// started or fails (the program, of this very version, where the hand-over
// looks for it).
std::optional<std::vector<std::uint8_t>> encodePngByScreenProgram(const ScreenModel& screen);

// In antifleet-screen: whether it was started as the filter (the variable
// is taken out of the environment either way).
bool pngFilterAsked();

// The filter: a screen's pixels (a colour number a byte, row by row) from
// standard input, `encode`d to standard output. The exit status.
int runPngFilter(PngEncoder encode);

}  // namespace af
