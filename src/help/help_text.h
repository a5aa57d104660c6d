#pragma once
// The fixed Russian help text shown in the menu panel, one entry a panel
// row. Line n of the text is element n - 1.

#include <array>
#include <string>
#include <string_view>

namespace af {

inline constexpr int helpLineCount = 248;
inline constexpr int helpLineWidth = 15;  // columns of the menu panel

// The lines as code page 866 bytes, converted once.
const std::array<std::string, helpLineCount>& helpText();

// The same lines as written in the source (UTF-8), for checking that every
// character exists in code page 866.
const std::array<std::string_view, helpLineCount>& helpTextUtf8();

}  // namespace af
