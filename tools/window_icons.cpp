// Build-time tool: writes the program's icon, as the window shows it, as the
// PNG files of a freedesktop icon theme, or as the table of pixels the
// window hands its window manager (platform/window/prepared_icons.h).
//
//   window_icons FOLDER SIZE...
//   window_icons --table OUTPUT.cpp
//
// gives FOLDER/hicolor/SIZExSIZE/apps/antifleet.png for each size, or the
// table of windowIconSizes.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/screen/png_writer.h"
#include "platform/screen/vga_palette.h"
#include "platform/window/window_icon.h"

namespace {

// Builds the whole source text in memory before opening the output, and returns the exit status
// that main passes on. Two strings grow side by side: text takes one pixel array per size, while
// list takes the rows naming those arrays and is appended last, since the arrays must be declared
// before the rows refer to them.
int writeTable(const char* output) {
    std::string text =
        "// Written by tools/window_icons.cpp when the program was built.\n"
        "#include \"platform/window/prepared_icons.h\"\n\n"
        "#include <array>\n\n"
        "namespace af {\n"
        "namespace {\n\n";
    std::string list;
    for (const int size : af::windowIconSizes) {
        const std::string name = "icon" + std::to_string(size);
        text += "constexpr std::array<std::uint32_t, " + std::to_string(size * size) + "> " + name +
                " = {";
        int column = 0;
        for (const std::uint8_t colour : af::windowIcon(size).colours) {
            // The mask keeps the palette index within 0 to 15: a colour of 0x1F reads entry 15.
            const af::Rgb rgb = af::vgaPalette()[colour & 0x0F];
            char word[16];
            // Packs the bytes from the top down as 0xFF, red, green, blue, so r=0xAA, g=0x55,
            // b=0x00 gives "0xFFAA5500u,". That is 12 characters plus the terminator, which fits
            // word.
            std::snprintf(word, sizeof word, "0x%08Xu,",
                          0xFF000000u | unsigned{rgb.r} << 16 | unsigned{rgb.g} << 8 | rgb.b);
            text += (column++ % 8 == 0 ? "\n    " : " ");
            text += word;
        }
        text += "\n};\n\n";
        list += "    {" + std::to_string(size) + ", " + name + "},\n";
    }
    text += "constexpr PreparedIcon icons[] = {\n" + list +
            "};\n\n"
            "}  // namespace\n\n"
            "std::span<const PreparedIcon> preparedIcons() {\n"
            "    return icons;\n"
            "}\n\n"
            "}  // namespace af\n";
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << text;
    // A failed open or write leaves the stream in a failed state, so this one test after flushing
    // covers both.
    if (!out.flush()) {
        std::fprintf(stderr, "window_icons: cannot write %s\n", output);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    // Must come before the loop, which would otherwise take "--table" as the folder and the output
    // path as a size.
    if (argc == 3 && std::string(argv[1]) == "--table") return writeTable(argv[2]);
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: window_icons FOLDER SIZE... | window_icons --table OUTPUT.cpp\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        // "48px" stops at the p and is refused; an empty argument parses as 0 and fails the range.
        // Sizes are handled in turn, so icons written before a bad argument stay on disk.
        if (*end != '\0' || size < 16 || size > 256) {
            std::fprintf(stderr, "window_icons: %s is no icon size (16 to 256)\n", argv[i]);
            return 2;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path folder = fs::path(argv[1]) / "hicolor" / name / "apps";
        std::error_code error;
        // The error_code overload reports failure without throwing; if the folder is missing,
        // opening the file fails and the check below reports it.
        fs::create_directories(folder, error);
        const std::optional<std::vector<std::uint8_t>> png =
            af::encodePng(af::windowIcon(static_cast<int>(size)));
        const fs::path file = folder / "antifleet.png";
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (png) out.write(reinterpret_cast<const char*>(png->data()), std::ssize(*png));
        if (!png || !out.flush()) {
            std::fprintf(stderr, "window_icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
