/*
 * Drains a buffer through write(), dropping from its front what each call took and waiting in
 * poll() while the descriptor is full.
 */
#include "base/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace af {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd writable{fd, POLLOUT, 0};
            // Waits without a time limit; a signal here just leads to another write attempt.
            if (::poll(&writable, 1, -1) < 0 && errno != EINTR) return false;
        } else {
            // Nothing written and no reason given: the device takes no more.
            if (n == 0) errno = EIO;
            return false;
        }
    }
    return true;
}

}  // namespace af
