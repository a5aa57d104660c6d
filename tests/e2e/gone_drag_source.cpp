// Plays a drag source that quits at the wrong moment: a window is made and
// destroyed, then the window WINDOW_ID is told, as the drag-and-drop
// protocol does, that a drag from it is over it. The answer goes to a window
// that no longer exists, which the X server refuses with BadWindow.
//   gone_drag_source WINDOW_ID
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gone_drag_source WINDOW_ID\n");
        return 2;
    }
    ::Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "gone_drag_source: cannot open the X display\n");
        return 1;
    }
    const auto target = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    const Window gone =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    XSync(display, False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = XInternAtom(display, "XdndPosition", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(gone);
    event.xclient.data.l[2] = 0;  // the pointer at the root's origin
    event.xclient.data.l[3] = CurrentTime;
    event.xclient.data.l[4] = static_cast<long>(XInternAtom(display, "XdndActionCopy", False));
    const Status sent = XSendEvent(display, target, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent ? 0 : 1;
}
