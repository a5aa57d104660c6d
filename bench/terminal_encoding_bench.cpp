// The characters of a whole picture (the main screen's cell art) written in
// the terminal's encoding, as the terminal view writes them after a resize:
// UTF-8, or a code page looked up, with stand-ins where it lacks one.
// Figures: bench/README.md.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "platform/screen/graphics_display.h"
#include "platform/terminal/cell_rules.h"
#include "platform/terminal/headless_display.h"
#include "platform/terminal/terminal_encoding.h"
#include "screen/main_screen.h"

namespace af {
namespace {

std::array<char32_t, cellCount> mainScreenCharacters() {
    const auto display = makeHeadlessDisplay(-1);
    display->enterGraphicsMode();
    drawMainScreen(*display);
    std::array<char32_t, cellCount> characters{};
    for (int row = 1; row <= screenRows; ++row)
        for (int column = 1; column <= screenColumns; ++column)
            characters[cellIndex(row, column)] = cellArt(display->screen(), row, column).character;
    return characters;
}

void BM_WholePictureInEncoding(benchmark::State& state, TerminalEncoding encoding) {
    const std::array<char32_t, cellCount> characters = mainScreenCharacters();
    std::string out;
    for (auto _ : state) {
        out.clear();
        for (const char32_t c : characters) appendInEncoding(out, encoding, c);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK_CAPTURE(BM_WholePictureInEncoding, utf8, TerminalEncoding{})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WholePictureInEncoding, koi8r, TerminalEncoding{CodePage::koi8r})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WholePictureInEncoding, cp866, TerminalEncoding{CodePage::cp866})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WholePictureInEncoding, iso8859_5, TerminalEncoding{CodePage::iso8859_5})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WholePictureInEncoding, cp1251, TerminalEncoding{CodePage::cp1251})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace af
