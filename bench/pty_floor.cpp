// The floor under the program's key-to-frame figure on a pseudo-terminal:
// standard input in raw mode, and each key answered with one write to
// standard output, nothing else. A key made of digits asks for a frame of
// that many bytes (bench/terminal_keys.py sends the size of the program's
// frame for the same key); any other key gets 60 bytes, a typical key's
// frame. Ends at the end of its input or a signal.

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <string>

int main() {
    termios mode{};
    if (::tcgetattr(0, &mode) == 0) {
        ::cfmakeraw(&mode);
        ::tcsetattr(0, TCSANOW, &mode);
    }
    constexpr std::size_t typicalFrame = 60;
    constexpr std::size_t largestFrame = 1 << 20;
    std::string frame(largestFrame, 'x');
    std::array<char, 64> key{};
    for (;;) {
        pollfd ready{0, POLLIN, 0};
        if (::poll(&ready, 1, -1) < 0) return 1;
        const ssize_t got = ::read(0, key.data(), key.size());
        if (got <= 0) return got == 0 ? 0 : 1;
        std::size_t size = 0;
        for (ssize_t i = 0; i < got && size <= largestFrame; ++i) {
            if (key[i] < '0' || key[i] > '9') {
                size = 0;
                break;
            }
            size = size * 10 + static_cast<std::size_t>(key[i] - '0');
        }
        if (size == 0) size = typicalFrame;
        if (size > largestFrame) size = largestFrame;
        if (::write(1, frame.data(), size) != static_cast<ssize_t>(size)) return 1;
    }
}
