// The browser's build encodes screenshots through its canvas, which writes
// PNG itself: the program carries no PNG encoder of its own there.

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/screen/png_writer.h"
#include "platform/web/canvas_picture.h"

// Gives the PNG's bytes in memory taken with malloc, their count in *size;
// null when the canvas could not encode.
// clang-format off
EM_ASYNC_JS(std::uint8_t*, pageEncodePng, (const std::uint8_t* rgba, int* size), {
    return await Module.page.encodePng(rgba, size);
});
// clang-format on

namespace af {

std::optional<std::vector<std::uint8_t>> encodePng(const ScreenModel& screen) {
    std::vector<std::uint8_t> rgba(canvasBytes);
    paintRgba(screen, {0, 0, screenWidth, screenHeight}, rgba);
    int size = 0;
    std::uint8_t* bytes = pageEncodePng(rgba.data(), &size);
    if (!bytes) return std::nullopt;
    std::vector<std::uint8_t> png(bytes, bytes + size);
    std::free(bytes);
    return png;
}

}  // namespace af
