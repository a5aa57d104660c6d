// Key to frame as a person sees it: the key's bytes written to the display's
// input, then the whole path — the read and the decoding, the editor's
// passes, the presents (for the terminal view: the art worked out and the
// frame written to a pseudo-terminal of 100x35 whose other side a thread
// reads, as a terminal emulator would) — until the display next waits for a
// key. The clock runs from the moment the bytes can be read to that wait;
// each benchmark times one kind of key, the keys around it (getting to the
// table, putting the marker back) untimed. Figures: bench/README.md.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "../tests/support/pseudo_terminal.h"
#include "fleet/editor.h"
#include "platform/screen/graphics_display.h"
#include "platform/terminal/headless_display.h"
#include "platform/terminal/terminal_view.h"
#include "screen/main_screen.h"

namespace af {
namespace {

using Clock = std::chrono::steady_clock;

// A key's bytes as a terminal sends them, and whether it is the one timed.
struct Press {
    std::string bytes;
    bool timed = true;
};

struct Plan {
    std::vector<Press> setup;  // once, untimed
    std::vector<Press> cycle;  // over and over
};

const std::string up = "\x1b[A";
const std::string down = "\x1b[B";

std::vector<Press> untimed(std::vector<std::string> keys) {
    std::vector<Press> presses;
    for (std::string& key : keys) presses.push_back({std::move(key), false});
    return presses;
}

// From own D, five Tabs reach the table's column D; a value there lets Down
// go to ship 2.
std::vector<Press> toTable() {
    return untimed({"\t", "\t", "\t", "\t", "\t", "1", down});
}

Plan planFor(std::string_view name) {
    if (name == "digit") return {{}, {{"5"}, {"\x7f", false}}};
    if (name == "Backspace") return {{}, {{"5", false}, {"\x7f"}}};
    if (name == "Tab") return {{}, {{"\t"}}};
    if (name == "Enter") return {{}, {{"5", false}, {"\r"}}};
    if (name == "Alt+I") return {{}, {{"\x1bi"}}};
    if (name == "Up/Down") return {toTable(), {{up}, {down}}};
    // Tab in the table with the marker on ship 2 erases it; round the other
    // fields and Down put it back.
    Plan tableTab{toTable(), {{"\t"}}};
    for (const Press& p : untimed(std::vector<std::string>(14, "\t"))) tableTab.cycle.push_back(p);
    tableTab.cycle.push_back({down, false});
    return tableTab;
}

// Writes the plan's keys into the display's input one at a time, as a person
// types: each once the display waits again, the clock running from when the
// bytes can be read until that next wait.
class Typist final : public Presenter {
public:
    Typist(benchmark::State& state, Presenter& real, int keysIn, int keysOut, Plan plan,
           std::chrono::milliseconds pause)
        : state_(state),
          real_(real),
          keysIn_(keysIn),
          keysOut_(keysOut),
          plan_(std::move(plan)),
          pause_(pause) {}

    void present(const ScreenModel& screen) override { real_.present(screen); }
    void notify(std::string_view message) override { real_.notify(message); }

    KeyRead readKey(KeyWait wait) override {
        if (wait != KeyWait::forKey) return real_.readKey(wait);
        if (timing_) {
            state_.SetIterationTime(std::chrono::duration<double>(Clock::now() - start_).count());
            timing_ = false;
        }
        const Press* press = next();
        if (!press) {
            send("\x1b\x1b");  // Esc, Esc: the editor ends
            return real_.readKey(wait);
        }
        if (press->timed) std::this_thread::sleep_for(pause_);
        send(press->bytes);
        if (press->timed) {
            timing_ = true;
            start_ = Clock::now();
        }
        return real_.readKey(wait);
    }

private:
    const Press* next() {
        if (setupDone_ < plan_.setup.size()) return &plan_.setup[setupDone_++];
        const Press& press = plan_.cycle[step_++ % plan_.cycle.size()];
        if (press.timed && !state_.KeepRunning()) return nullptr;
        return &press;
    }

