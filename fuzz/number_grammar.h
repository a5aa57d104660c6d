#pragma once
// The number at the start of a text read from the grammar alone, as an
// independent reading for the fuzz targets: the digits are gathered and the C
// library's strtod, which rounds correctly at any length, gives the value.
//
// Leading spaces, tabs and line feeds are skipped; then a sign, digits, a
// point, digits and an exponent (E or D, either case, only after a digit),
// or & with H (hexadecimal), O or a digit (octal). Spaces, tabs, CR and LF
// between the characters of a number count as absent; the first character
// that cannot continue the number ends it. No number gives 0, never -0.

#include <cstdlib>
#include <string>
#include <string_view>

namespace af::fuzz {

struct GrammarNumber {
    double value = 0;
    std::size_t end = 0;  // just after the last character of the number
};

inline GrammarNumber readByGrammar(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
    GrammarNumber number{0, at};
    // The next character of the number, blanks passed over; '\0' at the end.
    std::size_t next = at;
    const auto peek = [&]() -> char {
        next = number.end;
        while (next < text.size() && (text[next] == ' ' || text[next] == '\t' ||
                                      text[next] == '\r' || text[next] == '\n'))
            ++next;
        return next < text.size() ? text[next] : '\0';
    };
    const auto take = [&] { number.end = next + 1; };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };

    if (at == text.size()) return number;
    const char first = text[at];
    next = at;
    if (first == '&') {
        take();
        std::string hex;
        char c = peek();
        if (c == 'H' || c == 'h') {
            take();
            for (c = peek(); isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                 c = peek()) {
                hex += c;
                take();
            }
        } else if (c == 'O' || c == 'o' || isDigit(c)) {
            if (!isDigit(c)) {
                take();
                c = peek();
            }
            std::string bits;
            for (; c >= '0' && c <= '7'; c = peek()) {
                const int v = c - '0';
                bits += v & 4 ? '1' : '0';
                bits += v & 2 ? '1' : '0';
                bits += v & 1 ? '1' : '0';
                take();
            }
            bits.insert(0, (4 - bits.size() % 4) % 4, '0');
            for (std::size_t i = 0; i < bits.size(); i += 4)
                hex += "0123456789abcdef"[std::stoi(bits.substr(i, 4), nullptr, 2)];
        }
        if (!hex.empty()) number.value = std::strtod(("0x" + hex).c_str(), nullptr);
        return number;
    }
    if (!(isDigit(first) || first == '.' || first == '+' || first == '-')) return number;

    std::string digits = "0";  // "0", so that ".5" and "5." read alike
    bool negative = false;
    if (first == '+' || first == '-') {
        negative = first == '-';
        take();
    }
    bool point = false;
    bool anyDigit = false;
    for (char c = peek();; c = peek()) {
        if (isDigit(c)) {
            anyDigit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        digits += c;
        take();
    }
    if (!anyDigit) return number;
    std::string exponent = "0";
    bool negativeExponent = false;
    char c = peek();
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        take();
        c = peek();
        if (c == '+' || c == '-') {
            negativeExponent = c == '-';
            take();
        }
        for (c = peek(); isDigit(c); c = peek()) {
            exponent += c;
            take();
        }
    }
    const std::string written = digits + (negativeExponent ? "e-" : "e") + exponent;
    number.value = std::strtod(written.c_str(), nullptr);
    if (negative && number.value != 0) number.value = -number.value;
    return number;
}

}  // namespace af::fuzz
