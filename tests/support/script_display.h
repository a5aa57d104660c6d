#pragma once
// A display for tests of what a stage writes, not how it looks: keys come
// from a script, written text is kept as a transcript ("\n" where a line
// ends) and, with its place, in a list that keeps it across clearScreen (for
// stages whose screens are cleared before a test can look: the verdict
// screens, endRun). Colours and pixels are ignored. When the script is used
// up, pollKey throws InputEnded as scripted input does.
//
// Tests of how a screen looks use ScriptedScreen (scripted_screen.h), the
// real screen model.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/display.h"
#include "base/run_end.h"

namespace af::test {

struct Placed {
    int row = 0;  // 0 with the text "<clear>" marks a clearScreen
    int column = 0;
    std::string text;
};

class ScriptDisplay : public Display {
public:
    // Queues the bytes as keys.
    void type(std::string_view bytes) {
        for (const char c : bytes) keys.push_back(Key::character(static_cast<std::uint8_t>(c)));
    }
    void press(Key key) { keys.push_back(key); }
    // A poll that finds no key.
    void idlePoll() { keys.push_back(std::nullopt); }

    std::deque<std::optional<Key>> keys;
    // What is on the screen since the last clearScreen, as text.
    std::string transcript;
    // Every text written, in order, with clearScreen marked.
    std::vector<Placed> placed;
    CellPosition at;
    int rubOuts = 0;
    // Where the stage last said typing goes, and that at every poll.
    std::optional<CellPosition> typing;
    std::vector<std::optional<CellPosition>> typingAtPolls;

    // How often `text` was written at exactly that place.
    int count(int row, int column, std::string_view text) const {
        int n = 0;
        for (const Placed& p : placed) n += p.row == row && p.column == column && p.text == text;
        return n;
    }
    // How often `text` was written anywhere.
    int count(std::string_view text) const {
        int n = 0;
        for (const Placed& p : placed) n += p.text == text;
        return n;
    }
    // The written texts of one kind in order, e.g. every "Ship #" line.
    std::vector<std::string> startingWith(std::string_view prefix) const {
        std::vector<std::string> texts;
        for (const Placed& p : placed)
            if (p.text.starts_with(prefix)) texts.push_back(p.text);
        return texts;
    }

    void enterGraphicsMode() override {}
    void clearScreen() override {
        placed.push_back({0, 0, "<clear>"});
        transcript.clear();
        at = {};
    }
    void moveCursor(int row, int column) override { at = {row, column}; }
    CellPosition cursor() const override { return at; }
    void setColour(Colour) override {}
    void writeText(std::string_view text) override {
        placed.push_back({at.row, at.column, std::string(text)});
        transcript += text;
        at.column += static_cast<int>(text.size());
    }
    void writeLine(std::string_view text) override {
        writeText(text);
        transcript += '\n';
        at = {at.row + 1, 1};
    }
    void rubOut() override {
        ++rubOuts;
        if (!transcript.empty() && transcript.back() != '\n') transcript.pop_back();
        if (at.column > 1) --at.column;
    }
    void drawLine(int, int, int, int, Colour) override {}
    void drawFrame(int, int, int, int, Colour) override {}
    void fillBox(int, int, int, int, Colour) override {}
    void drawCircle(int, int, int, Colour) override {}
    void drawArc(int, int, int, Colour, double, double) override {}
    void fillArea(int, int, Colour) override {}
    std::optional<Key> pollKey() override {
        typingAtPolls.push_back(typing);
        if (keys.empty()) throw InputEnded();
        const std::optional<Key> key = keys.front();
        keys.pop_front();
        return key;
    }
    void waitForKey() override {}
    void consumeKey() override {
        if (!keys.empty()) keys.pop_front();
    }
    // The file's bytes as they are.
    void showText(const TextFile& file) override {
        std::string bytes(file.size, '\0');
        bytes.resize(file.read(0, bytes));
        transcript += bytes;
    }
    bool graphics() const override { return false; }
    void showTypingCursor(std::optional<CellPosition> where) override { typing = where; }
};

}  // namespace af::test
