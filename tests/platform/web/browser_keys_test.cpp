#include "platform/web/browser_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace af {
namespace {

constexpr int shift = browserShift;
constexpr int ctrl = browserCtrl;
constexpr int alt = browserAlt;
constexpr int meta = browserMeta;

// Writes an extended key by its scan code and another key by its character code, so the prefix
// keeps equal numbers of the two kinds apart. Key::character('x') gives "char 120; " and an empty
// list gives an empty string.
std::string describe(const std::vector<Key>& keys) {
    std::string out;
    for (const Key& key : keys) {
        out += key.extended() ? "ext " + std::to_string(static_cast<int>(key.scan))
                              : "char " + std::to_string(key.ch);
        out += "; ";
    }
    return out;
}

TEST(BrowserKeys, KeyDownGivesTheProgramsKeys) {
    const std::uint8_t sha = 0xE8;  // "ш" in code page 866
    struct Case {
        const char* name;
        BrowserKeyEvent event;
        std::vector<Key> keys;
    };
    const Case cases[] = {
        {"Enter", {"Enter", "Enter", 0}, {Key::enter}},
        {"Shift+Enter", {"Enter", "Enter", shift}, {Key::enter}},
        {"keypad Enter", {"NumpadEnter", "Enter", 0}, {Key::enter}},
        {"keypad 8 without NumLock", {"Numpad8", "ArrowUp", 0}, {Key::up}},
        {"keypad 2 without NumLock", {"Numpad2", "ArrowDown", 0}, {Key::down}},
        {"keypad 9 without NumLock", {"Numpad9", "PageUp", 0}, {Key::pgUp}},
        {"keypad 3 without NumLock", {"Numpad3", "PageDown", 0}, {Key::pgDn}},
        {"keypad 2 under NumLock", {"Numpad2", "2", 0}, {Key::character('2')}},
        {"keypad 4 without NumLock is none", {"Numpad4", "ArrowLeft", 0}, {}},
        {"Ctrl+keypad 2 is none", {"Numpad2", "ArrowDown", ctrl}, {}},
        {"Ctrl+Enter is none", {"Enter", "Enter", ctrl}, {}},
        {"Tab", {"Tab", "Tab", 0}, {Key::tab}},
        {"Shift+Tab is back-tab, not Tab", {"Tab", "Tab", shift}, {}},
        {"Backspace", {"Backspace", "Backspace", 0}, {Key::backspace}},
        {"Esc", {"Escape", "Escape", 0}, {Key::esc}},
        {"Up", {"ArrowUp", "ArrowUp", 0}, {Key::up}},
        {"Down", {"ArrowDown", "ArrowDown", 0}, {Key::down}},
        {"PgUp", {"PageUp", "PageUp", 0}, {Key::pgUp}},
        {"PgDn", {"PageDown", "PageDown", 0}, {Key::pgDn}},
        {"F12", {"F12", "F12", 0}, {Key::f12}},
        {"Shift+F12 is none", {"F12", "F12", shift}, {}},
        {"Left is none", {"ArrowLeft", "ArrowLeft", 0}, {}},
        {"a soft keyboard's Enter without a place", {"", "Enter", 0}, {Key::enter}},
        {"a soft keyboard's unknown key", {"", "Unidentified", 0}, {}},
        {"a letter", {"KeyX", "x", 0}, {Key::character('x')}},
        {"a capital", {"KeyX", "X", shift}, {Key::character('X')}},
        {"a digit", {"Digit5", "5", 0}, {Key::character('5')}},
        {"a Cyrillic letter", {"KeyI", "ш", 0}, {Key::character(sha)}},
        {"a character code page 866 lacks", {"KeyE", "é", 0}, {}},
        {"a modifier alone", {"ShiftLeft", "Shift", shift}, {}},
        {"a dead key", {"BracketLeft", "Dead", 0}, {}},
        {"Alt+I", {"KeyI", "i", alt}, {Key::altI}},
        {"Alt+Shift+I", {"KeyI", "I", alt | shift}, {Key::altI}},
        {"Alt+A", {"KeyA", "a", alt}, {Key::altA}},
        {"Alt+S", {"KeyS", "s", alt}, {Key::altS}},
        {"Alt+H", {"KeyH", "h", alt}, {Key::altH}},
        {"Alt+Q", {"KeyQ", "q", alt}, {Key::altQ}},
        {"Alt with another letter is none", {"KeyF", "f", alt}, {}},
        {"AZERTY: Alt+A at the place of Q", {"KeyQ", "a", alt}, {Key::altA}},
        {"AZERTY: Alt+Q at the place of A", {"KeyA", "q", alt}, {Key::altQ}},
        {"Russian: Alt+Ш is Alt+I by its place", {"KeyI", "ш", alt}, {Key::altI}},
        {"a Mac's Option+I, a dead key, by its place", {"KeyI", "Dead", alt}, {Key::altI}},
        {"a Mac's Option+A, å, by its place", {"KeyA", "å", alt}, {Key::altA}},
        {"Dvorak's apostrophe at Q's place does not quit", {"KeyQ", "'", alt}, {}},
        {"Ctrl+V is the browser's paste", {"KeyV", "v", ctrl}, {}},
        {"Ctrl+Alt (AltGr) types its character", {"KeyQ", "@", ctrl | alt}, {Key::character('@')}},
        {"Ctrl+Alt with a plain letter is none", {"KeyQ", "q", ctrl | alt}, {}},
        {"Meta with a letter is the system's", {"KeyQ", "q", meta}, {}},
        {"Alt+Meta with a letter is none", {"KeyQ", "q", alt | meta}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(browserKeyDown(c.event)), describe(c.keys)) << c.name;
}

TEST(BrowserKeys, TextIsTypedAsKeys) {
    struct Case {
        const char* name;
        const char* utf8;
        std::vector<Key> keys;
    };
    const Key a = Key::character('a');
    const Key b = Key::character('b');
    // CR LF counts once, while a lone CR or LF counts by itself, so "a\nb\r" gives four keys. The
    // literals with \x7F and \xFF are split before "b", because b is a hexadecimal digit and would
    // otherwise join the escape.
    const Case cases[] = {
        {"characters", "ab", {a, b}},
        {"Cyrillic", "Ш", {Key::character(0x98)}},
        {"CR LF is one Enter", "a\r\nb", {a, Key::enter, b}},
        {"LF and CR are Enter each", "a\nb\r", {a, Key::enter, b, Key::enter}},
        {"a leading LF", "\na", {Key::enter, a}},
        {"Tab", "a\tb", {a, Key::tab, b}},
        {"other control characters are dropped",
         "a\x01\x7F"
         "b",
         {a, b}},
        {"a character code page 866 lacks is dropped", "aéb", {a, b}},
        {"bytes that are no UTF-8 are dropped",
         "a\xFF"
         "b",
         {a, b}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(browserText(c.utf8)), describe(c.keys)) << c.name;
}

TEST(BrowserKeys, PackedKeysComeBackWhole) {
    // The list mixes extended keys with plain ones and includes 0xFF, the highest character byte,
    // which a signed or narrower packing would spoil.
    for (const Key key : {Key::enter, Key::character(0xFF), Key::f12, Key::altQ, Key::pgDn})
        EXPECT_EQ(unpackKey(packKey(key)), key);
}

}  // namespace
}  // namespace af
