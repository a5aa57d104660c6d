#include "platform/window/window_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_keys.h"

namespace af {
namespace {

// These are the modifier bits as SDL defines them, with left and right keys apart. A chord has to
// accept either side, which the rows with rAlt check.
constexpr std::uint16_t lShift = 0x0001;
constexpr std::uint16_t lCtrl = 0x0040;
constexpr std::uint16_t lAlt = 0x0100;
constexpr std::uint16_t rAlt = 0x0200;
constexpr std::uint16_t lGui = 0x0400;

// One SDL keyboard event: a key-down, a key-up or a text input.
struct Event {
    // The kind selects the field in use: press for a key-down, text for a text input and neither
    // for a key-up.
    enum class Kind { down, up, text } kind = Kind::down;
    KeyPress press{};
    const char* text = "";
};

// Keys without a letter give SDL keycodes of their own, which the key
// table does not read.
Event down(SdlScancode scancode, std::uint16_t modifiers = 0) {
    // The zero stands for the keycode, and the final true says that the layout has Latin letters.
    return {Event::Kind::down, {static_cast<int>(scancode), 0, modifiers, true}, ""};
}
// Takes a plain number for keys that the program's SdlScancode does not name.
Event downAt(int scancode, std::uint16_t modifiers = 0) {
    return {Event::Kind::down, {scancode, 0, modifiers, true}, ""};
}
// A letter key of a US keyboard.
Event letter(char c, std::uint16_t modifiers = 0) {
    // SDL numbers the letter scancodes in a row from A, so 'i' is the scancode of A plus 8. The
    // keycode is the small letter even when Shift or CapsLock is on.
    return {
        Event::Kind::down, {static_cast<int>(SdlScancode::a) + (c - 'a'), c, modifiers, true}, ""};
}
Event up() {
    return {Event::Kind::up, {}, ""};
}
Event text(const char* utf8) {
    return {Event::Kind::text, {}, utf8};
}

// SDL scancodes outside the program's key table.
constexpr int scancode1 = 30;
constexpr int scancodeLeftAlt = 226;

// Gives both sides of a check the same readable form, with extended keys told from characters by
// their prefix. No keys give an empty string.
std::string describe(const std::vector<Key>& keys) {
    std::string out;
    for (const Key& key : keys) {
        out += key.extended() ? "ext " + std::to_string(static_cast<int>(key.scan))
                              : "char " + std::to_string(key.ch);
        out += "; ";
    }
    return out;
}

TEST(WindowKeys, PressesGiveOneKeyEach) {
    using S = SdlScancode;
    const Key x = Key::character('x');
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::vector<Key> keys;
        bool fullScreen = false;
        bool paste = false;
    };
    const Case cases[] = {
        {"Enter", {down(S::enter)}, {Key::enter}},
        {"Shift+Enter", {down(S::enter, lShift)}, {Key::enter}},
        {"keypad Enter", {down(S::keypadEnter)}, {Key::enter}},
        {"keypad 8, 2, 9, 3 without NumLock",
         {down(S::keypad8), down(S::keypad2), down(S::keypad9), down(S::keypad3)},
         {Key::up, Key::down, Key::pgUp, Key::pgDn}},
        {"keypad 2 under NumLock types its digit",
         {down(S::keypad2, sdlModNum), text("2")},
         {Key::character('2')}},
        {"Ctrl+keypad 2 is another key", {down(S::keypad2, lCtrl)}, {}},
        {"Tab", {down(S::tab)}, {Key::tab}},
        {"Shift+Tab is back-tab, not Tab", {down(S::tab, lShift)}, {}},
        {"Backspace and its control text", {down(S::backspace), text("\b")}, {Key::backspace}},
        {"Esc", {down(S::escape)}, {Key::esc}},
        {"Up", {down(S::up)}, {Key::up}},
        {"Down", {down(S::down)}, {Key::down}},
        {"PgUp", {down(S::pageUp)}, {Key::pgUp}},
        {"PgDn", {down(S::pageDown)}, {Key::pgDn}},
        {"F12", {down(S::f12)}, {Key::f12}},
        {"Shift+F12 is another key", {down(S::f12, lShift)}, {}},
        {"Ctrl+Down is another key", {down(S::down, lCtrl)}, {}},
        {"Alt+i and its text", {letter('i', lAlt), text("i")}, {Key::altI}},
        {"Alt+q", {letter('q', lAlt), text("q")}, {Key::altQ}},
        {"Alt+a", {letter('a', lAlt), text("a")}, {Key::altA}},
        {"Alt+s", {letter('s', lAlt), text("s")}, {Key::altS}},
        {"Alt+h", {letter('h', lAlt), text("h")}, {Key::altH}},
        {"right Alt", {letter('s', rAlt), text("s")}, {Key::altS}},
        {"Shift+Alt+H", {letter('h', lShift | lAlt), text("H")}, {Key::altH}},
        {"Alt+I under CapsLock and NumLock",
         {letter('i', lAlt | sdlModCaps | sdlModNum), text("I")},
         {Key::altI}},
        {"Enter under CapsLock and NumLock",
         {down(S::enter, sdlModCaps | sdlModNum)},
         {Key::enter}},
        {"Ctrl+Alt+Q", {letter('q', lCtrl | lAlt), text("q")}, {}},
        {"GUI+Q", {letter('q', lGui), text("q")}, {}},
        {"Alt+x: no key, no x", {letter('x', lAlt), text("x")}, {}},
        {"Ctrl+1: no key, no 1", {downAt(scancode1, lCtrl), text("1")}, {}},
        {"Ctrl+A is control byte 1", {letter('a', lCtrl)}, {Key::character(1)}},
        {"Ctrl+Shift+S is 19", {letter('s', lCtrl | lShift)}, {Key::character(19)}},
        {"Ctrl+Alt+A is no key", {letter('a', lCtrl | lAlt)}, {}},
        {"Alt pressed alone, then a letter",
         {downAt(scancodeLeftAlt, lAlt), up(), letter('x'), text("x")},
         {x}},
        {"a letter", {letter('x'), text("x")}, {x}},
        {"a letter under CapsLock", {letter('x', sdlModCaps), text("X")}, {Key::character('X')}},
        {"a Cyrillic letter", {letter('x'), text("Ж")}, {Key::character(0x86)}},
        {"what code page 866 lacks is dropped",
         {letter('x'), text("a€б")},
         {Key::character('a'), Key::character(0xA1)}},
        {"an overlong / is no character, nor an overlong NUL",
         {letter('x'), text("a\xE0\x80\xAF\xC0\x80"
                            "b")},
         {Key::character('a'), Key::character('b')}},
        {"text of an input method, no key-down",
         {text("ab")},
         {Key::character('a'), Key::character('b')}},
        {"a held letter repeats", {letter('x'), text("x"), letter('x'), text("x")}, {x, x}},
        {"a held Alt+I repeats",
         {letter('i', lAlt), text("i"), letter('i', lAlt), text("i")},
         {Key::altI, Key::altI}},
        {"only the chord's own text is dropped",
         {letter('i', lAlt), text("i"), text("j")},
         {Key::altI, Key::character('j')}},
        {"text after the key-up is typed",
         {letter('i', lAlt), up(), text("i")},
         {Key::altI, Key::character('i')}},
        {"Alt+Enter", {down(S::enter, lAlt)}, {}, true},
        {"Alt+keypad Enter", {down(S::keypadEnter, rAlt)}, {}, true},
        {"Ctrl+Alt+Enter", {down(S::enter, lCtrl | lAlt)}, {}},
        {"Shift+Insert pastes, no key", {down(S::insert, lShift)}, {}, false, true},
        {"Insert is no key", {down(S::insert)}, {}},
        {"Ctrl+Shift+Insert is no paste", {down(S::insert, lCtrl | lShift)}, {}},
        {"Ctrl+V is byte 22, no paste", {letter('v', lCtrl), text("\x16")}, {Key::character(22)}},
    };
    for (const Case& c : cases) {
        WindowKeyboard keyboard;
        std::vector<Key> keys;
        bool fullScreen = false;
        bool paste = false;
        for (const Event& e : c.events) {
            switch (e.kind) {
                case Event::Kind::down: {
                    const KeyDownResult result = windowKeyDown(keyboard, e.press);
                    if (result.key) keys.push_back(*result.key);
                    fullScreen = fullScreen || result.toggleFullScreen;
                    paste = paste || result.pasteClipboard;
                    break;
                }
                case Event::Kind::up:
                    windowKeyUp(keyboard);
                    break;
                case Event::Kind::text:
                    for (const Key key : windowTextInput(keyboard, e.text)) keys.push_back(key);
                    break;
            }
        }
        EXPECT_EQ(describe(keys), describe(c.keys)) << c.name;
        EXPECT_EQ(fullScreen, c.fullScreen) << c.name;
        EXPECT_EQ(paste, c.paste) << c.name;
    }
}

// What four layouts put on the letter keys, in the order of the keys'
// places A to Z on a US keyboard (as SDL reports them on X11).
struct Layout {
    const char* name;
    // The index is the place counted from A, so entry 16 is what the layout puts on the US
    // keyboard's Q key.
    int keycodes[letterKeyCount];
};
constexpr Layout us{"us", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm',
                           'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z'}};
