// One key through the editor's main loop with nothing shown: the pass it
// starts and the cells it redraws in the screen model, the floor under what
// a display adds (key_frame_bench.cpp). Figures: bench/README.md.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "fleet/editor.h"
#include "platform/screen/graphics_display.h"
#include "screen/main_screen.h"

namespace af {
namespace {

// Plays the setup keys, then one key of the cycle per benchmark iteration,
// then Esc.
class BenchKeys final : public Presenter {
public:
    BenchKeys(benchmark::State& state, std::deque<Key> setup, const std::vector<Key>& cycle)
        : state_(state), setup_(std::move(setup)), cycle_(cycle) {}
    void present(const ScreenModel&) override {}
    KeyRead readKey(KeyWait) override {
        if (!setup_.empty()) {
            const Key key = setup_.front();
            setup_.pop_front();
            return KeyRead{KeyReadStatus::key, key};
        }
        if (!state_.KeepRunning()) return KeyRead{KeyReadStatus::key, Key::esc};
        return KeyRead{KeyReadStatus::key, cycle_[next_++ % cycle_.size()]};
    }
    void notify(std::string_view) override {}

private:
    benchmark::State& state_;
    std::deque<Key> setup_;
    const std::vector<Key>& cycle_;
    std::size_t next_ = 0;
};

// Runs the editor on the main screen: the setup keys untimed, then the
// timed keys.
void runKeys(benchmark::State& state, std::deque<Key> setup, const std::vector<Key>& cycle) {
    GraphicsDisplay display{std::make_unique<BenchKeys>(state, std::move(setup), cycle)};
    display.enterGraphicsMode();
    drawMainScreen(display);
    Program program;
    runEditor(program, display);
    state.SetItemsProcessed(state.iterations());
}

Key ch(char c) {
    return Key::character(static_cast<std::uint8_t>(c));
}

// Digits typed into own D and taken back: one cell written per key.
void BM_TypeAndBackspace(benchmark::State& state) {
    runKeys(state, {},
            {ch('1'), ch('2'), ch('3'), ch('4'), Key::backspace, Key::backspace, Key::backspace,
             Key::backspace});
}
BENCHMARK(BM_TypeAndBackspace);

// Up and Down between ships 1 and 2 in column D: the marker erased and drawn.
void BM_UpAndDown(benchmark::State& state) {
    runKeys(state, {Key::tab, Key::tab, Key::tab, Key::tab, Key::tab, ch('1'), Key::down},
            {Key::up, Key::down});
}
BENCHMARK(BM_UpAndDown);

// Tab round the fields: the red heading moves, the old one is redrawn.
void BM_Tab(benchmark::State& state) {
    runKeys(state, {}, {Key::tab});
}
BENCHMARK(BM_Tab);

}  // namespace
}  // namespace af
