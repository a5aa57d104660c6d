/*
 * Converts between colour numbers and PNG data through libpng's simplified API. Both encoders end
 * in one routine that writes a colour-mapped image, so a pixel's byte is its palette index;
 * reading goes the other way, expanding the file to RGB and finding each pixel in the same
 * palette.
 */
#include "platform/screen/png_writer.h"

#include <png.h>

#include <cstring>

#include "platform/screen/vga_palette.h"

namespace af {
namespace {

png_image describeImage(int width, int height) {
    png_image image;
    // libpng needs the unused fields zero and the version set before any call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = paletteSize;
    return image;
}

std::optional<std::vector<std::uint8_t>> encodeColours(int width, int height,
                                                       const std::uint8_t* colours) {
    std::array<std::uint8_t, paletteSize * 3> colourMap{};
    for (std::size_t i = 0; i < paletteSize; ++i) {
        const Rgb c = vgaPalette()[i];
        // Three bytes an entry: colour 5 takes bytes 15 to 17.
        colourMap[3 * i] = c.r;
        colourMap[3 * i + 1] = c.g;
        colourMap[3 * i + 2] = c.b;
    }
    png_image image = describeImage(width, height);
    png_alloc_size_t size = 0;
    // This first pass writes nothing and only works out the size. The row stride is the width, at
    // one byte a pixel.
    if (!png_image_write_get_memory_size(image, size, 0, colours, width, colourMap.data()))
        return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    // Described afresh, as the sizing pass has already used the structure.
    image = describeImage(width, height);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, colours, width,
                                   colourMap.data()))
        return std::nullopt;
    // The write sets size to the bytes really written.
    bytes.resize(size);
    return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodePng(const ScreenModel& screen) {
    return encodeColours(screenWidth, screenHeight, screen.pixels.data());
}

std::optional<std::vector<std::uint8_t>> encodePng(const PngImage& image) {
    // The signs are checked first, so the product is of positive numbers: 16 by 16 needs exactly
    // 256 colours.
    if (image.width <= 0 || image.height <= 0 ||
        image.colours.size() != static_cast<std::size_t>(image.width) * image.height)
        return std::nullopt;
    return encodeColours(image.width, image.height, image.colours.data());
}

PngReadResult readPng(const std::filesystem::path& file) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return {std::nullopt, file.string() + ": " + image.message};
    // Set before the buffer is sized, since PNG_IMAGE_SIZE depends on the format; libpng then
    // converts whatever the file stores to three bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return {std::nullopt, file.string() + ": " + image.message};
    }
    PngImage result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.colours.resize(rgb.size() / 3);
    for (std::size_t i = 0; i < result.colours.size(); ++i) {
        const Rgb pixel{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
        std::optional<std::uint8_t> number;
        // Needs an exact match; a colour even one step off fails the whole read.
        for (std::size_t c = 0; c < paletteSize; ++c)
            if (vgaPalette()[c] == pixel) number = static_cast<std::uint8_t>(c);
        if (!number)
            return {std::nullopt, file.string() + ": a pixel outside the 16-colour palette"};
        result.colours[i] = *number;
    }
    return {std::move(result), {}};
}

}  // namespace af
