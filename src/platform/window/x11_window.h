#pragma once
// What the window sets on X11 past SDL, in a file of its own: Xlib's macros
// (KeyPress, Status, None) would clash with the program's names.

#include <SDL.h>

#include "platform/window/window_module.h"

namespace af {

// The title's WM_NAME as compound text and the icon in every size; nothing
// where the window is not an X11 one.
void mendX11Window(SDL_Window* window, const char* title, const AntifleetWindowIcon* icons,
                   int iconCount);

}  // namespace af
