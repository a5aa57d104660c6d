#pragma once
// What the window sets on X11 past SDL, in a file of its own: Xlib's macros
// (KeyPress, Status, None) would clash with the program's names.

#include <SDL.h>

#include "platform/window/window_module.h"

namespace af {

// The title's WM_NAME as compound text, the icon in every size and the
// smallest size of `minWidth` x `minHeight`, written into the window's
// properties before it is shown; false, with nothing done, where the window
// is not an X11 one.
bool mendX11Window(SDL_Window* window, const char* title, const AntifleetWindowIcon* icons,
                   int iconCount, int minWidth, int minHeight);

// Xlib ends the process on any protocol error unless told otherwise. Such an
// error is about one request (a reply to a drag source or a selection reader
// that has quit, SDL's wake-up message to a window closed a moment before),
// so it is reported on standard error and the run goes on; a lost
// connection stays fatal. Installed before SDL opens the display, so that
// SDL's own handler passes errors on to this one; `restoreXErrors` puts back
// the handler it replaced.
using SavedXErrorHandler = void (*)();
SavedXErrorHandler reportXErrors();
void restoreXErrors(SavedXErrorHandler saved);

}  // namespace af
