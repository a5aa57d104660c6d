#pragma once
// An F12 screenshot's file: the screen encoded as PNG (png_writer.h; in the
// browser its canvas encodes it) under the next free name.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/screen/screen_model.h"

namespace af {

struct ScreenshotResult {
    std::optional<std::filesystem::path> saved;  // the file written
    std::string error;                           // why nothing was written
};

// Writes the next free antifleet-001.png, antifleet-002.png, ... in `folder`;
// an existing file is never overwritten, even by a program running beside.
ScreenshotResult saveScreenshot(const ScreenModel& screen,
                                const std::filesystem::path& folder = ".");

}  // namespace af
