// antifleet-png: the screenshots' encoder of antifleet and antifleet-screen,
// which load no libpng (platform/launch/png_filter.h). A screen's pixels,
// 640x480 colour numbers, from standard input; the PNG file's bytes to
// standard output. Exit status 0, 1 when the input is no whole screen or
// the file cannot be written out, 2 when the program that started it is of
// another build.
#include <cstdio>

#include "platform/launch/handover.h"
#include "platform/launch/png_filter.h"

int main() {
    if (const auto refusal = af::handOverRefusal()) {
        std::fprintf(stderr, "antifleet-png: %s\n", refusal->c_str());
        return 2;
    }
    const int status = af::runPngFilter(af::encodePng);
    if (status != 0)
        std::fprintf(stderr,
                     "antifleet-png: no PNG written: standard input must hold one whole screen, "
                     "640x480 colour numbers, and standard output take the file\n");
    return status;
}
