// The SDL2 window: the one part of the program that links SDL2, built as
// the module antifleet_window.so and opened by window_loader only when a
// window is wanted. Its exports (window_module.h) are plain C and let no C++
// exception out.
//
// The picture is drawn by the module itself into SDL's window surface,
// which on X11 is shared memory put on the screen by the X server: a
// 16-colour screen at whole scales needs no OpenGL, and without it the
// window neither loads Mesa nor starts its threads.

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text_keys.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/vga_palette.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_layout.h"
#include "platform/window/window_module.h"
#include "platform/window/window_picture.h"

#if ANTIFLEET_WINDOW_X11
#include "platform/window/x11_window.h"
#endif

namespace af {
namespace {

// The key table is written against these mirrors of SDL's numbers.
static_assert(static_cast<int>(SdlScancode::a) == SDL_SCANCODE_A);
static_assert(static_cast<int>(SdlScancode::z) == SDL_SCANCODE_Z);
static_assert(SDL_SCANCODE_Z - SDL_SCANCODE_A + 1 == letterKeyCount);
static_assert(static_cast<int>(SdlScancode::keypad2) == SDL_SCANCODE_KP_2);
static_assert(static_cast<int>(SdlScancode::keypad3) == SDL_SCANCODE_KP_3);
static_assert(static_cast<int>(SdlScancode::keypad8) == SDL_SCANCODE_KP_8);
static_assert(static_cast<int>(SdlScancode::keypad9) == SDL_SCANCODE_KP_9);
static_assert(static_cast<int>(SdlScancode::enter) == SDL_SCANCODE_RETURN);
static_assert(static_cast<int>(SdlScancode::escape) == SDL_SCANCODE_ESCAPE);
static_assert(static_cast<int>(SdlScancode::backspace) == SDL_SCANCODE_BACKSPACE);
static_assert(static_cast<int>(SdlScancode::tab) == SDL_SCANCODE_TAB);
static_assert(static_cast<int>(SdlScancode::f12) == SDL_SCANCODE_F12);
static_assert(static_cast<int>(SdlScancode::insert) == SDL_SCANCODE_INSERT);
static_assert(static_cast<int>(SdlScancode::pageUp) == SDL_SCANCODE_PAGEUP);
static_assert(static_cast<int>(SdlScancode::pageDown) == SDL_SCANCODE_PAGEDOWN);
static_assert(static_cast<int>(SdlScancode::down) == SDL_SCANCODE_DOWN);
static_assert(static_cast<int>(SdlScancode::up) == SDL_SCANCODE_UP);
static_assert(static_cast<int>(SdlScancode::keypadEnter) == SDL_SCANCODE_KP_ENTER);
static_assert(sdlModShift == KMOD_SHIFT);
static_assert(sdlModCtrl == KMOD_CTRL);
static_assert(sdlModAlt == KMOD_ALT);
static_assert(sdlModGui == KMOD_GUI);
static_assert(sdlModNum == KMOD_NUM);
static_assert(sdlModCaps == KMOD_CAPS);

constexpr char windowTitle[] = "Программа расчёта антифлота";
// Bright white, as typed text is.
constexpr std::uint8_t caretColour = 15;

struct SdlWindow {
#if ANTIFLEET_WINDOW_X11
    bool xErrorsReported = false;
    SavedXErrorHandler savedXErrors = nullptr;
#endif
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    // The screen model's pixels, drawn from again after a resize or an
    // expose: the picture is not copied. Black until the first update.
    const std::uint8_t* picture = nullptr;
    // The parts given since the window last showed the picture, in screen
    // pixels.
    std::vector<PixelRect> changed;
    // The surface lost what it showed (a new size, an expose, a new surface).
    bool redrawAll = true;
    // Nothing is put before the window's first events are taken, and a poll
    // puts only what an expose or a resize took: the rest waits for the
    // present or the wait that follows, so that the start's screens and the
    // expose of the map make one put, and a key's caret and cells another.
    bool shown = false;
    bool put = false;  // the picture has been put once
    // Where typing goes, in screen pixels, drawn over the picture: never part
    // of it, so that neither F12 nor the screen model holds it.
    std::optional<PixelRect> caret;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    WindowKeyboard keyboard;
    std::deque<Key> pending;  // the keys of one text input or paste, given one by one

    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow() {
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
#if ANTIFLEET_WINDOW_X11
        if (xErrorsReported) restoreXErrors(savedXErrors);
#endif
    }
};

// Puts what changed on the screen: the parts given since, or all of it when
// the surface lost its picture. Nothing to do costs nothing.
void show(SdlWindow& w) {
    if (!w.shown || (!w.redrawAll && w.changed.empty())) return;
    SDL_Surface* surface = SDL_GetWindowSurface(w.window);
    if (!surface) return;
    if (surface->w != w.surfaceWidth || surface->h != w.surfaceHeight) {
        w.redrawAll = true;
        w.surfaceWidth = surface->w;
        w.surfaceHeight = surface->h;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    static constexpr std::array<Rgb, paletteSize> palette = vgaPalette();
    PixelTarget target;
    target.pixels = static_cast<std::uint8_t*>(surface->pixels);
    target.pitch = surface->pitch;
    target.width = surface->w;
    target.height = surface->h;
    target.bytesPerPixel = surface->format->BytesPerPixel;
    for (std::size_t i = 0; i < paletteSize; ++i)
        target.colours[i] = SDL_MapRGB(surface->format, palette[i].r, palette[i].g, palette[i].b);
    const PixelRect place = letterbox(surface->w, surface->h);
    std::vector<SDL_Rect> rects;
    if (w.redrawAll) {
        // Black around the picture; the picture covers the rest.
        const int below = place.y + place.height;
        const int right = place.x + place.width;
        const SDL_Rect border[] = {{0, 0, surface->w, place.y},
                                   {0, below, surface->w, surface->h - below},
                                   {0, place.y, place.x, place.height},
                                   {right, place.y, surface->w - right, place.height}};
        for (const SDL_Rect& part : border)
            if (part.w > 0 && part.h > 0) SDL_FillRect(surface, &part, target.colours[0]);
        if (w.picture) {
            drawPicture(w.picture, {0, 0, screenWidth, screenHeight}, place, target);
        } else {
            const SDL_Rect all{place.x, place.y, place.width, place.height};
            SDL_FillRect(surface, &all, target.colours[0]);
        }
    } else {
        for (const PixelRect& part : w.changed) {
            const PixelRect drawn = drawPicture(w.picture, part, place, target);
            if (drawn.width > 0 && drawn.height > 0)
                rects.push_back({drawn.x, drawn.y, drawn.width, drawn.height});
        }
    }
    if (w.caret) {
        const PixelRect drawn = fillPart(caretColour, *w.caret, place, target);
        if (drawn.width > 0 && drawn.height > 0)
            rects.push_back({drawn.x, drawn.y, drawn.width, drawn.height});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (w.redrawAll)
        SDL_UpdateWindowSurface(w.window);
    else if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(w.window, rects.data(), static_cast<int>(rects.size()));
    w.changed.clear();
    w.redrawAll = false;
    w.put = true;
}

std::string sdlProblem(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// The icon and the smallest size (smaller, the picture would no longer be
// whole pixels): on X11 written into the window's properties at once,
// elsewhere through SDL.
void dressWindow(SDL_Window* window, const AntifleetWindowIcon* icons, int iconCount) {
#if ANTIFLEET_WINDOW_X11
    if (mendX11Window(window, windowTitle, icons, iconCount, screenWidth, screenHeight)) return;
#endif
    SDL_SetWindowMinimumSize(window, screenWidth, screenHeight);
    if (iconCount <= 0 || !icons) return;
    const AntifleetWindowIcon& largest = icons[iconCount - 1];
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(largest.argb), largest.size, largest.size, 32, largest.size * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (icon) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

// Empty when the window is open.
std::string startWindow(SdlWindow& w, const AntifleetWindowIcon* icons, int iconCount) {
    // Signals keep the program's own handling; an idle editor must not keep
    // the screen saver away; a desktop compositor stays on for a small window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // One close of the window is one closed read: no SDL_QUIT after it, so
    // that a close the editor asks about is not taken twice.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
#if ANTIFLEET_WINDOW_X11
    w.savedXErrors = reportXErrors();
    w.xErrorsReported = true;
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return sdlProblem("SDL cannot start its video");
    w.videoStarted = true;
    // Without a display SDL falls back to drivers that open invisible windows.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if (name.empty() || name == "offscreen" || name == "dummy") {
        return "SDL found no display to open a window on (its video driver is \"" +
               std::string(name) + "\")";
    }
    // On X11 the window surface is plain memory that the server takes
    // through shared memory, never an OpenGL texture (the environment
    // variable may still ask for one). Wayland has no such surface in SDL 2
    // and keeps SDL's texture.
    if (name == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    SDL_Rect usable{};
    const int scale =
        SDL_GetDisplayUsableBounds(0, &usable) == 0 ? windowScale(usable.w, usable.h) : 1;
    // Hidden until its title, icon and smallest size are set: a window
    // manager reads them when the window maps.
    w.window = SDL_CreateWindow(
        windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screenWidth * scale,
        screenHeight * scale, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window) return sdlProblem("SDL cannot open a window");
    dressWindow(w.window, icons, iconCount);
    SDL_ShowWindow(w.window);
    if (!SDL_GetWindowSurface(w.window)) return sdlProblem("SDL cannot draw in its window");
    SDL_StartTextInput();
    return {};
}

void update(SdlWindow& w, const std::uint8_t* pixels, int x, int y, int width, int height) {
    if (w.picture != pixels) {
        w.picture = pixels;
        w.redrawAll = true;
    }
    const auto cut = [](int from, int size, int screenSize) {
        const int first = std::clamp(from, 0, screenSize);
        const auto end = static_cast<int>(std::clamp(static_cast<long long>(from) + size,
                                                     static_cast<long long>(first),
                                                     static_cast<long long>(screenSize)));
        return std::pair{first, end};
    };
    const auto [x0, x1] = cut(x, width, screenWidth);
    const auto [y0, y1] = cut(y, height, screenHeight);
    if (x0 == x1 || y0 == y1) return;
    w.changed.push_back({x0, y0, x1 - x0, y1 - y0});
}

// The old caret's place is drawn from the picture again, the new one over it.
void moveCaret(SdlWindow& w, std::optional<PixelRect> caret) {
    if (w.caret) w.changed.push_back(*w.caret);
    w.caret = caret;
    if (w.caret) w.changed.push_back(*w.caret);
}

void toggleFullScreen(SdlWindow& w) {
    const bool full = (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                      SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(w.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    w.redrawAll = true;
}

struct SdlFree {
    void operator()(char* text) const { SDL_free(text); }
};

// SDL's text, typed as keys; SDL gives an empty text when there is none.
void paste(SdlWindow& w, char* sdlText) {
    const std::unique_ptr<char, SdlFree> text(sdlText);
    if (!text) return;
    for (const Key key : pastedKeys(text.get())) w.pending.push_back(key);
}

KeyPress pressOf(const SDL_Keysym& pressed) {
    KeyPress press;
    press.scancode = pressed.scancode;
    press.keycode = pressed.sym;
    press.modifiers = pressed.mod;
    // Asked at every press: the layout may change while the window is open.
    std::array<int, letterKeyCount> letters{};
    for (int i = 0; i < letterKeyCount; ++i)
        letters[static_cast<std::size_t>(i)] =
            SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(SDL_SCANCODE_A + i));
    press.latinLayout = latinLayout(letters);
    return press;
}

// False when the user closed the window.
bool handleEvent(SdlWindow& w, const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return false;
                case SDL_WINDOWEVENT_SHOWN:
                    w.shown = true;
                    w.redrawAll = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                    w.redrawAll = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN: {
            const KeyDownResult result = windowKeyDown(w.keyboard, pressOf(event.key.keysym));
            // A held Alt+Enter switches once, not to and fro.
            if (result.toggleFullScreen && !event.key.repeat) toggleFullScreen(w);
            if (result.pasteClipboard) paste(w, SDL_GetClipboardText());
            if (result.key) w.pending.push_back(*result.key);
            break;
        }
        case SDL_KEYUP:
            windowKeyUp(w.keyboard);
            break;
        case SDL_TEXTINPUT:
            for (const Key key : windowTextInput(w.keyboard, event.text.text))
                w.pending.push_back(key);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // The X way: the middle button types the selection.
            if (event.button.button == SDL_BUTTON_MIDDLE) paste(w, SDL_GetPrimarySelectionText());
            break;
        default:
            break;
    }
    return true;
}

struct ReadResult {
    WindowRead status = WindowRead::none;
    Key key{};
};

// With timeout_ms 0 it never waits; with -1 it sleeps in SDL, which waits on
// the display connection, until an event comes.
ReadResult readKey(SdlWindow& w, int timeout_ms) {
    const Uint64 start = SDL_GetTicks64();
    for (;;) {
        if (!w.pending.empty()) {
            const Key key = w.pending.front();
            w.pending.pop_front();
            return {WindowRead::key, key};
        }
        SDL_Event event;
        if (!SDL_PollEvent(&event)) {
            // Exposes and resizes come in bursts: one redraw once they are in.
            if (timeout_ms != 0 || (w.put && w.redrawAll)) show(w);
            int wait_ms = -1;
            if (timeout_ms >= 0) {
                const Uint64 elapsed = SDL_GetTicks64() - start;
                if (elapsed >= static_cast<Uint64>(timeout_ms)) return {};
                wait_ms = timeout_ms - static_cast<int>(elapsed);
            }
            if (!SDL_WaitEventTimeout(&event, wait_ms)) {
                // Waiting without end fails only when SDL's event queue does:
                // no key can come any more.
                if (timeout_ms < 0) return {WindowRead::ended, {}};
                continue;
            }
        }
        if (!handleEvent(w, event)) return {WindowRead::closed, {}};
    }
}

void copyProblem(const std::string& problem, char* out, std::size_t size) {
    if (out == nullptr || size == 0) return;
    const std::size_t length = std::min(problem.size(), size - 1);
    problem.copy(out, length);
    out[length] = '\0';
}

}  // namespace
}  // namespace af

#define ANTIFLEET_EXPORT extern "C" __attribute__((visibility("default")))

struct AntifleetWindow {
    af::SdlWindow sdl;
};

ANTIFLEET_EXPORT int antifleet_window_interface() noexcept {
    return af::windowModuleInterface;
}

ANTIFLEET_EXPORT AntifleetWindow* antifleet_window_open(const AntifleetWindowIcon* icons,
                                                        int iconCount, char* problem,
                                                        std::size_t size) noexcept {
    try {
        auto window = std::make_unique<AntifleetWindow>();
        const std::string reason = af::startWindow(window->sdl, icons, iconCount);
        if (reason.empty()) return window.release();
        af::copyProblem(reason, problem, size);
    } catch (const std::exception& error) {
        af::copyProblem(std::string("the window failed: ") + error.what(), problem, size);
    }
    return nullptr;
}

ANTIFLEET_EXPORT void antifleet_window_update(AntifleetWindow* window, const std::uint8_t* pixels,
                                              int x, int y, int width, int height) noexcept {
    if (!window || !pixels) return;
    try {
        af::update(window->sdl, pixels, x, y, width, height);
    } catch (const std::exception&) {
        // Out of memory for the list of changed parts: shown whole the next
        // time.
        window->sdl.redrawAll = true;
    }
}

ANTIFLEET_EXPORT void antifleet_window_show(AntifleetWindow* window) noexcept {
    if (!window) return;
    try {
        af::show(window->sdl);
    } catch (const std::exception&) {
        // Out of memory for the rectangles: shown whole the next time.
        window->sdl.redrawAll = true;
    }
}

ANTIFLEET_EXPORT void antifleet_window_caret(AntifleetWindow* window, int row,
                                             int column) noexcept {
    if (!window) return;
    try {
        const bool shown =
            row >= 1 && row <= af::screenRows && column >= 1 && column <= af::screenColumns;
        af::moveCaret(window->sdl,
                      shown ? std::optional(af::caretRect(row, column)) : std::nullopt);
    } catch (const std::exception&) {
        window->sdl.redrawAll = true;
    }
}

ANTIFLEET_EXPORT int antifleet_window_read_key(AntifleetWindow* window, int timeout_ms,
                                               std::uint8_t* character,
                                               std::uint8_t* scan) noexcept {
    if (!window || !character || !scan) return static_cast<int>(af::WindowRead::ended);
    try {
        const af::ReadResult read = af::readKey(window->sdl, timeout_ms);
        *character = read.key.ch;
        *scan = static_cast<std::uint8_t>(read.key.scan);
        return static_cast<int>(read.status);
    } catch (const std::exception&) {
        // Out of memory for the queued keys.
        return static_cast<int>(af::WindowRead::ended);
    }
}

ANTIFLEET_EXPORT void antifleet_window_close(AntifleetWindow* window) noexcept {
    delete window;
}
