// The floor under the program's key-to-frame figure on a pseudo-terminal:
// standard input in raw mode, and each key answered with one write of 60
// bytes (a typical key's frame) to standard output, nothing else. Run by
// bench/terminal_keys.py --floor; ends at the end of its input or a signal.

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>

int main() {
    termios mode{};
    if (::tcgetattr(0, &mode) == 0) {
        ::cfmakeraw(&mode);
        ::tcsetattr(0, TCSANOW, &mode);
    }
    std::array<char, 60> frame{};
    frame.fill('x');
    std::array<char, 64> key{};
    for (;;) {
        pollfd ready{0, POLLIN, 0};
        if (::poll(&ready, 1, -1) < 0) return 1;
        const ssize_t got = ::read(0, key.data(), key.size());
        if (got <= 0) return got == 0 ? 0 : 1;
        if (::write(1, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) return 1;
    }
}
