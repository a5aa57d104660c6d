#pragma once
// What one typed line means as a number or a text: the value, or the answer
// that makes the player type it again. Pure, so the rules can be tabled apart
// from the keyboard loop in typed_input.h.

#include <string>
#include <string_view>

namespace af {

enum class InputKind { singleNumber, doubleNumber, text };

// overflow: the player sees "Overflow" and then "Redo from start".
enum class LineVerdict { ok, redo, overflow };

struct TypedLine {
    LineVerdict verdict = LineVerdict::ok;
    double number = 0;  // number kinds; a single is already rounded to float
    std::string text;   // text kind
};

// Numbers read as parseNumber and may be followed only by spaces and tabs; a
// blank line is 0. Texts: leading blanks skipped, a double-quoted text taken
// literally up to the next quote, otherwise up to a comma with trailing
// spaces removed; only spaces may follow.
TypedLine interpretTypedLine(std::string_view line, InputKind kind);

}  // namespace af
