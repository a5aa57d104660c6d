/*
 * Turns key-down, key-up and typed-text events into the program's keys, so that a press which
 * already gave a key does not give another as text. A key-down is looked up in a fixed table, and
 * the outcome also sets `dropText` in the caller's WindowKeyboard; the text event after it reads
 * that flag and either discards its text or yields one key per character. Events must therefore
 * come in the order they arrived, with the same WindowKeyboard.
 */
#include "platform/window_keys.h"

#include <string>

#include "base/cp866.h"

namespace af {
namespace {

// Shift is left out: Shift+A must still arrive as the text "A".
constexpr std::uint16_t chordModifiers = sdlModCtrl | sdlModAlt | sdlModGui;

// Lock bits are not looked at: with only Num Lock on (0x1000), `bare` and `unshifted` both hold.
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
    }
    return false;
}

}  // namespace

std::span<const KeyTableRow> windowKeyTable() {
    using S = SdlScancode;
    static constexpr KeyTableRow table[] = {
        {S::enter, Chord::bare, Key::enter},   {S::keypadEnter, Chord::bare, Key::enter},
        {S::tab, Chord::unshifted, Key::tab},  {S::backspace, Chord::bare, Key::backspace},
        {S::escape, Chord::bare, Key::esc},    {S::up, Chord::bare, Key::up},
        {S::down, Chord::bare, Key::down},     {S::pageUp, Chord::bare, Key::pgUp},
        {S::pageDown, Chord::bare, Key::pgDn}, {S::f12, Chord::unshifted, Key::f12},
        {S::q, Chord::alt, Key::altQ},         {S::i, Chord::alt, Key::altI},
        {S::a, Chord::alt, Key::altA},         {S::s, Chord::alt, Key::altS},
        {S::h, Chord::alt, Key::altH},
    };
    return table;
}

KeyDownResult windowKeyDown(WindowKeyboard& keyboard, int scancode, std::uint16_t modifiers) {
    KeyDownResult result;
    const bool enter = scancode == static_cast<int>(SdlScancode::enter) ||
                       scancode == static_cast<int>(SdlScancode::keypadEnter);
    if (enter && chordHolds(Chord::alt, modifiers)) {
        result.toggleFullScreen = true;
    } else {
        for (const KeyTableRow& row : windowKeyTable()) {
            if (static_cast<int>(row.scancode) == scancode && chordHolds(row.chord, modifiers)) {
                result.key = row.key;
                break;
            }
        }
        // Ctrl with a letter is that letter's control byte, as on a PC
        // keyboard (Ctrl+A is 1), by the key's place like the Alt keys.
        const bool ctrlOnly =
            (modifiers & sdlModCtrl) != 0 && (modifiers & (sdlModAlt | sdlModGui)) == 0;
        const int a = static_cast<int>(SdlScancode::a);
        // Letter scancodes run without a gap from 4 (A) to 29 (Z), so Ctrl+S, scancode 22, gives
        // 22 - 4 + 1 = 19.
        if (!result.key && ctrlOnly && scancode >= a && scancode < a + 26)
            result.key = Key::character(static_cast<std::uint8_t>(scancode - a + 1));
    }
    // Set anew on each key-down, so a flag whose text never came cannot swallow a later press's
    // text. Ctrl+F1 gives no key but still drops its text; a plain letter gives no key and lets
    // its text through.
    keyboard.dropText = result.key || result.toggleFullScreen || (modifiers & chordModifiers) != 0;
    return result;
}

void windowKeyUp(WindowKeyboard& keyboard) {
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
    for (const char c : utf8ToCp866(utf8).bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        // Byte 0 would read as the marker of an extended key.
        if (byte != 0) keys.push_back(Key::character(byte));
    }
    return keys;
}

}  // namespace af
