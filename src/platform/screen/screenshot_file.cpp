/*
 * Encodes the screen in memory, then claims a numbered file by creating it exclusively, writes the
 * bytes and returns either the path or an error text.
 */
#include "platform/screen/screenshot_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/write_all.h"

namespace af {

ScreenshotResult saveScreenshot(const ScreenModel& screen, const std::filesystem::path& folder,
                                PngEncoder encode) {
    // Encoding comes before any file is created, so a failure here leaves nothing on disk.
    const std::optional<std::vector<std::uint8_t>> bytes = encode(screen);
    if (!bytes) return {std::nullopt, "cannot encode the screenshot"};
    // Each call counts from 1, so gaps are filled: with 001 and 003 present, the next is 002.
    for (int number = 1; number <= 999; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "antifleet-%03d.png", number);
        const std::filesystem::path path = folder / name;
        // O_EXCL: the name is taken only if nobody has it, not even a second
        // copy of the program saving at the same moment.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            // Only a taken name moves on to the next number; any other error ends the search.
            if (errno == EEXIST) continue;
            return {std::nullopt, path.string() + ": " + std::strerror(errno)};
        }
        const bool written =
            writeAll(fd, {reinterpret_cast<const char*>(bytes->data()), bytes->size()});
        // Kept now because close may overwrite errno.
        const int writeErrno = errno;
        // close stands first in the condition so that the descriptor is released even after a
        // failed write.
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

}  // namespace af
