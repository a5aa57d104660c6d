#pragma once
// The graphics screen with nothing shown and keys read from a file
// descriptor (standard input) through the terminal key decoder, so that
// `printf 'abc\r\x1b[B' | antifleet` types abc, Enter, Down. For scripted
// runs and tests; F12 still saves screenshots.

#include <filesystem>
#include <memory>

#include "platform/screen/graphics_display.h"
#include "platform/terminal/terminal_encoding.h"

namespace af {

// Keys come from `inputFd`: a terminal is put in raw mode (and restored when
// the display goes) and read in its `encoding`, anything else is read as a
// pipe (UTF-8).
// The presenter behind it, for a display of one's own (the benchmarks time
// keys through it).
std::unique_ptr<Presenter> makeHeadlessPresenter(int inputFd = 0, TerminalEncoding encoding = {});

// F12's screenshots are encoded by `encode` (screenshot_file.h).
std::unique_ptr<GraphicsDisplay> makeHeadlessDisplay(int inputFd = 0,
                                                     std::filesystem::path screenshotFolder = ".",
                                                     TerminalEncoding encoding = {},
                                                     PngEncoder encode = encodePng);

}  // namespace af
