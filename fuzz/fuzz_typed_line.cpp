// The rules for a typed line, against a model written from the rules alone.
// A number is read as the grammar has it (number_grammar.h) and may be
// followed only by spaces and tabs; too big to hold is Overflow. A text
// skips leading spaces and tabs; in double quotes it runs to the next quote,
// otherwise to a comma with its trailing spaces removed; only spaces may
// follow. Lines are at most 255 characters, as a prompt holds.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/typed_line.h"
#include "fuzz_support.h"
#include "number_grammar.h"

namespace {

using namespace af;

bool only(std::string_view rest, std::string_view allowed) {
    return rest.find_first_not_of(allowed) == std::string_view::npos;
}

// The text typed, or nullopt for "Redo from start".
std::optional<std::string> modelText(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return std::string();
    line.remove_prefix(start);
    if (line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos) return std::string(line.substr(1));
        if (!only(line.substr(close + 1), " ")) return std::nullopt;
        return std::string(line.substr(1, close - 1));
    }
    if (line.find(',') != std::string_view::npos) return std::nullopt;
    return std::string(line.substr(0, line.find_last_not_of(' ') + 1));
}

void checkNumber(std::string_view line, InputKind kind) {
    const TypedLine typed = interpretTypedLine(line, kind);
    const fuzz::GrammarNumber number = fuzz::readByGrammar(line);
    if (!only(line.substr(number.end), " \t")) {
        fuzz::check(typed.verdict == LineVerdict::redo, "anything after a number is redone");
        return;
    }
    if (kind == InputKind::doubleNumber) {
        if (std::isinf(number.value)) {
            fuzz::check(typed.verdict == LineVerdict::overflow, "beyond a double is Overflow");
        } else {
            fuzz::check(
                typed.verdict == LineVerdict::ok && fuzz::sameBits(typed.number, number.value),
                "a double is the number read");
        }
        return;
    }
    // A single: the nearest single to the text, whether rounded from the text
    // or from its double, so one step either way of the double's single.
    const float single = static_cast<float>(number.value);
    const float largest = std::numeric_limits<float>::max();
    if (typed.verdict == LineVerdict::overflow) {
        fuzz::check(std::fabs(number.value) >= largest,
                    "only what a single cannot hold is Overflow");
        return;
    }
    fuzz::check(typed.verdict == LineVerdict::ok, "a number followed by blanks is taken");
    fuzz::check(!std::isinf(single) || std::fabs(typed.number) == largest,
                "what a single cannot hold is Overflow");
    const auto held = static_cast<float>(typed.number);
    fuzz::check(static_cast<double>(held) == typed.number, "a single's value is a single");
    fuzz::check(std::isinf(single) || held == single ||
                    held == std::nextafter(single, std::numeric_limits<float>::infinity()) ||
                    held == std::nextafter(single, -std::numeric_limits<float>::infinity()),
                "a single is the number read, rounded to single");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 255) return 0;
    const std::string_view line = fuzz::asText(data, size);
    checkNumber(line, InputKind::singleNumber);
    checkNumber(line, InputKind::doubleNumber);
    const TypedLine typed = interpretTypedLine(line, InputKind::text);
    const std::optional<std::string> text = modelText(line);
    fuzz::check(text ? typed.verdict == LineVerdict::ok && typed.text == *text
                     : typed.verdict == LineVerdict::redo,
                "a typed text follows the rules");
    return 0;
}
