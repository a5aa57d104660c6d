#include "platform/window/window_icon.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/screen/png_writer.h"
#include "platform/screen/vga_palette.h"
#include "platform/window/prepared_icons.h"

namespace af {
namespace {

// Each size is the frame of the main screen's boxes around the lit lamp,
// and its PNG gives the same colours back.
TEST(WindowIcon, FramedLampAtEverySizeAndItsPng) {
    constexpr std::uint8_t green = 2;
    constexpr std::uint8_t white = 15;
    for (const int size : windowIconSizes) {
        const PngImage icon = windowIcon(size);
        // These must stop the test on failure, since the lambda below indexes the colours by this
        // size without a check.
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        ASSERT_EQ(icon.colours.size(), static_cast<std::size_t>(size) * size);
        const auto at = [&](int x, int y) {
            return icon.colours[static_cast<std::size_t>(y) * size + x];
        };
        for (int i = 0; i < size; ++i) {
            EXPECT_EQ(at(i, 0), white) << size << ": top edge at " << i;
            EXPECT_EQ(at(i, size - 1), white) << size << ": bottom edge at " << i;
            EXPECT_EQ(at(0, i), white) << size << ": left edge at " << i;
            EXPECT_EQ(at(size - 1, i), white) << size << ": right edge at " << i;
        }
        EXPECT_EQ(at(size / 2, size / 2), green) << size;
        EXPECT_EQ(at(4, 4), 0) << size << ": the box is black inside";

        const std::optional<std::vector<std::uint8_t>> png = encodePng(icon);
        ASSERT_TRUE(png) << size;
        const std::filesystem::path file =
            std::filesystem::path(::testing::TempDir()) / ("icon" + std::to_string(size) + ".png");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), std::ssize(*png));
        const PngReadResult back = readPng(file);
        // Removed before the result is checked, so that a failed assertion leaves no file behind.
        std::filesystem::remove(file);
        ASSERT_TRUE(back.image) << size << ": " << back.error;
        EXPECT_EQ(back.image->width, size);
        EXPECT_EQ(back.image->height, size);
        EXPECT_EQ(back.image->colours, icon.colours) << size;
    }
    // A 4 by 4 image needs 16 colours and gets 15, so the encoder must return no PNG.
    EXPECT_FALSE(encodePng(PngImage{4, 4, std::vector<std::uint8_t>(15, 0)}))
        << "colours that do not fill the image";
}

// The table built into the program is the drawn icon through the palette,
// opaque, one entry for each size in order.
TEST(WindowIcon, PreparedTableIsTheDrawnIcon) {
    const std::span<const PreparedIcon> prepared = preparedIcons();
    ASSERT_EQ(prepared.size(), std::size(windowIconSizes));
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        const int size = windowIconSizes[i];
        ASSERT_EQ(prepared[i].size, size);
        const PngImage icon = windowIcon(size);
        ASSERT_EQ(prepared[i].pixels.size(), icon.colours.size()) << size;
        for (std::size_t p = 0; p < icon.colours.size(); ++p) {
            const Rgb rgb = vgaPalette()[icon.colours[p] & 0x0F];
            const std::uint32_t argb =
                0xFF000000u | std::uint32_t{rgb.r} << 16 | std::uint32_t{rgb.g} << 8 | rgb.b;
            ASSERT_EQ(prepared[i].pixels[p], argb) << size << ": pixel " << p;
        }
    }
}

}  // namespace
}  // namespace af
