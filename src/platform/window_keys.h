#pragma once
// The window's keyboard: physical key presses through a table, characters
// only from typed text. Kept apart from SDL so that the table and the rule
// "one press, one key" can be tested without a window; SDL's numbers are
// mirrored here and the window module checks them against SDL's headers.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/keys.h"

namespace af {

// SDL_Scancode values: USB HID usages, so they name the key's place on the
// keyboard whatever the layout (Alt+Й on a Russian layout is Alt+Q).
enum class SdlScancode : int {
    a = 4,
    h = 11,
    i = 12,
    q = 20,
    s = 22,
    enter = 40,
    escape = 41,
    backspace = 42,
    tab = 43,
    f12 = 69,
    pageUp = 75,
    pageDown = 78,
    down = 81,
    up = 82,
    keypadEnter = 88,
};

// SDL_Keymod bits. Lock keys add bits of their own, so modifiers are always
// tested bit by bit, never compared whole.
inline constexpr std::uint16_t sdlModShift = 0x0003;
inline constexpr std::uint16_t sdlModCtrl = 0x00C0;
inline constexpr std::uint16_t sdlModAlt = 0x0300;
inline constexpr std::uint16_t sdlModGui = 0x0C00;
inline constexpr std::uint16_t sdlModNum = 0x1000;
inline constexpr std::uint16_t sdlModCaps = 0x2000;

// Which modifiers a row of the key table wants.
enum class Chord : std::uint8_t {
    bare,       // no Ctrl, Alt or GUI; Shift either way
    unshifted,  // no modifier at all (Shift+Tab is back-tab on a PC, not Tab)
    alt,        // Alt without Ctrl or GUI; Shift either way
};

struct KeyTableRow {
    SdlScancode scancode = SdlScancode::a;
    Chord chord = Chord::bare;
    Key key{};
};

// Every physical key the program knows; anything else comes, if at all, as
// typed text.
std::span<const KeyTableRow> windowKeyTable();

// What one SDL key-down event gives.
struct KeyDownResult {
    std::optional<Key> key;
    bool toggleFullScreen = false;  // Alt+Enter: the window's own, no key
};

// Between a key-down and its text-input event: whether that text belongs to a
// press that already gave a key or was a chord (Alt+i arrives as Alt+I and
// then as the text "i").
struct WindowKeyboard {
    bool dropText = false;
};

// A key-down (repeats included) with SDL's scancode and modifier bits.
KeyDownResult windowKeyDown(WindowKeyboard& keyboard, int scancode, std::uint16_t modifiers);
// A key-up: whatever text comes after it is a new press's.
void windowKeyUp(WindowKeyboard& keyboard);
// One key per character of an SDL text-input event (UTF-8) that code page
// 866 has; none when the text belongs to a press that gave a key or a chord.
std::vector<Key> windowTextInput(WindowKeyboard& keyboard, std::string_view utf8);

}  // namespace af
