#include "platform/web/browser_keys.h"

#include <optional>
#include <string>

#include "base/cp866.h"
#include "base/text_keys.h"
#include "base/utf8.h"

namespace af {
namespace {

enum class Chord : std::uint8_t {
    bare,       // no Ctrl, Alt or Meta; Shift either way
    unshifted,  // no modifier at all (Shift+Tab is back-tab on a PC, not Tab)
};

struct NamedKey {
    std::string_view name;  // as both KeyboardEvent.code and .key name it
    Chord chord;
    Key key;
};

constexpr NamedKey namedKeys[] = {
    {"Enter", Chord::bare, Key::enter},    {"NumpadEnter", Chord::bare, Key::enter},
    {"Tab", Chord::unshifted, Key::tab},   {"Backspace", Chord::bare, Key::backspace},
    {"Escape", Chord::bare, Key::esc},     {"ArrowUp", Chord::bare, Key::up},
    {"ArrowDown", Chord::bare, Key::down}, {"PageUp", Chord::bare, Key::pgUp},
    {"PageDown", Chord::bare, Key::pgDn},  {"F12", Chord::unshifted, Key::f12},
};

bool holds(Chord chord, int modifiers) {
    const int mask = chord == Chord::bare ? (browserCtrl | browserAlt | browserMeta)
                                          : (browserShift | browserCtrl | browserAlt | browserMeta);
    return (modifiers & mask) == 0;
}

// The one Unicode character of a text, if it is exactly one.
std::optional<char32_t> soleCharacter(std::string_view utf8) {
    if (!isWholeUtf8(utf8)) return std::nullopt;
    const std::u32string characters = decodeUtf8(utf8);
    if (characters.size() != 1) return std::nullopt;
    return characters[0];
}

// The letter of a chord: the Latin letter the layout prints on the key
// (AZERTY's A where a US keyboard has Q); where the layout gives a letter of
// another script (Russian, Greek), a dead key or nothing the browser can
// name, the letter of the key's place, so that Alt+Ш is Alt+I. None for any
// other key, also a Latin layout's key without a letter at a letter's place
// (Dvorak's apostrophe where a US keyboard has Q must not quit).
std::optional<char> chordLetter(const BrowserKeyEvent& event) {
    const std::optional<char32_t> sole = soleCharacter(event.key);
    if (sole && *sole < 0x80) {
        if (*sole >= 'a' && *sole <= 'z') return static_cast<char>(*sole);
        if (*sole >= 'A' && *sole <= 'Z') return static_cast<char>(*sole - 'A' + 'a');
        return std::nullopt;
    }
    const bool unnamed =
        event.key == "Dead" || event.key == "Unidentified" || event.key == "Process";
    if (!sole && !unnamed) return std::nullopt;
    const std::string_view code = event.code;
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<char>(code[3] - 'A' + 'a');
    return std::nullopt;
}

}  // namespace

std::vector<Key> browserKeyDown(const BrowserKeyEvent& event) {
    std::vector<Key> keys;
    const int modifiers = event.modifiers;
    // A soft keyboard may give no place: its key's name stands for it.
    std::string_view place =
        event.code.empty() || event.code == "Unidentified" ? event.key : event.code;
    // The keypad's keys without NumLock are the arrows and pages (their
    // names in `key`); with it, digits.
    if (place.starts_with("Numpad"))
        for (const NamedKey& row : namedKeys)
            if (row.name == event.key) place = event.key;
    for (const NamedKey& row : namedKeys) {
        if (row.name == place) {
            if (holds(row.chord, modifiers)) keys.push_back(row.key);
            return keys;
        }
    }
    const bool ctrl = (modifiers & browserCtrl) != 0;
    const bool alt = (modifiers & browserAlt) != 0;
    const bool meta = (modifiers & browserMeta) != 0;
    if (alt && !ctrl && !meta) {
        if (const std::optional<char> letter = chordLetter(event))
            if (const std::optional<Key> key = altLetterKey(*letter)) keys.push_back(*key);
        return keys;
    }
    // Ctrl's chords stay the browser's (copy, paste, find, reload), as do
    // Meta's; Ctrl with Alt is AltGr on some systems, whose character is typed.
    if ((ctrl && !alt) || meta) return keys;
    const std::optional<char32_t> sole = soleCharacter(event.key);
    if (!sole || *sole < 0x20 || *sole == 0x7F) return keys;
    // Ctrl+Alt with a plain letter or digit is a chord no layout types.
    const bool plain = (*sole >= 'a' && *sole <= 'z') || (*sole >= 'A' && *sole <= 'Z') ||
                       (*sole >= '0' && *sole <= '9');
    if (!(ctrl && alt && plain)) appendTextKeys(keys, event.key);
    return keys;
}

std::vector<Key> browserText(std::string_view utf8) {
    return pastedKeys(utf8);
}

}  // namespace af
