// The SDL2 window: the one part of the program that links SDL2, built as
// the module antifleet_window.so and opened by window_loader only when a
// window is wanted. Its exports (window_module.h) are plain C and let no C++
// exception out.

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_model.h"
#include "platform/vga_palette.h"
#include "platform/window_keys.h"
#include "platform/window_layout.h"
#include "platform/window_module.h"

namespace af {
namespace {

// The key table is written against these mirrors of SDL's numbers.
static_assert(static_cast<int>(SdlScancode::a) == SDL_SCANCODE_A);
static_assert(static_cast<int>(SdlScancode::h) == SDL_SCANCODE_H);
static_assert(static_cast<int>(SdlScancode::i) == SDL_SCANCODE_I);
static_assert(static_cast<int>(SdlScancode::q) == SDL_SCANCODE_Q);
static_assert(static_cast<int>(SdlScancode::s) == SDL_SCANCODE_S);
static_assert(static_cast<int>(SdlScancode::enter) == SDL_SCANCODE_RETURN);
static_assert(static_cast<int>(SdlScancode::escape) == SDL_SCANCODE_ESCAPE);
static_assert(static_cast<int>(SdlScancode::backspace) == SDL_SCANCODE_BACKSPACE);
static_assert(static_cast<int>(SdlScancode::tab) == SDL_SCANCODE_TAB);
static_assert(static_cast<int>(SdlScancode::f12) == SDL_SCANCODE_F12);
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

struct SdlWindow {
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // The screen as the texture holds it, to fill a texture lost with its
    // device.
    std::vector<std::uint32_t> argb =
        std::vector<std::uint32_t>(screenWidth * screenHeight, 0xFF000000u);
    WindowKeyboard keyboard;
    std::deque<Key> pending;  // the keys of one text input, given one by one
    bool needsRender = true;

    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::uint32_t argbOf(std::uint8_t colour) {
    static constexpr std::array<Rgb, paletteSize> palette = vgaPalette();
    const Rgb rgb = palette[colour & 0x0F];
    return 0xFF000000u | std::uint32_t{rgb.r} << 16 | std::uint32_t{rgb.g} << 8 | rgb.b;
}

void uploadRows(SdlWindow& w, int firstLine, int lineCount) {
    if (!w.texture || lineCount <= 0) return;
    const SDL_Rect rect{0, firstLine, screenWidth, lineCount};
    SDL_UpdateTexture(w.texture, &rect, &w.argb[static_cast<std::size_t>(firstLine) * screenWidth],
                      screenWidth * static_cast<int>(sizeof(std::uint32_t)));
}

bool createTexture(SdlWindow& w) {
    if (w.texture) SDL_DestroyTexture(w.texture);
    w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  screenWidth, screenHeight);
    if (!w.texture) return false;
    SDL_SetTextureScaleMode(w.texture, SDL_ScaleModeNearest);
    uploadRows(w, 0, screenHeight);
    return true;
}

void render(SdlWindow& w) {
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    int width = 0;
    int height = 0;
    if (w.texture && SDL_GetRendererOutputSize(w.renderer, &width, &height) == 0) {
        const PixelRect picture = letterbox(width, height);
        const SDL_Rect target{picture.x, picture.y, picture.width, picture.height};
        SDL_RenderCopy(w.renderer, w.texture, nullptr, &target);
    }
    SDL_RenderPresent(w.renderer);
    w.needsRender = false;
}

std::string sdlProblem(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// Empty when the window is open.
std::string startWindow(SdlWindow& w) {
    // Signals keep the program's own handling; an idle editor must not keep
    // the screen saver away; a desktop compositor stays on for a small window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return sdlProblem("SDL cannot start its video");
    w.videoStarted = true;
    // Without a display SDL falls back to drivers that open invisible windows.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if (name.empty() || name == "offscreen" || name == "dummy") {
        return "SDL found no display to open a window on (its video driver is \"" +
               std::string(name) + "\")";
    }

    SDL_Rect usable{};
    const int scale =
        SDL_GetDisplayUsableBounds(0, &usable) == 0 ? windowScale(usable.w, usable.h) : 1;
    w.window = SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                screenWidth * scale, screenHeight * scale,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window) return sdlProblem("SDL cannot open a window");
    w.renderer = SDL_CreateRenderer(w.window, -1, 0);
    if (!w.renderer) return sdlProblem("SDL cannot draw in its window");
    if (!createTexture(w)) return sdlProblem("SDL cannot hold the screen");
    SDL_StartTextInput();
    render(w);
    return {};
}

void update(SdlWindow& w, const std::uint8_t* pixels, int firstLine, int lineCount) {
    const int first = std::clamp(firstLine, 0, screenHeight);
    const auto end = static_cast<int>(std::clamp(static_cast<long long>(firstLine) + lineCount,
                                                 static_cast<long long>(first),
                                                 static_cast<long long>(screenHeight)));
    const std::size_t from = static_cast<std::size_t>(first) * screenWidth;
    const std::size_t to = static_cast<std::size_t>(end) * screenWidth;
    for (std::size_t i = from; i < to; ++i) w.argb[i] = argbOf(pixels[i]);
    uploadRows(w, first, end - first);
}

void toggleFullScreen(SdlWindow& w) {
    const bool full = (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                      SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(w.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    w.needsRender = true;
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
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                    w.needsRender = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            createTexture(w);
            w.needsRender = true;
            break;
        case SDL_KEYDOWN: {
            const SDL_Keysym& pressed = event.key.keysym;
            const KeyDownResult result = windowKeyDown(w.keyboard, pressed.scancode, pressed.mod);
            // A held Alt+Enter switches once, not to and fro.
            if (result.toggleFullScreen && !event.key.repeat) toggleFullScreen(w);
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
        default:
            break;
    }
    return true;
}

struct ReadResult {
    WindowRead status = WindowRead::none;
    Key key{};
};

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
            if (w.needsRender) render(w);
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

ANTIFLEET_EXPORT AntifleetWindow* antifleet_window_open(char* problem, std::size_t size) noexcept {
    try {
        auto window = std::make_unique<AntifleetWindow>();
        const std::string reason = af::startWindow(window->sdl);
        if (reason.empty()) return window.release();
        af::copyProblem(reason, problem, size);
    } catch (const std::exception& error) {
        af::copyProblem(std::string("the window failed: ") + error.what(), problem, size);
    }
    return nullptr;
}

ANTIFLEET_EXPORT void antifleet_window_update(AntifleetWindow* window, const std::uint8_t* pixels,
                                              int firstLine, int lineCount) noexcept {
    if (window && pixels) af::update(window->sdl, pixels, firstLine, lineCount);
}

ANTIFLEET_EXPORT void antifleet_window_show(AntifleetWindow* window) noexcept {
    if (window) af::render(window->sdl);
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
