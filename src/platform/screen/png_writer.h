#pragma once
// Screenshots: the screen model's framebuffer as a 640x480 PNG in the exact
// VGA palette, one image pixel per screen pixel.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen/screen_model.h"

namespace af {

// The PNG file's bytes; nothing when the encoder fails (out of memory). The
// browser's build has none of libpng: its canvas encodes this one
// (platform/web/canvas_png.cpp).
std::optional<std::vector<std::uint8_t>> encodePng(const ScreenModel& screen);

struct PngImage {
    int width = 0;
    int height = 0;
    // Row-major colour numbers 0-15.
    std::vector<std::uint8_t> colours;
};

struct PngReadResult {
    std::optional<PngImage> image;
    std::string error;
};

// Reads a PNG whose every pixel is one of the 16 palette colours (golden
// screens for the tests).
PngReadResult readPng(const std::filesystem::path& file);

// An image of any size in the same palette (the window's icons); nothing when
// its colours do not fill it or the encoder fails.
std::optional<std::vector<std::uint8_t>> encodePng(const PngImage& image);

}  // namespace af
