// One key through the editor's main loop: the pass it starts, the cells it
// redraws in the screen model and the present that follows, with nothing
// shown or shown in the terminal view on a pseudo-terminal. Figures:
// bench/README.md.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "fleet/editor.h"
#include "platform/graphics_display.h"
#include "platform/terminal_view.h"
#include "screen/main_screen.h"

namespace af {
namespace {

// The terminal view on a pseudo-terminal of 100x35 whose other side is read
// all the time, as a terminal emulator would.
struct PtyView {
    int master = -1;
    int slave = -1;
    std::atomic<bool> stop{false};
    std::thread reader;
    std::unique_ptr<Presenter> view;

    PtyView() {
        winsize size{35, 100, 0, 0};
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return;
        reader = std::thread([this] {
            char buffer[65536];
            while (!stop) {
                pollfd ready{master, POLLIN, 0};
                if (::poll(&ready, 1, 10) > 0 && ::read(master, buffer, sizeof buffer) <= 0) break;
            }
        });
        view = std::move(openTerminalView(slave, slave, ColourDepth::ansi16).presenter);
    }
    ~PtyView() {
        view.reset();
        stop = true;
        if (reader.joinable()) reader.join();
        if (slave >= 0) ::close(slave);
        if (master >= 0) ::close(master);
    }
    PtyView(const PtyView&) = delete;
    PtyView& operator=(const PtyView&) = delete;
};

// Plays the setup keys, then one key of the cycle per benchmark iteration,
// then Esc; shows the screen through `shown` when there is one.
class BenchKeys final : public Presenter {
public:
    BenchKeys(benchmark::State& state, std::deque<Key> setup, const std::vector<Key>& cycle,
              Presenter* shown)
        : state_(state), setup_(std::move(setup)), cycle_(cycle), shown_(shown) {}
    void present(const ScreenModel& screen) override {
        if (shown_) shown_->present(screen);
    }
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
    Presenter* shown_;
    std::size_t next_ = 0;
};

// Runs the editor on the main screen: the setup keys untimed, then the
// timed keys.
void runKeys(benchmark::State& state, std::deque<Key> setup, const std::vector<Key>& cycle,
             Presenter* shown = nullptr) {
    GraphicsDisplay display{std::make_unique<BenchKeys>(state, std::move(setup), cycle, shown)};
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

// The same keys with the terminal view presenting each pass's changes: the
// cells' art worked out and the frame written to the pseudo-terminal.
void BM_TerminalViewTab(benchmark::State& state) {
    PtyView pty;
    if (!pty.view) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    runKeys(state, {}, {Key::tab}, pty.view.get());
}
BENCHMARK(BM_TerminalViewTab);

void BM_TerminalViewUpAndDown(benchmark::State& state) {
    PtyView pty;
    if (!pty.view) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    runKeys(state, {Key::tab, Key::tab, Key::tab, Key::tab, Key::tab, ch('1'), Key::down},
            {Key::up, Key::down}, pty.view.get());
}
BENCHMARK(BM_TerminalViewUpAndDown);

}  // namespace
}  // namespace af
