// Build-time tool: writes the program's icon, as the window shows it, as the
// PNG files of a freedesktop icon theme.
//
//   window_icons FOLDER SIZE...
//
// gives FOLDER/hicolor/SIZExSIZE/apps/antifleet.png for each size.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/screen/png_writer.h"
#include "platform/window/window_icon.h"

// Handles the sizes strictly in order, and each PNG is drawn, encoded and written before the next
// argument is parsed, so a bad size late in the list ends the run with 2 but leaves the earlier
// files in place, while a failed write ends it with 1.
int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_icons FOLDER SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        // The end check rejects "48px"; an empty argument parses as 0 and an overflowing one as
        // LONG_MAX, so the range rejects both.
        if (*end != '\0' || size < 16 || size > 256) {
            std::fprintf(stderr, "window_icons: %s is no icon size (16 to 256)\n", argv[i]);
            return 2;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path folder = fs::path(argv[1]) / "hicolor" / name / "apps";
        std::error_code error;
        // The error_code overload keeps a failure from throwing; without the folder the stream
        // below fails to open, which the last check reports.
        fs::create_directories(folder, error);
        const std::optional<std::vector<std::uint8_t>> png =
            af::encodePng(af::windowIcon(static_cast<int>(size)));
        const fs::path file = folder / "antifleet.png";
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (png) out.write(reinterpret_cast<const char*>(png->data()), std::ssize(*png));
        // Flushing here brings out write errors still hidden by buffering, which the destructor
        // would swallow.
        if (!png || !out.flush()) {
            std::fprintf(stderr, "window_icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
