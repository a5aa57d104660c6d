#pragma once
// F12's screenshots in antifleet and antifleet-screen, which load no libpng
// (neither then maps it and zlib into the run, nor pays their loading at
// its start): the screen's pixels go to antifleet-png, started as a filter
// beside the run, and the PNG file's bytes come back from it.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/screen/screen_model.h"
#include "platform/screen/screenshot_file.h"

namespace af {

// The file name of the filter, looked for where the program's own files
// are (program_files.h).
inline constexpr char pngProgramFile[] = "antifleet-png";

// The screen encoded by antifleet-png; none when it cannot be found or
// started or fails. It is told this program's version as a hand-over is
// (handover.h), and a filter of another build refuses.
std::optional<std::vector<std::uint8_t>> encodePngByFilter(const ScreenModel& screen);

// The filter: a screen's pixels (a colour number a byte, row by row) from
// standard input, `encode`d (by libpng, in antifleet-png) to standard
// output. The exit status.
int runPngFilter(PngEncoder encode);

}  // namespace af
