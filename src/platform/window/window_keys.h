#pragma once
// The window's keyboard: physical key presses through a table, characters
// only from typed or pasted text. Kept apart from SDL so that the table and
// the rule "one press, one key" can be tested without a window; SDL's numbers
// are mirrored here and the window module checks them against SDL's headers.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/keys.h"

namespace af {

// SDL_Scancode values: USB HID usages, so they name the key's place on the
// keyboard whatever the layout. The letter keys A to Z follow each other.
enum class SdlScancode : int {
    a = 4,
    z = 29,
    enter = 40,
    escape = 41,
    backspace = 42,
    tab = 43,
    f12 = 69,
    insert = 73,
    pageUp = 75,
    pageDown = 78,
    down = 81,
    up = 82,
    keypadEnter = 88,
    keypad2 = 90,
    keypad3 = 91,
    keypad8 = 96,
    keypad9 = 97,
};

// SDL_Keymod bits. Lock keys add bits of their own, so modifiers are always
// tested bit by bit, never compared whole.
inline constexpr std::uint16_t sdlModShift = 0x0003;
inline constexpr std::uint16_t sdlModCtrl = 0x00C0;
inline constexpr std::uint16_t sdlModAlt = 0x0300;
inline constexpr std::uint16_t sdlModGui = 0x0C00;
inline constexpr std::uint16_t sdlModNum = 0x1000;
inline constexpr std::uint16_t sdlModCaps = 0x2000;

inline constexpr int letterKeyCount = 26;

// Which modifiers a row of the key table wants.
enum class Chord : std::uint8_t {
    bare,        // no Ctrl, Alt or GUI; Shift either way
    unshifted,   // no modifier at all (Shift+Tab is back-tab on a PC, not Tab)
    alt,         // Alt without Ctrl or GUI; Shift either way
    numLockOff,  // as bare, with NumLock off: the keypad's arrows and pages
};

// A key without a letter, known by its place.
struct KeyTableRow {
    SdlScancode scancode = SdlScancode::enter;
    Chord chord = Chord::bare;
    Key key{};
};

// Every key the program knows but the Alt chords with a letter (altLetterKey
// in base/keys.h, the letter found by chordLetter); anything else comes, if
// at all, as typed text.
std::span<const KeyTableRow> windowKeyTable();

// One SDL key-down, repeats included.
struct KeyPress {
    int scancode = 0;  // the key's place
    // What the layout puts on the key (SDL_Keycode): for a letter key its
    // lower-case letter, of whatever script.
    int keycode = 0;
    std::uint16_t modifiers = 0;
    // Whether the layout has Latin letters at all (see latinLayout).
    bool latinLayout = true;
};

// Whether a layout puts a Latin letter on any of the letter keys, given
// their keycodes in the order of their scancodes A to Z.
bool latinLayout(std::span<const int, letterKeyCount> letterKeycodes);

// The letter 'a' to 'z' that an Alt or Ctrl chord with this key stands for:
// the Latin letter the layout prints on the key (AZERTY's A, where a US
// keyboard has Q); in a layout without Latin letters (Russian, Greek) the
// letter of the key's place, so that Alt+Ш is Alt+I. None for any other key,
// also a Latin layout's key without a letter at a letter's place (Dvorak's
// apostrophe where a US keyboard has Q must not quit).
std::optional<char> chordLetter(const KeyPress& press);

// What one SDL key-down event gives.
struct KeyDownResult {
    std::optional<Key> key;
    bool toggleFullScreen = false;  // Alt+Enter: the window's own, no key
    bool pasteClipboard = false;    // Shift+Insert: the clipboard typed as keys
};

// Between a key-down and its text-input event: whether that text belongs to a
// press that already gave a key or was a chord (Alt+i arrives as Alt+I and
// then as the text "i").
struct WindowKeyboard {
    bool dropText = false;
};

KeyDownResult windowKeyDown(WindowKeyboard& keyboard, const KeyPress& press);
// A key-up: whatever text comes after it is a new press's.
void windowKeyUp(WindowKeyboard& keyboard);
// One key per character of an SDL text-input event (UTF-8) that code page
// 866 has; none when the text belongs to a press that gave a key or a chord.
std::vector<Key> windowTextInput(WindowKeyboard& keyboard, std::string_view utf8);

}  // namespace af
