/*
 * Feeds short series of key-down, key-up and text events through windowKeyDown, windowKeyUp and
 * windowTextInput and compares the keys that come out. A key press can arrive as two events, the
 * key-down and then its text, so the WindowKeyboard passed to all three calls has to carry what
 * one leaves for the next, such as a chord whose text must not be typed as well. Keys from both
 * sources go into one list in event order. A full-screen toggle is followed beside that list,
 * because it gives no key.
 */
#include "platform/window_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace af {
namespace {

// Left and right Alt are separate bits, so both sides need rows of their own. Masks are joined
// with |: lCtrl | lAlt is 0x0140.
constexpr std::uint16_t lShift = 0x0001;
constexpr std::uint16_t lCtrl = 0x0040;
constexpr std::uint16_t lAlt = 0x0100;
constexpr std::uint16_t rAlt = 0x0200;
constexpr std::uint16_t lGui = 0x0400;

// One SDL keyboard event: a key-down, a key-up or a text input.
struct Event {
    enum class Kind { down, up, text } kind = Kind::down;
    int scancode = 0;
    std::uint16_t modifiers = 0;
    const char* text = "";
};

Event down(SdlScancode scancode, std::uint16_t modifiers = 0) {
    return {Event::Kind::down, static_cast<int>(scancode), modifiers, ""};
}
// Takes a plain int for keys that have no entry in SdlScancode, such as 27 for X.
Event downAt(int scancode, std::uint16_t modifiers = 0) {
    return {Event::Kind::down, scancode, modifiers, ""};
}
Event up() {
    return {Event::Kind::up, 0, 0, ""};
}
Event text(const char* utf8) {
    return {Event::Kind::text, 0, 0, utf8};
}

// SDL scancodes outside the program's key table.
constexpr int scancodeX = 27;
constexpr int scancode1 = 30;
constexpr int scancodeLeftAlt = 226;

// Turns keys into text so that two lists can be compared, and a failure read, as strings: x gives
// "char 120; ". The prefix keeps a character apart from an extended key with the same number, and
// an empty list gives an empty string.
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
        // The default makes each row without a fourth value also check that no toggle was asked
        // for.
        bool fullScreen = false;
    };
    // Control characters follow the letter's place in the alphabet: A is 1, S is 19. In code page
    // 866 Ж is 0x86 and б is 0xA1. The literal with the overlong bytes is split before its b
    // because b is a hex digit and would otherwise be read as part of the escape \x80.
    const Case cases[] = {
        {"Enter", {down(S::enter)}, {Key::enter}},
        {"Shift+Enter", {down(S::enter, lShift)}, {Key::enter}},
        {"keypad Enter", {down(S::keypadEnter)}, {Key::enter}},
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
        {"Alt+i and its text", {down(S::i, lAlt), text("i")}, {Key::altI}},
        {"Alt+q", {down(S::q, lAlt), text("q")}, {Key::altQ}},
        {"Alt+a", {down(S::a, lAlt), text("a")}, {Key::altA}},
        {"Alt+s", {down(S::s, lAlt), text("s")}, {Key::altS}},
        {"Alt+h", {down(S::h, lAlt), text("h")}, {Key::altH}},
        {"Alt+Й on a Russian layout is Alt+Q", {down(S::q, lAlt), text("й")}, {Key::altQ}},
        {"right Alt", {down(S::s, rAlt), text("s")}, {Key::altS}},
        {"Shift+Alt+H", {down(S::h, lShift | lAlt), text("H")}, {Key::altH}},
        {"Alt+I under CapsLock and NumLock",
         {down(S::i, lAlt | sdlModCaps | sdlModNum), text("I")},
         {Key::altI}},
        {"Enter under CapsLock and NumLock",
         {down(S::enter, sdlModCaps | sdlModNum)},
         {Key::enter}},
        {"Ctrl+Alt+Q", {down(S::q, lCtrl | lAlt), text("q")}, {}},
        {"GUI+Q", {down(S::q, lGui), text("q")}, {}},
        {"Alt+x: no key, no x", {downAt(scancodeX, lAlt), text("x")}, {}},
        {"Ctrl+1: no key, no 1", {downAt(scancode1, lCtrl), text("1")}, {}},
        {"Ctrl+A is control byte 1", {down(S::a, lCtrl)}, {Key::character(1)}},
        {"Ctrl+Shift+S is 19, by the key's place",
         {down(S::s, lCtrl | lShift)},
         {Key::character(19)}},
        {"Ctrl+Alt+A is no key", {down(S::a, lCtrl | lAlt)}, {}},
        {"Alt pressed alone, then a letter",
         {downAt(scancodeLeftAlt, lAlt), up(), downAt(scancodeX), text("x")},
         {x}},
        {"a letter", {downAt(scancodeX), text("x")}, {x}},
        {"a letter under CapsLock",
         {downAt(scancodeX, sdlModCaps), text("X")},
         {Key::character('X')}},
        {"a Cyrillic letter", {downAt(scancodeX), text("Ж")}, {Key::character(0x86)}},
        {"what code page 866 lacks is dropped",
         {downAt(scancodeX), text("a€б")},
         {Key::character('a'), Key::character(0xA1)}},
        {"an overlong / is no character, nor an overlong NUL",
         {downAt(scancodeX), text("a\xE0\x80\xAF\xC0\x80"
                                  "b")},
         {Key::character('a'), Key::character('b')}},
        {"text of an input method, no key-down",
         {text("ab")},
         {Key::character('a'), Key::character('b')}},
        {"a held letter repeats",
         {downAt(scancodeX), text("x"), downAt(scancodeX), text("x")},
         {x, x}},
        {"a held Alt+I repeats",
         {down(S::i, lAlt), text("i"), down(S::i, lAlt), text("i")},
         {Key::altI, Key::altI}},
        {"only the chord's own text is dropped",
         {down(S::i, lAlt), text("i"), text("j")},
         {Key::altI, Key::character('j')}},
        {"text after the key-up is typed",
         {down(S::i, lAlt), up(), text("i")},
         {Key::altI, Key::character('i')}},
        {"Alt+Enter", {down(S::enter, lAlt)}, {}, true},
        {"Alt+keypad Enter", {down(S::keypadEnter, rAlt)}, {}, true},
        {"Ctrl+Alt+Enter", {down(S::enter, lCtrl | lAlt)}, {}},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so a chord still waiting for its text at the end of one row
        // cannot swallow the first letter of the next.
        WindowKeyboard keyboard;
        std::vector<Key> keys;
        bool fullScreen = false;
        for (const Event& e : c.events) {
            switch (e.kind) {
                case Event::Kind::down: {
                    const KeyDownResult result = windowKeyDown(keyboard, e.scancode, e.modifiers);
                    // A key-down without a key of its own adds nothing here; for a plain letter
                    // the key comes from the text event that follows.
                    if (result.key) keys.push_back(*result.key);
                    // Once set it stays set, so a toggle by any event of the row counts, whatever
                    // the later events return.
                    fullScreen = fullScreen || result.toggleFullScreen;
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
    }
}

}  // namespace
}  // namespace af
