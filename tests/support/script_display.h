#pragma once
// A display for tests: keys come from a script, written text is kept as a
// transcript ("\n" where a line ends). Pixels are ignored. When the script
// is used up, pollKey throws InputEnded as scripted input does.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "base/display.h"
#include "base/run_end.h"

namespace af::test {

class ScriptDisplay : public Display {
public:
    // Queues the bytes as keys; a null entry is a poll that finds no key.
    void type(std::string_view bytes) {
        for (const char c : bytes) keys.push_back(Key::character(static_cast<std::uint8_t>(c)));
    }
    void press(Key key) { keys.push_back(key); }
    void idlePoll() { keys.push_back(std::nullopt); }

    std::deque<std::optional<Key>> keys;
    std::string transcript;
    CellPosition at;
    int rubOuts = 0;

    void enterGraphicsMode() override {}
    void clearScreen() override {
        transcript.clear();
        at = {};
    }
    void moveCursor(int row, int column) override { at = {row, column}; }
    CellPosition cursor() const override { return at; }
    void setColour(Colour) override {}
    void writeText(std::string_view text) override {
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
};

}  // namespace af::test
