// A whole session in the terminal view (the editor with its help and
// options, then the design dialogue), its bytes checked against those the
// view wrote for the same session before: the art's shortcuts must never
// change what a terminal is sent.
//
// The bytes are kept as frames (split where each hides the cursor), one line
// of length and hash a frame, in tests/platform/terminal/fixtures/. The first
// frame that differs is shown as it is written now, escaped, to be reviewed.
// After a deliberate change of what is written, ANTIFLEET_WRITE_GOLDEN=1
// writes the file again.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "../../support/pseudo_terminal.h"
#include "base/cp866.h"
#include "base/run_end.h"
#include "design/dialogue.h"
#include "fleet/editor.h"
#include "platform/launch/prepared_screens.h"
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
std::string sessionBytes(ColourDepth colours, std::span<const PreparedScreen> prepared) {
    test::PseudoTerminal pty(35, 100);
    EXPECT_TRUE(pty.opened()) << "no pseudo-terminal";
    {
        PresenterOpening opening =
            openTerminalView(pty.slave, pty.slave, colours, TerminalEncoding{}, prepared);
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

// The bytes split where each frame hides the cursor.
std::vector<std::string_view> frames(const std::string& bytes) {
    constexpr std::string_view start = "\x1b[?25l";
    std::vector<std::string_view> split;
    std::size_t from = 0;
    while (from < bytes.size()) {
        std::size_t next = bytes.find(start, from + 1);
        if (next == std::string::npos) next = bytes.size();
        split.emplace_back(bytes.data() + from, next - from);
        from = next;
    }
    return split;
}

// A frame's line in the golden file: its length and hash.
std::string frameLine(std::string_view frame) {
    char line[64];
    std::snprintf(line, sizeof line, "%zu %016llx", frame.size(),
                  static_cast<unsigned long long>(fnv1a(frame)));
    return line;
}

// A frame as text to review: ESC as \e, other control bytes and the
// backslash escaped, each cursor move (ESC [ row ; column H) on a line of
// its own; the characters written as they are.
std::string readable(std::string_view frame) {
    std::string text;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const auto byte = static_cast<unsigned char>(frame[i]);
        if (byte == 0x1b) {
            const std::size_t end = frame.find_first_not_of("0123456789;", i + 2);
            const bool move = i + 1 < frame.size() && frame[i + 1] == '[' &&
                              end != std::string_view::npos && frame[end] == 'H';
            if (move && !text.empty()) text += '\n';
            text += "\\e";
        } else if (byte == '\\') {
            text += "\\\\";
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        } else {
            text += static_cast<char>(byte);
        }
    }
    return text;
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
        // The art of the first screens taken as the program was built with
        // it changes no byte.
        const std::string bytes = sessionBytes(c.colours, {});
        EXPECT_EQ(sessionBytes(c.colours, preparedScreens()), bytes)
            << c.name << ": with the prepared screens";
        const std::vector<std::string_view> got = frames(bytes);
        EXPECT_GT(got.size(), 100u) << c.name << ": a session of many frames";
        written << c.name << ' ' << got.size() << '\n';
        for (const std::string_view frame : got) written << frameLine(frame) << '\n';
        if (rewrite) continue;
        std::string name;
        std::size_t count = 0;
        golden >> name >> count;
        ASSERT_EQ(name, c.name);
        EXPECT_EQ(got.size(), count) << c.name << ": frames";
        std::getline(golden, line);
        bool differed = false;  // the first frame that differs is shown, to review
        for (std::size_t i = 0; i < count; ++i) {
            std::getline(golden, line);
            if (i >= got.size()) continue;
            const std::string frame = frameLine(got[i]);
            EXPECT_EQ(frame, line)
                << c.name << ": frame " << i
                << (differed ? std::string() : ", as written now:\n" + readable(got[i]));
            differed = differed || frame != line;
        }
    }
    if (rewrite) std::ofstream(path) << written.str();
}

}  // namespace
}  // namespace af
