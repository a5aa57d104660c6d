#include "platform/screen/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/write_all.h"
#include "platform/screen/vga_palette.h"

namespace af {
namespace {

png_image describeImage(int width, int height) {
    png_image image;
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
        colourMap[3 * i] = c.r;
        colourMap[3 * i + 1] = c.g;
        colourMap[3 * i + 2] = c.b;
    }
    png_image image = describeImage(width, height);
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, colours, width, colourMap.data()))
        return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    image = describeImage(width, height);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, colours, width,
                                   colourMap.data()))
        return std::nullopt;
    bytes.resize(size);
    return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodePng(const ScreenModel& screen) {
    return encodeColours(screenWidth, screenHeight, screen.pixels.data());
}

std::optional<std::vector<std::uint8_t>> encodePng(const PngImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.colours.size() != static_cast<std::size_t>(image.width) * image.height)
        return std::nullopt;
    return encodeColours(image.width, image.height, image.colours.data());
}

ScreenshotResult saveScreenshot(const ScreenModel& screen, const std::filesystem::path& folder) {
    const std::optional<std::vector<std::uint8_t>> bytes = encodePng(screen);
    if (!bytes) return {std::nullopt, "cannot encode the screenshot"};
    for (int number = 1; number <= 999; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "antifleet-%03d.png", number);
        const std::filesystem::path path = folder / name;
        // O_EXCL: the name is taken only if nobody has it, not even a second
        // copy of the program saving at the same moment.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {std::nullopt, path.string() + ": " + std::strerror(errno)};
        }
        const bool written =
            writeAll(fd, {reinterpret_cast<const char*>(bytes->data()), bytes->size()});
        const int writeErrno = errno;
        if (::close(fd) != 0 || !written) {
            const int cause = written ? errno : writeErrno;
            ::unlink(path.c_str());
            return {std::nullopt, path.string() + ": " + std::strerror(cause)};
        }
        return {path, {}};
    }
    return {std::nullopt,
            (folder / "antifleet-999.png").string() + ": no free screenshot name left"};
}

PngReadResult readPng(const std::filesystem::path& file) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return {std::nullopt, file.string() + ": " + image.message};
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
        for (std::size_t c = 0; c < paletteSize; ++c)
            if (vgaPalette()[c] == pixel) number = static_cast<std::uint8_t>(c);
        if (!number)
            return {std::nullopt, file.string() + ": a pixel outside the 16-colour palette"};
        result.colours[i] = *number;
    }
    return {std::move(result), {}};
}

}  // namespace af
