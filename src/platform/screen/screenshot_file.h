#pragma once
// An F12 screenshot's file: the screen encoded as PNG (png_writer.h; in the
// browser its canvas encodes it) under the next free name.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen/png_writer.h"
#include "platform/screen/screen_model.h"

namespace af {

// The screen as a PNG file's bytes, or none when it cannot be encoded.
using PngEncoder = std::optional<std::vector<std::uint8_t>> (*)(const ScreenModel&);

struct ScreenshotResult {
    std::optional<std::filesystem::path> saved;  // the file written
    std::string error;                           // why nothing was written
};

// Writes the next free antifleet-001.png, antifleet-002.png, ... in `folder`;
// an existing file is never overwritten, even by a program running beside.
// The screen is encoded by `encode` (libpng's, unless the program has none).
ScreenshotResult saveScreenshot(const ScreenModel& screen,
                                const std::filesystem::path& folder = ".",
                                PngEncoder encode = encodePng);

}  // namespace af
