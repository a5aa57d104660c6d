#include "help/option_steps.h"

#include <gtest/gtest.h>

namespace af {
namespace {

TEST(OptionSteps, Selection) {
    struct Case {
        const char* name;
        OptionItem from;
        Key key;
        OptionItem expected;
    };
    const Case cases[] = {
        {"Down from drive mass", OptionItem::driveMass, Key::down, OptionItem::speed},
        {"Down from speed wraps", OptionItem::speed, Key::down, OptionItem::driveMass},
        {"Up from drive mass wraps", OptionItem::driveMass, Key::up, OptionItem::speed},
        {"Up from speed", OptionItem::speed, Key::up, OptionItem::driveMass},
        {"PgUp", OptionItem::speed, Key::pgUp, OptionItem::speed},
        {"PgDn", OptionItem::driveMass, Key::pgDn, OptionItem::driveMass},
        {"Esc", OptionItem::speed, Key::esc, OptionItem::speed},
        {"Enter", OptionItem::driveMass, Key::enter, OptionItem::driveMass},
    };
    for (const Case& c : cases) EXPECT_EQ(selectionAfterKey(c.from, c.key), c.expected) << c.name;
}

TEST(OptionSteps, DriveMassLimit) {
    struct Case {
        const char* name;
        float from;
        Key key;
        float expected;
    };
    const Case cases[] = {
        {"PgUp", 50.0f, Key::pgUp, 51.0f},
        {"PgDn", 50.0f, Key::pgDn, 49.0f},
        {"PgUp to the top", 99.0f, Key::pgUp, 100.0f},
        {"PgUp at the top", 100.0f, Key::pgUp, 100.0f},
        {"PgDn to the bottom", 1.0f, Key::pgDn, 0.0f},
        {"PgDn at the bottom", 0.0f, Key::pgDn, 0.0f},
        {"Up", 50.0f, Key::up, 50.0f},
        {"Down", 50.0f, Key::down, 50.0f},
        {"Esc", 50.0f, Key::esc, 50.0f},
        {"Alt+A", 50.0f, Key::altA, 50.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(driveMassLimitAfterKey(c.from, c.key), c.expected) << c.name;
}

TEST(OptionSteps, MinSpeedGainSingleSteps) {
    struct Case {
        const char* name;
        float from;
        Key key;
        float expected;
    };
    const Case cases[] = {
        {"PgUp", 0.025f, Key::pgUp, 0.025f - 0.005f},
        {"PgDn", 0.025f, Key::pgDn, 0.025f + 0.005f},
        {"PgUp below zero", 0.003f, Key::pgUp, 0.0f},
        {"PgUp at zero", 0.0f, Key::pgUp, 0.0f},
        // Reaching 1 takes the step off again, which in float does not land
        // back where it started.
        {"PgDn onto 1 is taken back", 0x1.ffffe6p-1f, Key::pgDn, 0x1.ffffe8p-1f},
        {"Up", 0.025f, Key::up, 0.025f},
        {"Enter", 0.025f, Key::enter, 0.025f},
        {"Esc", 0.025f, Key::esc, 0.025f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(minSpeedGainAfterKey(c.from, c.key), c.expected) << c.name;
}

TEST(OptionSteps, PgUpFromTheStartReachesZeroAndStays) {
    float gain = 0.025f;
    for (int i = 0; i < 5; ++i) gain = minSpeedGainAfterKey(gain, Key::pgUp);
    EXPECT_EQ(gain, 0.0f);  // shown as 1 - 0 = 1.000
    for (int i = 0; i < 3; ++i) gain = minSpeedGainAfterKey(gain, Key::pgUp);
    EXPECT_EQ(gain, 0.0f);
}

// From the start value the float sums never land on 1: they pass 0.995 at
// 0x1.fd708ap-1 and end just below 1, where the shown 1 - gain is 0.000.
// Summed in double the run would stop at 0.995 and show 0.005; stepped in
// double and rounded back to float it would stop one float lower.
TEST(OptionSteps, PgDnHeldStopsJustBelowOne) {
    float gain = 0.025f;
    for (int i = 0; i < 300; ++i) gain = minSpeedGainAfterKey(gain, Key::pgDn);
    EXPECT_EQ(gain, 0x1.ffffe8p-1f);
    EXPECT_LT(gain, 1.0f);
    EXPECT_LT(1.0 - gain, 0.0005);  // rounds to 0.000
    EXPECT_EQ(minSpeedGainAfterKey(gain, Key::pgDn), gain);
}

TEST(OptionSteps, MinSpeedGainDriftsInSinglePrecision) {
    constexpr int steps = 100;
    float single = 0.025f;
    double twice = 0.025f;
    for (int i = 0; i < steps; ++i) {
        single = single + 0.005f;
        twice = twice + 0.005;
    }
    // Pins the accumulated float drift: 0.524999678 rather than 0.525. Only
    // has teeth while a double sum really parts from it.
    ASSERT_NE(single, static_cast<float>(twice));

    float gain = 0.025f;
    for (int i = 0; i < steps; ++i) gain = minSpeedGainAfterKey(gain, Key::pgDn);
    EXPECT_EQ(gain, single);
    EXPECT_EQ(gain, 0x1.0cccc2p-1f);
}

}  // namespace
}  // namespace af
