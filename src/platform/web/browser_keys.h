#pragma once
// A browser's keyboard events as the program's keys, as the window reads its
// own: keys without a character by their place on the keyboard, Alt chords
// by the letter printed on the key, everything else by the character the
// layout gives. Ctrl's chords are left to the browser. Apart from the page
// so that it is tested without a browser.

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/keys.h"

namespace af {

// KeyboardEvent's modifier flags, as the page packs them.
inline constexpr int browserShift = 1;
inline constexpr int browserCtrl = 2;
inline constexpr int browserAlt = 4;
inline constexpr int browserMeta = 8;

// One keydown event, repeats included.
struct BrowserKeyEvent {
    // KeyboardEvent.code: the key's place ("KeyI", "Enter", "F12"); empty
    // where a soft keyboard gives none.
    std::string_view code;
    // KeyboardEvent.key: what the layout puts there ("i", "ш", "Enter",
    // "Dead", "Unidentified").
    std::string_view key;
    int modifiers = 0;
};

// The keys one keydown gives: none for a key the program does not know (the
// browser keeps it), one for most, and the character of a printable key.
std::vector<Key> browserKeyDown(const BrowserKeyEvent& event);

// Typed text (a soft keyboard's input, a paste) as the keys that type it:
// its characters that code page 866 has, each line end (CR LF, LF or CR) as
// Enter, a Tab as Tab, any other control character dropped.
std::vector<Key> browserText(std::string_view utf8);

// A key as one number for the page's queue (character, scan code << 8), and
// back.
constexpr int packKey(Key key) {
    return key.ch | (static_cast<int>(key.scan) << 8);
}
constexpr Key unpackKey(int packed) {
    return Key{static_cast<std::uint8_t>(packed & 0xFF), static_cast<Scan>((packed >> 8) & 0xFF)};
}

}  // namespace af
