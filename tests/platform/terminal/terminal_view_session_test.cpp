// A whole session in the terminal view (the editor with its help and
// options, then the design dialogue), its bytes checked against those the
// view wrote for the same session before: the art's shortcuts must never
// change what a terminal is sent.
//
// The bytes are kept as frames (split where each hides the cursor), one line
// of length and hash a frame, in tests/platform/terminal/fixtures/. After a deliberate
// change of what is written, ANTIFLEET_WRITE_GOLDEN=1 writes the file again.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../../support/pseudo_terminal.h"
#include "base/cp866.h"
#include "base/run_end.h"
#include "design/dialogue.h"
#include "fleet/editor.h"
#include "platform/screen/graphics_display.h"
#include "platform/terminal/terminal_view.h"
#include "screen/main_screen.h"

namespace af {
namespace {

// Keys one at a time, as a person types: the poll right after a key finds
// none, so the pass after it runs and the display waits for the next.
class Typist final : public Presenter {
public:
    Typist(Presenter& shown, std::deque<Key> keys) : shown_(shown), keys_(std::move(keys)) {}
    void present(const ScreenModel& screen) override { shown_.present(screen); }
    KeyRead readKey(KeyWait wait) override {
        if (wait == KeyWait::none) return {KeyReadStatus::none, {}};
        if (keys_.empty()) return {KeyReadStatus::ended, {}};
        const Key key = keys_.front();
        keys_.pop_front();
        return {KeyReadStatus::key, key};
    }
    void notify(std::string_view message) override { shown_.notify(message); }

private:
    Presenter& shown_;
    std::deque<Key> keys_;
};

std::deque<Key> sessionKeys() {
    std::deque<Key> keys;
    const auto type = [&](std::string_view utf8) {
        for (const char c : cp866(utf8))
            keys.push_back(Key::character(static_cast<std::uint8_t>(c)));
    };
    const auto press = [&](Key key, int times = 1) {
        for (int i = 0; i < times; ++i) keys.push_back(key);
    };
    // Own techs, with a typing slip taken back.
    type("12");
    press(Key::backspace, 2);
    type("5");
    press(Key::enter);
    for (const char* tech : {"6", "4", "3"}) {
        type(tech);
        press(Key::enter);
    }
    press(Key::altI, 3);
    // Ship 1 whole, then round the fields and up and down the rows.
    for (const char* value : {"Raider", "10", "1", "8", "12", "0", "1", "3", "3", "4", "3"}) {
        type(value);
        press(Key::enter);
    }
    press(Key::tab, 3);
    press(Key::down);
    type("7");
    press(Key::down);
    press(Key::up, 2);
    press(Key::down, 3);
    press(Key::tab);
    press(Key::down);
    press(Key::tab, 15);
    type("Щит");
    press(Key::backspace);
    // The help, scrolled, and the options, changed.
    press(Key::altH);
    press(Key::pgDn, 2);
    press(Key::down, 3);
    press(Key::up);
    press(Key::pgUp);
    press(Key::esc);
    press(Key::altA);
    press(Key::pgDn, 2);
    press(Key::down);
    press(Key::pgUp);
    press(Key::enter);
    press(Key::esc);
    // The design of ship 1.
    for (const char* answer : {"10", "90", "80", "10000", "N"}) {
        type(answer);
        press(Key::enter);
    }
    return keys;
}

// The bytes of a session in the terminal view.
std::string sessionBytes(ColourDepth colours) {
    test::PseudoTerminal pty(35, 100);
    EXPECT_TRUE(pty.opened()) << "no pseudo-terminal";
    {
        PresenterOpening opening = openTerminalView(pty.slave, pty.slave, colours);
        EXPECT_TRUE(opening.presenter) << opening.problem;
        if (!opening.presenter) return {};
        GraphicsDisplay display(std::make_unique<Typist>(*opening.presenter, sessionKeys()));
        Program program;
        try {
            display.enterGraphicsMode();
            drawMainScreen(display);
            if (runEditor(program, display) == EditorExit::design)
                runDesignDialogue(program, display);
        } catch (const InputEnded&) {
        }
    }
    return pty.output();
}

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// One line a frame: its length and hash.
std::vector<std::string> frames(const std::string& bytes) {
    constexpr std::string_view start = "\x1b[?25l";
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < bytes.size()) {
        std::size_t next = bytes.find(start, from + 1);
        if (next == std::string::npos) next = bytes.size();
        const std::string_view frame(bytes.data() + from, next - from);
        char line[64];
        std::snprintf(line, sizeof line, "%zu %016llx", frame.size(),
                      static_cast<unsigned long long>(fnv1a(frame)));
        lines.emplace_back(line);
        from = next;
    }
    return lines;
}

TEST(TerminalViewSession, WritesTheBytesItWroteBefore) {
    struct Case {
        const char* name;
        ColourDepth colours;
    };
    const Case cases[] = {
        {"ansi16", ColourDepth::ansi16},
        {"truecolor", ColourDepth::truecolor},
    };
    const std::string path = std::string(ANTIFLEET_SOURCE_DIR) +
                             "/tests/platform/terminal/fixtures/terminal_view_session.txt";
    std::ostringstream written;
    std::ifstream golden(path);
    const bool rewrite = std::getenv("ANTIFLEET_WRITE_GOLDEN") != nullptr;
    ASSERT_TRUE(rewrite || golden) << "no " << path;
    std::string line;
    std::getline(golden, line);  // what the file is
    written << "# frames of the terminal view session: length, FNV-1a hash\n";
    for (const Case& c : cases) {
        const std::vector<std::string> got = frames(sessionBytes(c.colours));
        EXPECT_GT(got.size(), 100u) << c.name << ": a session of many frames";
        written << c.name << ' ' << got.size() << '\n';
        for (const std::string& frame : got) written << frame << '\n';
        if (rewrite) continue;
        std::string name;
        std::size_t count = 0;
        golden >> name >> count;
        ASSERT_EQ(name, c.name);
        EXPECT_EQ(got.size(), count) << c.name << ": frames";
        std::getline(golden, line);
        for (std::size_t i = 0; i < count; ++i) {
            std::getline(golden, line);
            if (i < got.size()) {
                EXPECT_EQ(got[i], line) << c.name << ": frame " << i;
            }
        }
    }
    if (rewrite) std::ofstream(path) << written.str();
}

}  // namespace
}  // namespace af
