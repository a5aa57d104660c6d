#pragma once
// The real graphics screen with keys from a script, for tests that check a
// stage through the screen model's cells and pixels. When the script is used
// up the display reports the end of input, as a pipe at its end does.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/cp866.h"
#include "platform/screen/graphics_display.h"
#include "screen/main_screen.h"
#include "temp_folder.h"

namespace af::test {

// One entry of a script: typed text (UTF-8, typed as code page 866), a key,
// a key pressed several times, or a poll that finds no key.
struct Step {
    std::vector<std::optional<Key>> keys;

    Step(const char* utf8) {
        for (const char c : cp866(utf8))
            keys.emplace_back(Key::character(static_cast<std::uint8_t>(c)));
    }
    Step(Key key) : keys{key} {}
    static Step repeat(Key key, int times) {
        Step step{""};
        step.keys.assign(static_cast<std::size_t>(times), key);
        return step;
    }
    static Step idlePoll() {
        Step step{""};
        step.keys.emplace_back(std::nullopt);
        return step;
    }
};

struct ScriptedScreen {
    std::deque<std::optional<Key>> keys;
    // The screen as it stood when the script's last key was read.
    std::optional<ScreenModel> atLastKey;
    // Every screen the display presented, in order, with the cells changed
    // since the one before marked dirty; kept only when asked for, since a
    // long script would keep a whole screen for every key.
    bool keepPresented = false;
    std::vector<ScreenModel> presented;
    // Keys come as a person types them: the look right after a key finds
    // none (the next one is not pressed yet), and the wait gets it. With
    // `queued` they all wait at once, as a paste's do, and every read gets
    // the next.
    bool queued = false;
    // Where the display last said typing goes, as it stood at every read.
    std::optional<CellPosition> typing;
    std::vector<std::optional<CellPosition>> typingAtReads;

    // Plays `keys`; a null entry is a read that finds no key.
    class Player final : public Presenter {
    public:
        explicit Player(ScriptedScreen& owner) : owner_(owner) {}
        void present(const ScreenModel& screen) override {
            if (owner_.keepPresented) owner_.presented.push_back(screen);
        }
        KeyRead readKey(KeyWait wait) override {
            if (wait == KeyWait::none && std::exchange(gaveKey_, false) && !owner_.queued)
                return KeyRead{KeyReadStatus::none, {}};
            owner_.typingAtReads.push_back(owner_.typing);
            if (owner_.keys.empty()) return KeyRead{KeyReadStatus::ended, {}};
            const std::optional<Key> key = owner_.keys.front();
            owner_.keys.pop_front();
            if (owner_.keys.empty()) owner_.atLastKey = owner_.display.screen();
            gaveKey_ = key.has_value();
            return key ? KeyRead{KeyReadStatus::key, *key} : KeyRead{KeyReadStatus::none, {}};
        }
        void notify(std::string_view) override {}
        bool showTypingCursor(std::optional<CellPosition> at) override {
            owner_.typing = at;
            return true;
        }

    private:
        ScriptedScreen& owner_;
        bool gaveKey_ = false;
    };
    // F12's pictures go to a folder of the screen's own, removed with it.
    TempFolder shots;
    GraphicsDisplay display{std::make_unique<Player>(*this), shots.path};

    // The main screen as start-up leaves it.
    ScriptedScreen() {
        display.enterGraphicsMode();
        drawMainScreen(display);
    }
    ScriptedScreen(const ScriptedScreen&) = delete;
    ScriptedScreen& operator=(const ScriptedScreen&) = delete;

    void script(const std::vector<Step>& steps) {
        for (const Step& step : steps) keys.insert(keys.end(), step.keys.begin(), step.keys.end());
    }

    const ScreenModel& screen() const { return display.screen(); }
};

// The characters of `length` cells from (row, column); "?" for a cell without
// text.
inline std::string cellText(const ScreenModel& screen, int row, int column, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        const auto cell = cellAt(screen, row, column + i);
        text += cell ? static_cast<char>(cell->character) : '?';
    }
    return text;
}

// The pixels of the cells from (row, column) on, `length` cells: equal on
// both screens.
inline bool sameCells(const ScreenModel& a, const ScreenModel& b, int row, int column, int length) {
    for (int y = 16 * (row - 1); y < 16 * row; ++y)
        for (int x = 8 * (column - 1); x < 8 * (column - 1 + length); ++x)
            if (pixelAt(a, x, y) != pixelAt(b, x, y)) return false;
    return true;
}

}  // namespace af::test
