// One present of the window presenter after a change: the changed lines
// drawn by the module from the screen model at the window's scale into its
// surface and put on the X server, which the presenter waits for. Needs a display;
// bench/window_present.sh gives it an Xvfb of its own. Figures:
// bench/README.md.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/launch/program_files.h"
#include "platform/screen/graphics_display.h"
#include "platform/screen/screen_model.h"
#include "platform/window/window_loader.h"
#include "platform/window/window_module.h"

namespace af {
namespace {

// The window, shown with a whole screen first, as the program's is.
struct ShownWindow {
    std::unique_ptr<Presenter> presenter;
    std::string problem;
    ScreenModel screen;

    ShownWindow() {
        PresenterOpening opening = openWindow(programFileCandidates(windowModuleFile));
        presenter = std::move(opening.presenter);
        problem = std::move(opening.problem);
        if (!presenter) return;
        // The window puts nothing before its first events are taken: the
        // program's first poll takes them, and its next present puts all.
        presenter->present(screen);
        presenter->readKey(KeyWait::none);
        presenter->present(screen);
        screen.dirty.reset();
    }
};

// A digit typed into a cell and typed over, as in the editor's table.
void BM_WindowPresentOneCell(benchmark::State& state) {
    ShownWindow window;
    if (!window.presenter) {
        state.SkipWithError(("no window: " + window.problem).c_str());
        return;
    }
    int i = 0;
    for (auto _ : state) {
        moveCursor(window.screen, 10, 40);
        writeText(window.screen, ++i % 2 ? "1" : "2");
        window.presenter->present(window.screen);
        window.screen.dirty.reset();
    }
}
BENCHMARK(BM_WindowPresentOneCell)->Unit(benchmark::kMicrosecond);

// The whole screen new, as after the help page or the design dialogue.
void BM_WindowPresentFullScreen(benchmark::State& state) {
    ShownWindow window;
    if (!window.presenter) {
        state.SkipWithError(("no window: " + window.problem).c_str());
        return;
    }
    int i = 0;
    for (auto _ : state) {
        fillBox(window.screen, 0, 0, screenWidth - 1, screenHeight - 1, ++i % 2 ? 1 : 2);
        window.presenter->present(window.screen);
        window.screen.dirty.reset();
    }
}
BENCHMARK(BM_WindowPresentFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace af