// A and Q, and Z and W, change places, and the M key holds a comma.
constexpr Layout fr{"fr", {'q', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', ',',
                           'n', 'o', 'p', 'a', 'r', 's', 't', 'u', 'v', 'z', 'x', 'y', 'w'}};
constexpr Layout ru{"ru", {0x444, 0x438, 0x441, 0x432, 0x443, 0x430, 0x43F, 0x440, 0x448,
                           0x43E, 0x43B, 0x434, 0x44C, 0x442, 0x449, 0x437, 0x439, 0x43A,
                           0x44B, 0x435, 0x433, 0x43C, 0x446, 0x447, 0x43D, 0x44F}};
// The layout is Latin although some places hold punctuation, so those places must give no chord
// instead of falling back to the US letter.
constexpr Layout dvorak{"dvorak",
                        {'a', 'x', 'j', 'e',  '.', 'u', 'i', 'd', 'c', 'h', 't', 'n', 'm',
                         'b', 'r', 'l', '\'', 'p', 'o', 'y', 'g', 'k', ',', 'q', 'f', ';'}};

// A chord names the letter printed on the key where the layout has Latin
// letters, and the key's place where it has none.
TEST(WindowKeys, ChordsFollowTheLayoutsLetters) {
    struct Case {
        const Layout* layout;
        char place;  // the key's place on a US keyboard
        std::uint16_t modifiers;
        // Empty when the chord must give no key.
        std::optional<Key> key;
    };
    // On the French layout place Q holds 'a', so Alt there is Alt+A, and Ctrl at place W gives 26
    // because the key holds 'z'. On the Russian layout the place decides, so Ctrl at V gives 22
    // although the key holds м.
    const Case cases[] = {
        {&us, 'a', lAlt, Key::altA},           {&us, 'q', lAlt, Key::altQ},
        {&us, 'i', lAlt, Key::altI},           {&fr, 'q', lAlt, Key::altA},  // the key labelled A
        {&fr, 'a', lAlt, Key::altQ},                                         // the key labelled Q
        {&fr, 'i', lAlt, Key::altI},           {&fr, 'm', lAlt, std::nullopt},  // labelled ','
        {&fr, 'q', lCtrl, Key::character(1)},  {&fr, 'w', lCtrl, Key::character(26)},  // labelled Z
        {&ru, 'a', lAlt, Key::altA},                                                   // Ф
        {&ru, 'q', lAlt, Key::altQ},                                                   // Й
        {&ru, 'i', lAlt, Key::altI},                                                   // Ш
        {&ru, 'h', lShift | rAlt, Key::altH},                                          // Р
        {&ru, 'v', lCtrl, Key::character(22)},                                         // М
        {&dvorak, 'q', lAlt, std::nullopt},                                            // labelled '
        {&dvorak, 'x', lAlt, Key::altQ},       {&dvorak, 'g', lAlt, Key::altI},
        {&dvorak, 'i', lAlt, std::nullopt},  // labelled C
    };
    for (const Case& c : cases) {
        const int place = c.place - 'a';
        // latinLayout judges the whole layout, not this one key; that is what tells Dvorak's
        // apostrophe at Q from the Russian й at Q. For place 'q' the scancode is that of A plus
        // 16.
        const KeyPress press{static_cast<int>(SdlScancode::a) + place, c.layout->keycodes[place],
                             c.modifiers, latinLayout(c.layout->keycodes)};
        WindowKeyboard keyboard;
        const KeyDownResult result = windowKeyDown(keyboard, press);
        // The optional key becomes a list of one or none, so that the same text form serves for
        // the comparison and no key reads as an empty string.
        const std::vector<Key> got =
            result.key ? std::vector<Key>{*result.key} : std::vector<Key>{};
        const std::vector<Key> wanted = c.key ? std::vector<Key>{*c.key} : std::vector<Key>{};
        EXPECT_EQ(describe(got), describe(wanted))
            << c.layout->name << ", the key at " << c.place << ", modifiers " << c.modifiers;
        // The chord's text is never typed, whatever the chord gave.
        EXPECT_TRUE(windowTextInput(keyboard, "x").empty()) << c.layout->name << " " << c.place;
    }
}

