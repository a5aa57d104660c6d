/*
 * Judges one finished line without touching the screen. The number path scans a number off the
 * front, the text path splits off one field, and both then look at what is left: a character that
 * may not follow makes the verdict redo, which the caller's prompt loop acts on.
 */
#include "base/typed_line.h"

#include <cmath>

#include "base/number_forms.h"

namespace af {
namespace {

bool onlyCharacters(std::string_view rest, std::string_view allowed) {
    return rest.find_first_not_of(allowed) == std::string_view::npos;
}

TypedLine numberLine(std::string_view line, InputKind kind) {
    const NumberScan scan = scanNumber(line);
    // Tested before the size, so "1E999 x" is redo, not overflow.
    if (!onlyCharacters(line.substr(scan.end), " \t")) return TypedLine{LineVerdict::redo, 0, {}};
    if (kind == InputKind::singleNumber) {
        // Judged on the value as it will be stored.
        const float single = toSingle(scan.value);
        // 1E39 fits a double but not a float, so it overflows here and is ok as a doubleNumber.
        if (std::isinf(single)) return TypedLine{LineVerdict::overflow, 0, {}};
        return TypedLine{LineVerdict::ok, static_cast<double>(single), {}};
    }
    if (std::isinf(scan.value)) return TypedLine{LineVerdict::overflow, 0, {}};
    return TypedLine{LineVerdict::ok, scan.value, {}};
}

TypedLine textLine(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    // A blank line is an accepted empty text.
    if (start == std::string_view::npos) return TypedLine{};
    line.remove_prefix(start);

    std::string_view text;
    std::string_view rest;
    if (line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        // Without a closing quote the text runs to the line's end.
        text = line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        rest = close == std::string_view::npos ? std::string_view() : line.substr(close + 1);
    } else {
        const std::size_t comma = line.find(',');
        text = line.substr(0, comma);
        // The comma stays in the rest, so even "a," is redo.
        rest = comma == std::string_view::npos ? std::string_view() : line.substr(comma);
        const std::size_t last = text.find_last_not_of(' ');
        text = text.substr(0, last == std::string_view::npos ? 0 : last + 1);
    }
    if (!onlyCharacters(rest, " ")) return TypedLine{LineVerdict::redo, 0, {}};
    return TypedLine{LineVerdict::ok, 0, std::string(text)};
}

}  // namespace

TypedLine interpretTypedLine(std::string_view line, InputKind kind) {
    return kind == InputKind::text ? textLine(line) : numberLine(line, kind);
}

}  // namespace af
