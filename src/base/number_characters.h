#pragma once
// The characters of a number's text, wherever one is read (the fleet file,
// the prompts, the editor): ASCII digits whatever the locale, and the
// blanks a number may hold.

namespace af {

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool isOctalDigit(char c) {
    return c >= '0' && c <= '7';
}
constexpr bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Spaces, tabs, CR and LF: inside a number they count as absent.
constexpr bool isNumberBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace af
