#include "platform/window/x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <vector>

namespace af {

// SDL 2.26 writes the old WM_NAME as a STRING of the title's UTF-8 bytes,
// which is Latin-1 to whoever reads it (window lists, xdotool --name): it is
// written again as compound text, which holds Cyrillic in any locale. The
// icon goes in every size, so that the window manager need not scale one.
// The smallest size joins the size hints SDL wrote (its position): SDL's
// own call for it resizes the window to its size again and waits for the
// server to say so, a dozen round trips at the start.
bool mendX11Window(SDL_Window* window, const char* title, const AntifleetWindowIcon* icons,
                   int iconCount, int minWidth, int minHeight) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    ::Display* display = info.info.x11.display;
    const ::Window xwindow = info.info.x11.window;
    char* titles[] = {const_cast<char*>(title)};
    XTextProperty name{};
    if (Xutf8TextListToTextProperty(display, titles, 1, XStdICCTextStyle, &name) == Success) {
        XSetWMName(display, xwindow, &name);
        XFree(name.value);
    }
    // _NET_WM_ICON: width, height and the pixels of each size; Xlib takes a
    // format 32 property as longs.
    std::vector<unsigned long> property;
    for (int i = 0; i < iconCount; ++i) {
        const int size = icons[i].size;
        property.push_back(static_cast<unsigned long>(size));
        property.push_back(static_cast<unsigned long>(size));
        property.insert(property.end(), icons[i].argb, icons[i].argb + size * size);
    }
    if (!property.empty()) {
        XChangeProperty(display, xwindow, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL,
                        32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(property.data()),
                        static_cast<int>(property.size()));
    }
    if (XSizeHints* hints = XAllocSizeHints()) {
        long supplied = 0;
        XGetWMNormalHints(display, xwindow, hints, &supplied);
        hints->min_width = minWidth;
        hints->min_height = minHeight;
        hints->flags |= PMinSize;
        XSetWMNormalHints(display, xwindow, hints);
        XFree(hints);
    }
    XFlush(display);
    return true;
}

namespace {

int reportXError(::Display* display, ::XErrorEvent* error) {
    char problem[128] = "";
    XGetErrorText(display, error->error_code, problem, sizeof problem);
    char request[64] = "";
    if (error->request_code < 128) {
        char number[8];
        std::snprintf(number, sizeof number, "%d", error->request_code);
        XGetErrorDatabaseText(display, "XRequest", number, "", request, sizeof request);
    }
    if (request[0] == '\0')
        std::snprintf(request, sizeof request, "request %d.%d", error->request_code,
                      error->minor_code);
    std::fprintf(stderr, "antifleet: X error ignored: %s in %s, resource 0x%lx\n", problem, request,
                 error->resourceid);
    return 0;
}

}  // namespace

SavedXErrorHandler reportXErrors() {
    return reinterpret_cast<SavedXErrorHandler>(XSetErrorHandler(reportXError));
}

void restoreXErrors(SavedXErrorHandler saved) {
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(saved));
}

}  // namespace af
