#pragma once
// The window module's exports (antifleet_window.so), looked up by name with
// dlsym. A plain C interface on purpose: the program and the module each
// carry their own copy of the C++ runtime (-static-libstdc++), so no C++
// object, allocation or exception may cross between them.

#include <cstddef>
#include <cstdint>

namespace af {

inline constexpr char windowModuleFile[] = "antifleet_window.so";
// Raised whenever the exports change, so that a module of another build is
// refused instead of called.
inline constexpr int windowModuleInterface = 5;

// What antifleet_window_read_key returns.
enum class WindowRead : int {
    none = 0,    // no key within the time
    key = 1,     // *character and *scan hold it
    ended = 2,   // the window cannot deliver keys any more
    closed = 3,  // the user closed the window
};

}  // namespace af

extern "C" {

struct AntifleetWindow;

// One size of the window's icon: size x size pixels, row by row, each
// 0xAARRGGBB.
struct AntifleetWindowIcon {
    int size;
    const std::uint32_t* argb;
};

int antifleet_window_interface() noexcept;
// Opens and shows the window with the icon's `iconCount` sizes, the largest
// last. On failure nullptr, with the reason in `problem` (NUL-terminated, cut
// to `size` bytes).
AntifleetWindow* antifleet_window_open(const AntifleetWindowIcon* icons, int iconCount,
                                       char* problem, std::size_t size) noexcept;
// The rectangle of width x height screen pixels at (x, y) of `pixels` (the
// 640x480 colour numbers of the screen model) changed. The window draws from
// `pixels` itself, then and whenever it must draw again (an expose, a new
// size), so they must stay until the window closes.
void antifleet_window_update(AntifleetWindow* window, const std::uint8_t* pixels, int x, int y,
                             int width, int height) noexcept;
// Shows the picture as it now stands.
void antifleet_window_show(AntifleetWindow* window) noexcept;
// The typing caret at text cell `row`, `column` (1-based), drawn over the
// picture from the next show on; row 0 takes it away.
void antifleet_window_caret(AntifleetWindow* window, int row, int column) noexcept;
// Waits at most timeout_ms (-1: without end) for the next key; an af::WindowRead.
int antifleet_window_read_key(AntifleetWindow* window, int timeout_ms, std::uint8_t* character,
                              std::uint8_t* scan) noexcept;
void antifleet_window_close(AntifleetWindow* window) noexcept;
}
