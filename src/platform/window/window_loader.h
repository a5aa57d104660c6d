#pragma once
// The SDL2 window lives in a module of its own, antifleet_window.so, loaded
// only when a window is wanted: runs in text mode neither load SDL2 nor pay
// its start-up time and memory.

#include <filesystem>
#include <vector>

#include "platform/screen/graphics_display.h"

namespace af {

// Opens the program's window and returns the presenter of a GraphicsDisplay
// shown in it. The window shows the 640x480 screen at the largest whole scale
// that fits the desktop, letterboxed when resized; Alt+Enter switches full
// screen.
//
// No presenter, with the reason in `problem`, when
// - neither DISPLAY nor WAYLAND_DISPLAY is set (SDL2 is then not even loaded);
// - the module is at none of `moduleCandidates` (the first that is a file is
//   taken), or does not load, or is of another interface;
// - SDL cannot open a window, or only an invisible one (its offscreen and
//   dummy drivers).
//
// The presenter's readKey waits in SDL (idle costs nothing), gives the keys
// of the program's key table and typed or pasted characters in code page
// 866, and throws RunEnded{0} when the window is closed. notify writes its message to
// standard error (the screen is the program's).
//
// One window at a time, opened and used from the main thread (SDL's rule).
// The window closes with the presenter; the module stays loaded for the rest
// of the process, as what SDL leaves behind is its code.
PresenterOpening openWindow(const std::vector<std::filesystem::path>& moduleCandidates);

}  // namespace af