// Pasted text keeps Tab and line ends as keys, unlike typed text, where the control character that
// comes with Backspace or Ctrl+V is dropped.
TEST(WindowKeys, PastedTextTypesItsCharactersTabsAndLineEnds) {
    const Key a = Key::character('a');
    const Key b = Key::character('b');
    struct Case {
        const char* name;
        const char* utf8;
        std::vector<Key> keys;
    };
    // CR LF must be taken as a pair: "\r\n\r\n\n" is three line ends, not five. Some literals are
    // split because a and b are hexadecimal digits and would lengthen the \x escape before them.
    // The overlong forms C0 80 and E0 80 AF must yield neither NUL nor a slash, and the line end
    // after them still counts.
    const Case cases[] = {
        {"nothing", "", {}},
        {"a name", "Ж1", {Key::character(0x86), Key::character('1')}},
        {"a Tab", "a\tb", {a, Key::tab, b}},
        {"CR LF, LF and CR end a line each",
         "a\r\nb\na\rb",
         {a, Key::enter, b, Key::enter, a, Key::enter, b}},
        {"empty lines", "\r\n\r\n\n", {Key::enter, Key::enter, Key::enter}},
        {"a line end last", "a\r", {a, Key::enter}},
        {"other control characters dropped",
         "\x16"
         "a\x1b\x7f\x08"
         "b\x01",
         {a, b}},
        {"a C1 control dropped", "a\u0085b", {a, b}},
        {"what code page 866 lacks is dropped", "a\u00e9\u20acb", {a, b}},
        {"bytes that are no character dropped", "a\xC0\x80\xE0\x80\xAF\nb", {a, Key::enter, b}},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(pastedKeys(c.utf8)), describe(c.keys)) << c.name;
}

}  // namespace
}  // namespace af
