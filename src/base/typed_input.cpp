#include "base/typed_input.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace af {
namespace {

constexpr std::size_t lineLimit = 255;

std::string readLine(Display& display) {
    std::string line;
    for (;;) {
        const std::optional<Key> key = display.pollKey();
        if (!key || key->extended()) continue;
        const std::uint8_t ch = key->ch;
        if (ch == Key::enter.ch) {
            display.writeLine("");
            return line;
        }
        if (ch == Key::backspace.ch) {
            if (!line.empty()) {
                line.pop_back();
                display.rubOut();
            }
        } else if (ch >= 32 && line.size() < lineLimit) {
            const char typed = static_cast<char>(ch);
            line += typed;
            display.writeText(std::string_view(&typed, 1));
        }
    }
}

}  // namespace

TypedValue readInput(Display& display, std::string_view prompt, bool askMark, InputKind kind) {
    for (;;) {
        display.writeText(prompt);
        if (askMark) display.writeText("? ");
        const TypedLine typed = interpretTypedLine(readLine(display), kind);
        switch (typed.verdict) {
            case LineVerdict::ok:
                return TypedValue{typed.number, typed.text};
            case LineVerdict::overflow:
                display.writeLine("Overflow");
                [[fallthrough]];
            case LineVerdict::redo:
                display.writeLine("Redo from start");
                break;
        }
    }
}

}  // namespace af
