#include "help/advanced_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_display.h"

namespace af {
namespace {

TEST(AdvancedOptions, ValueRows) {
    struct Case {
        const char* name;
        float driveMassLimit;
        float minSpeedGain;
        const char* driveMassRow;
        const char* speedRow;
    };
    const Case cases[] = {
        {"start values", 50.0f, 0.025f, "limit= 50%", "limit=  0.975"},
        {"top and no gain", 100.0f, 0.0f, "limit=100%", "limit=  1.000"},
        {"bottom and gain just below 1", 0.0f, 0x1.ffffe8p-1f, "limit=  0%", "limit=  0.000"},
        {"after drift", 7.0f, 0x1.0cccc2p-1f, "limit=  7%", "limit=  0.475"},
    };
    for (const Case& c : cases) {
        const DesignSettings settings{false, c.driveMassLimit, c.minSpeedGain};
        EXPECT_EQ(optionValueRow(OptionItem::driveMass, settings), c.driveMassRow) << c.name;
        EXPECT_EQ(optionValueRow(OptionItem::speed, settings), c.speedRow) << c.name;
    }
}

TEST(AdvancedOptions, SelectedItemIsDrawnLastInYellow) {
    struct Case {
        OptionItem selected;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> driveMassIn = {"move 13 2", "line Drive mass", "move 14 2",
                                                  "line limit= 50%"};
    const std::vector<std::string> speedIn = {"move 15 2", "line 'Clever' Speed", "move 16 2",
                                              "line limit=  0.975"};
    auto join = [](const char* colourA, const std::vector<std::string>& a, const char* colourB,
                   const std::vector<std::string>& b) {
        std::vector<std::string> all{colourA};
        all.insert(all.end(), a.begin(), a.end());
        all.push_back(colourB);
        all.insert(all.end(), b.begin(), b.end());
        return all;
    };
    const Case cases[] = {
        {OptionItem::driveMass, join("colour 15", speedIn, "colour 14", driveMassIn)},
        {OptionItem::speed, join("colour 15", driveMassIn, "colour 14", speedIn)},
    };
    for (const Case& c : cases) {
        RecordingDisplay display;
        drawOptionItems(display, DesignSettings{}, c.selected);
        EXPECT_EQ(display.calls, c.expected)
            << (c.selected == OptionItem::driveMass ? "drive mass" : "speed") << " selected";
    }
}

}  // namespace
}  // namespace af
