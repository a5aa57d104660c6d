#pragma once
// The scripted display that also remembers where each text was written and
// keeps it across clearScreen, for stages whose screens are cleared before a
// test can look (the verdict screens, endRun).

#include <string>
#include <string_view>
#include <vector>

#include "script_display.h"

namespace af::test {

struct Placed {
    int row = 0;  // 0 with the text "<clear>" marks a clearScreen
    int column = 0;
    std::string text;
};

class PlacedDisplay : public ScriptDisplay {
public:
    std::vector<Placed> placed;

    void clearScreen() override {
        placed.push_back({0, 0, "<clear>"});
        ScriptDisplay::clearScreen();
    }
    void writeText(std::string_view text) override {
        placed.push_back({at.row, at.column, std::string(text)});
        ScriptDisplay::writeText(text);
    }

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
};

}  // namespace af::test
