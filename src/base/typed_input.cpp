#include "base/typed_input.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace af {
namespace {

constexpr std::size_t lineLimit = 255;

struct Line {
    std::string text;
    bool cut = false;  // a character was typed at the limit and not taken
};

// Typing stops at the limit: what is shown is what is kept.
Line readLine(Display& display) {
    Line line;
    for (;;) {
        // The answer goes where the display's cursor stands.
        display.showTypingCursor(display.cursor());
        const std::optional<Key> key = display.pollKey();
        if (!key || key->extended()) continue;
        const std::uint8_t ch = key->ch;
        if (ch == Key::enter.ch) {
            display.showTypingCursor(std::nullopt);
            display.writeLine("");
            return line;
        }
        if (ch == Key::backspace.ch) {
            if (!line.text.empty()) {
                line.text.pop_back();
                display.rubOut();
            }
        } else if (ch >= 32 && line.text.size() >= lineLimit) {
            line.cut = true;
        } else if (ch >= 32) {
            const char typed = static_cast<char>(ch);
            line.text += typed;
            display.writeText(std::string_view(&typed, 1));
        }
    }
}

}  // namespace

TypedValue readInput(Display& display, std::string_view prompt, bool askMark, InputKind kind) {
    for (;;) {
        display.writeText(prompt);
        if (askMark) display.writeText("? ");
        const Line line = readLine(display);
        // A number cut at the limit would be another number: it is typed again.
        const TypedLine typed = line.cut && kind != InputKind::text
                                    ? TypedLine{LineVerdict::redo, 0, {}}
                                    : interpretTypedLine(line.text, kind);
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
