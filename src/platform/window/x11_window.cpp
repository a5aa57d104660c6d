#include "platform/window/x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace af {

// SDL 2.26 writes the old WM_NAME as a STRING of the title's UTF-8 bytes,
// which is Latin-1 to whoever reads it (window lists, xdotool --name): it is
// written again as compound text, which holds Cyrillic in any locale. The
// icon goes in every size, so that the window manager need not scale one.
void mendX11Window(SDL_Window* window, const char* title, const AntifleetWindowIcon* icons,
                   int iconCount) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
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
    XFlush(display);
}

}  // namespace af
