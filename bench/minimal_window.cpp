// The peer of the program's window at start: a minimal SDL2 program that
// opens a window of 640x480 at SCALE (1 by default), draws one 640x480
// picture of 16 colours into its window surface at that scale and puts it
// once. Then each key puts one character cell (8x16 at the scale) in a new
// colour, as a typed digit does in the editor, and a close or Esc ends it.
// Framebuffer acceleration is off, as in the program's window, so that SDL
// puts the surface through shared memory and loads no OpenGL.
//   minimal_window [SCALE]
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The picture's pixels at (x, y), in 640x480: bands of the 16 colours.
int colourAt(int x, int y) {
    return (x / 40 + y / 30) % 16;
}

void drawPicture(SDL_Surface* surface, const Uint32* colours, int scale) {
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* line = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(surface->pixels) +
                                               static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) line[x] = colours[colourAt(x / scale, y / scale)];
    }
    SDL_UnlockSurface(surface);
}

}  // namespace

int main(int argc, char** argv) {
    const int scale = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Log("minimal_window: %s", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("minimal_window", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 640 * scale, 480 * scale, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || surface->format->BytesPerPixel != 4) {
        SDL_Log("minimal_window: no 32-bit window surface: %s", SDL_GetError());
        return 1;
    }
    Uint32 colours[16];
    for (int i = 0; i < 16; ++i)
        colours[i] =
            SDL_MapRGB(surface->format, (i & 4) ? 170 : 0, (i & 2) ? 170 : 0, (i & 1) ? 170 : 0) |
            ((i & 8) ? SDL_MapRGB(surface->format, 85, 85, 85) : 0);
    drawPicture(surface, colours, scale);
    SDL_UpdateWindowSurface(window);

    int keys = 0;
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) break;
        if (event.type != SDL_KEYDOWN) continue;
        if (event.key.keysym.sym == SDLK_ESCAPE) break;
        SDL_Rect cell{8 * scale, 16 * scale, 8 * scale, 16 * scale};
        SDL_FillRect(surface, &cell, colours[++keys % 16]);
        SDL_UpdateWindowSurfaceRects(window, &cell, 1);
    }
    // Ended without SDL_Quit: SDL 2.26 may send its wake-up event to the
    // destroyed window on a second X connection as it quits, and the
    // BadWindow that answers it ends a program without an X error handler
    // with status 1.
    std::_Exit(0);
}
