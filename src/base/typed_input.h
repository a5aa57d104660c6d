#pragma once
// The one way the program reads a typed line from the keyboard: a number or
// a text, asked again until the line reads as the wanted kind.

#include <string>
#include <string_view>

#include "base/display.h"
#include "base/typed_line.h"

namespace af {

struct TypedValue {
    double number = 0;  // number kinds; a single is already rounded to float
    std::string text;   // text kind, code page 866
};

// Writes the prompt at the cursor and "? " if askMark, then reads a line with
// echo (Backspace erases, Enter ends; typing stops at 255 characters). A line
// that does not fit the kind gets "Redo from start" (after "Overflow" for a
// number too large) and the prompt again at column 1; so does a number typed
// on past the 255 characters. InputEnded from the display passes through.
TypedValue readInput(Display& display, std::string_view prompt, bool askMark, InputKind kind);

}  // namespace af
