/*
 * Turns key presses and typed text into the program's keys without counting one press twice.
 * windowKeyDown tries the window's own chords, then the key table, then Alt or Ctrl with a letter,
 * and notes in the caller's WindowKeyboard whether the text that follows is to be dropped.
 * windowTextInput uses up that note and windowKeyUp clears it, so events must be passed on in the
 * order they arrive.
 */
#include "platform/window/window_keys.h"

#include <string>

#include "base/cp866.h"
#include "base/text_keys.h"

namespace af {
namespace {

// Shift and the lock keys stay out: a shifted letter gives no key of its own and must still come
// through as text.
constexpr std::uint16_t chordModifiers = sdlModCtrl | sdlModAlt | sdlModGui;

// Each mask covers several bits and one of them is enough. With modifiers 0x1001 (NumLock and one
// Shift), bare holds, while unshifted and numLockOff do not.
bool chordHolds(Chord chord, std::uint16_t modifiers) {
    const bool alt = (modifiers & sdlModAlt) != 0;
    const bool ctrlOrGui = (modifiers & (sdlModCtrl | sdlModGui)) != 0;
    const bool shift = (modifiers & sdlModShift) != 0;
    switch (chord) {
        case Chord::bare:
            return !alt && !ctrlOrGui;
        case Chord::unshifted:
            return !alt && !ctrlOrGui && !shift;
        case Chord::alt:
            return alt && !ctrlOrGui;
        case Chord::numLockOff:
            return !alt && !ctrlOrGui && (modifiers & sdlModNum) == 0;
    }
    return false;
}

bool isLatinLetter(int keycode) {
    return keycode >= 'a' && keycode <= 'z';
}

bool isLetterKey(int scancode) {
    return scancode >= static_cast<int>(SdlScancode::a) &&
           scancode <= static_cast<int>(SdlScancode::z);
}

// Byte 0 would read as the marker of an extended key.
}  // namespace

std::span<const KeyTableRow> windowKeyTable() {
    using S = SdlScancode;
    // Static because the returned span points into it. No scancode has two rows, so their order
    // does not matter.
    static constexpr KeyTableRow table[] = {
        {S::enter, Chord::bare, Key::enter},
        {S::keypadEnter, Chord::bare, Key::enter},
        {S::tab, Chord::unshifted, Key::tab},
        {S::backspace, Chord::bare, Key::backspace},
        {S::escape, Chord::bare, Key::esc},
        {S::up, Chord::bare, Key::up},
        {S::down, Chord::bare, Key::down},
        {S::pageUp, Chord::bare, Key::pgUp},
        {S::pageDown, Chord::bare, Key::pgDn},
        {S::f12, Chord::unshifted, Key::f12},
        // With NumLock off the keypad's 8, 2, 9 and 3 are the arrows and
        // pages, as on a PC; with it on they type their digits as text.
        {S::keypad8, Chord::numLockOff, Key::up},
        {S::keypad2, Chord::numLockOff, Key::down},
        {S::keypad9, Chord::numLockOff, Key::pgUp},
        {S::keypad3, Chord::numLockOff, Key::pgDn},
    };
    return table;
}

// A single Latin letter settles it, and chordLetter then never falls back to the key's place.
bool latinLayout(std::span<const int, letterKeyCount> letterKeycodes) {
    for (const int keycode : letterKeycodes)
        if (isLatinLetter(keycode)) return true;
    return false;
}

std::optional<char> chordLetter(const KeyPress& press) {
    if (isLatinLetter(press.keycode)) return static_cast<char>(press.keycode);
    // Scancode 20 gives 'a' + (20 - 4), which is 'q'.
    if (!press.latinLayout && isLetterKey(press.scancode))
        return static_cast<char>('a' + (press.scancode - static_cast<int>(SdlScancode::a)));
    return std::nullopt;
}

KeyDownResult windowKeyDown(WindowKeyboard& keyboard, const KeyPress& press) {
    KeyDownResult result;
    const std::uint16_t modifiers = press.modifiers;
    const bool enter = press.scancode == static_cast<int>(SdlScancode::enter) ||
                       press.scancode == static_cast<int>(SdlScancode::keypadEnter);
    const bool shiftOnly = (modifiers & sdlModShift) != 0 && (modifiers & chordModifiers) == 0;
    if (enter && chordHolds(Chord::alt, modifiers)) {
        result.toggleFullScreen = true;
    } else if (press.scancode == static_cast<int>(SdlScancode::insert) && shiftOnly) {
        result.pasteClipboard = true;
    } else {
        // Keypad 8 with NumLock on matches no row, so the press gives no key and its text is let
        // through.
        for (const KeyTableRow& row : windowKeyTable()) {
            if (static_cast<int>(row.scancode) == press.scancode &&
                chordHolds(row.chord, modifiers)) {
                result.key = row.key;
                break;
            }
        }
        const std::optional<char> letter = chordLetter(press);
        if (!result.key && letter && chordHolds(Chord::alt, modifiers))
            result.key = altLetterKey(*letter);
        // Ctrl with a letter is that letter's control byte, as on a PC
        // keyboard (Ctrl+A is 1), the letter found as for the Alt keys.
        const bool ctrlOnly =
            (modifiers & sdlModCtrl) != 0 && (modifiers & (sdlModAlt | sdlModGui)) == 0;
        // Ctrl+C gives 'c' - 'a' + 1 = 3; the range is 1 to 26, never 0.
        if (!result.key && letter && ctrlOnly)
            result.key = Key::character(static_cast<std::uint8_t>(*letter - 'a' + 1));
    }
    // Set afresh on each key-down, so nothing is left over from the press before. A chord that
    // gave no key still drops its text.
    keyboard.dropText = result.key || result.toggleFullScreen || result.pasteClipboard ||
                        (modifiers & chordModifiers) != 0;
    return result;
}

void windowKeyUp(WindowKeyboard& keyboard) {
    // An arrow key sets the mark but types nothing; left set, it would swallow the next text that
    // came without a key-down.
    keyboard.dropText = false;
}

std::vector<Key> windowTextInput(WindowKeyboard& keyboard, std::string_view utf8) {
    std::vector<Key> keys;
    if (keyboard.dropText) {
        // Only the one text of that press: an input method may send later
        // text without any key-down of its own.
        keyboard.dropText = false;
        return keys;
    }
    appendTextKeys(keys, utf8);
    return keys;
}

}  // namespace af
