/*
 * Stands in for a real display by adding one string to a public list for each mode, text or
 * drawing call, so a test can compare the list with what it expects. Queries and key calls add
 * nothing and give fixed answers.
 */
#pragma once
// A display for tests that records the operations it is asked for, in order,
// one readable string each.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/display.h"

namespace af {

struct RecordingDisplay : Display {
    std::vector<std::string> calls;

    void enterGraphicsMode() override { calls.push_back("graphics"); }
    void clearScreen() override { calls.push_back("clear"); }
    // Row comes first, so moveCursor(3, 4) is recorded as "move 3 4".
    void moveCursor(int row, int column) override {
        calls.push_back("move " + std::to_string(row) + " " + std::to_string(column));
    }
    // Stays the default position whatever moves were recorded.
    CellPosition cursor() const override { return {}; }
    void setColour(Colour colour) override {
        calls.push_back("colour " + std::to_string(colourIndex(colour)));
    }
    void writeText(std::string_view text) override { calls.push_back("text " + std::string(text)); }
    void writeLine(std::string_view text) override { calls.push_back("line " + std::string(text)); }
    void rubOut() override { calls.push_back("rubOut"); }
    // The shape calls drop their coordinates and colour, so a test sees their order but not where
    // they drew.
    void drawLine(int, int, int, int, Colour) override { calls.push_back("drawLine"); }
    void drawFrame(int, int, int, int, Colour) override { calls.push_back("drawFrame"); }
    void fillBox(int, int, int, int, Colour) override { calls.push_back("fillBox"); }
    void drawCircle(int, int, int, Colour) override { calls.push_back("drawCircle"); }
    void drawArc(int, int, int, Colour, double, double) override { calls.push_back("drawArc"); }
    void fillArea(int, int, Colour) override { calls.push_back("fillArea"); }
    // A loop that polls until a key comes would not end on this display.
    std::optional<Key> pollKey() override { return std::nullopt; }
    void waitForKey() override {}
    void consumeKey() override {}
    void showText(const TextFile&) override { calls.push_back("showText"); }
    bool graphics() const override { return true; }
};

}  // namespace af
