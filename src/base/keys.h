#pragma once
// One key as the program's loops compare it: a character byte (code page
// 866), or the marker 0 with a PC scan code for keys without a character.

#include <cstdint>
#include <optional>

namespace af {

enum class Scan : std::uint8_t {
    none = 0,
    altQ = 0x10,
    altI = 0x17,
    altA = 0x1E,
    altS = 0x1F,
    altH = 0x23,
    up = 0x48,
    pgUp = 0x49,
    down = 0x50,
    pgDn = 0x51,
    f12 = 0x86,  // taken by the displays for screenshots; no loop sees it
};

// How long a read of keys may wait.
enum class KeyWait : std::uint8_t {
    none,    // not at all: a key already there, or none
    forKey,  // until a key comes (a lone ESC is decided at its deadline)
};

struct Key {
    std::uint8_t ch = 0;     // the character; 0 for an extended key
    Scan scan = Scan::none;  // only when ch is 0

    bool extended() const { return ch == 0; }
    bool is(Scan s) const { return ch == 0 && scan == s; }
    bool is(std::uint8_t c) const { return ch == c && ch != 0; }
    friend bool operator==(const Key&, const Key&) = default;

    static constexpr Key character(std::uint8_t c) { return Key{c, Scan::none}; }

    static const Key backspace, tab, enter, esc;
    static const Key up, down, pgUp, pgDn, altQ, altI, altA, altS, altH, f12;
};

inline constexpr Key Key::backspace{8, Scan::none};
inline constexpr Key Key::tab{9, Scan::none};
inline constexpr Key Key::enter{13, Scan::none};
inline constexpr Key Key::esc{27, Scan::none};
inline constexpr Key Key::up{0, Scan::up};
inline constexpr Key Key::down{0, Scan::down};
inline constexpr Key Key::pgUp{0, Scan::pgUp};
inline constexpr Key Key::pgDn{0, Scan::pgDn};
inline constexpr Key Key::altQ{0, Scan::altQ};
inline constexpr Key Key::altI{0, Scan::altI};
inline constexpr Key Key::altA{0, Scan::altA};
inline constexpr Key Key::altS{0, Scan::altS};
inline constexpr Key Key::altH{0, Scan::altH};
inline constexpr Key Key::f12{0, Scan::f12};

// The Alt chords with a letter, whichever display reads them: the key of
// Alt with the letter `c` (either case), none for a letter the program has
// no Alt key for.
constexpr std::optional<Key> altLetterKey(char c) {
    struct AltLetter {
        char letter;  // lower case
        Key key;
    };
    constexpr AltLetter altLetters[] = {
        {'q', Key::altQ}, {'i', Key::altI}, {'a', Key::altA}, {'s', Key::altS}, {'h', Key::altH},
    };
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    for (const AltLetter& alt : altLetters)
        if (alt.letter == lower) return alt.key;
    return std::nullopt;
}

}  // namespace af