    // Writes the bytes and waits until they can be read.
    void send(const std::string& bytes) {
        if (::write(keysIn_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state_.SkipWithError("cannot write the key");
        pollfd ready{keysOut_, POLLIN, 0};
        ::poll(&ready, 1, 1000);
    }

    benchmark::State& state_;
    Presenter& real_;
    int keysIn_;
    int keysOut_;
    Plan plan_;
    std::chrono::milliseconds pause_;  // before each timed key, untimed
    std::size_t setupDone_ = 0;
    std::size_t step_ = 0;
    bool timing_ = false;
    Clock::time_point start_;
};

// Back to back, the keys find the program's memory and the kernel's paths
// warm; at typing pace (20 ms before each key) they find them as a person's
// keys do.
constexpr std::chrono::milliseconds typingPause{20};

void runEditorWith(benchmark::State& state, Presenter& real, int keysIn, int keysOut,
                   std::string_view name, std::chrono::milliseconds pause) {
    GraphicsDisplay display{
        std::make_unique<Typist>(state, real, keysIn, keysOut, planFor(name), pause)};
    display.enterGraphicsMode();
    drawMainScreen(display);
    Program program;
    runEditor(program, display);
    state.SetItemsProcessed(state.iterations());
}

// The terminal view on a pseudo-terminal of 100x35 whose master side a
// thread reads, as a terminal emulator would; keys typed at the master.
void terminalViewKeys(benchmark::State& state, std::string_view name,
                      std::chrono::milliseconds pause) {
    test::PseudoTerminal pty(35, 100, test::PtyOutput::dropped);
    if (!pty.opened()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    PresenterOpening view =
        openTerminalView(pty.slave, pty.slave, ColourDepth::ansi16, TerminalEncoding{});
    if (!view.presenter)
        state.SkipWithError(view.problem.c_str());
    else
        runEditorWith(state, *view.presenter, pty.master, pty.slave, name, pause);
}

// The headless display: keys from a pipe, nothing shown.
void headlessKeys(benchmark::State& state, std::string_view name, std::chrono::milliseconds pause) {
    int keys[2];
    if (::pipe(keys) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    {
        const std::unique_ptr<Presenter> headless = makeHeadlessPresenter(keys[0]);
        runEditorWith(state, *headless, keys[1], keys[0], name, pause);
    }
    ::close(keys[0]);
    ::close(keys[1]);
}

void BM_TerminalViewKey(benchmark::State& state, std::string_view name) {
    terminalViewKeys(state, name, std::chrono::milliseconds{0});
}
void BM_TerminalViewKeyAtTypingPace(benchmark::State& state, std::string_view name) {
    terminalViewKeys(state, name, typingPause);
}
void BM_HeadlessKey(benchmark::State& state, std::string_view name) {
    headlessKeys(state, name, std::chrono::milliseconds{0});
}
void BM_HeadlessKeyAtTypingPace(benchmark::State& state, std::string_view name) {
    headlessKeys(state, name, typingPause);
}

// What the platform charges for a frame's one write alone: 60 bytes (a
// typical key's frame) to a pseudo-terminal in raw mode whose other side a
// thread reads, back to back and after the typing pause. The key figures
// above include one such write.
void BM_PseudoTerminalWrite(benchmark::State& state, std::chrono::milliseconds pause) {
    test::PseudoTerminal pty(35, 100, test::PtyOutput::dropped);
    if (!pty.opened()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    termios raw{};
    ::tcgetattr(pty.slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(pty.slave, TCSANOW, &raw);
    const std::string frame(60, 'x');
    for (auto _ : state) {
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
        const Clock::time_point start = Clock::now();
        if (::write(pty.slave, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size()))
            state.SkipWithError("cannot write");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK_CAPTURE(BM_PseudoTerminalWrite, back_to_back, std::chrono::milliseconds{0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PseudoTerminalWrite, at_typing_pace, typingPause)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

// Named as the keys are, without the characters a benchmark name cannot
// take; at typing pace a hundred keys, two seconds.
#define KEY_FRAME(name, key)                                                       \
    BENCHMARK_CAPTURE(BM_TerminalViewKey, name, std::string_view(key))             \
        ->UseManualTime()                                                          \
        ->Unit(benchmark::kMicrosecond);                                           \
    BENCHMARK_CAPTURE(BM_HeadlessKey, name, std::string_view(key))                 \
        ->UseManualTime()                                                          \
        ->Unit(benchmark::kMicrosecond);                                           \
    BENCHMARK_CAPTURE(BM_TerminalViewKeyAtTypingPace, name, std::string_view(key)) \
        ->UseManualTime()                                                          \
        ->Iterations(100)                                                          \
        ->Unit(benchmark::kMicrosecond);                                           \
    BENCHMARK_CAPTURE(BM_HeadlessKeyAtTypingPace, name, std::string_view(key))     \
        ->UseManualTime()                                                          \
        ->Iterations(100)                                                          \
        ->Unit(benchmark::kMicrosecond)
KEY_FRAME(digit, "digit");
KEY_FRAME(Backspace, "Backspace");
KEY_FRAME(Tab, "Tab");
KEY_FRAME(Enter, "Enter");
KEY_FRAME(AltI, "Alt+I");
KEY_FRAME(UpDown, "Up/Down");
KEY_FRAME(TableTab, "table Tab");

}  // namespace
}  // namespace af
