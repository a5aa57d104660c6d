#include "help/help_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/help_text.h"
#include "shell/cp866.h"

namespace af {
namespace {

// Records the text operations in order; the page uses nothing else.
struct RecordingDisplay : Display {
    std::vector<std::string> calls;

    void enterGraphicsMode() override { calls.push_back("graphics"); }
    void clearScreen() override { calls.push_back("clear"); }
    void moveCursor(int row, int column) override {
        calls.push_back("move " + std::to_string(row) + " " + std::to_string(column));
    }
    CellPosition cursor() const override { return {}; }
    void setColour(int colour) override { calls.push_back("colour " + std::to_string(colour)); }
    void writeText(std::string_view text) override { calls.push_back("text " + std::string(text)); }
    void writeLine(std::string_view text) override { calls.push_back("line " + std::string(text)); }
    void rubOut() override { calls.push_back("rubOut"); }
    void drawLine(int, int, int, int, int) override { calls.push_back("drawLine"); }
    void drawFrame(int, int, int, int, int) override { calls.push_back("drawFrame"); }
    void fillBox(int, int, int, int, int) override { calls.push_back("fillBox"); }
    void drawCircle(int, int, int, int) override { calls.push_back("drawCircle"); }
    void drawArc(int, int, int, int, double, double) override { calls.push_back("drawArc"); }
    void fillArea(int, int, int) override { calls.push_back("fillArea"); }
    std::optional<Key> pollKey() override { return std::nullopt; }
    void waitForKey() override {}
    void consumeKey() override {}
    void showText(std::string_view) override { calls.push_back("showText"); }
    bool graphics() const override { return true; }
};

TEST(HelpScreen, EachRowIsBlankedThenWrittenInWhite) {
    RecordingDisplay display;
    drawHelpPage(display, 100);
    ASSERT_EQ(display.calls.size(), 16u * 5u);
    for (int i = 0; i < 16; ++i) {
        const std::string move = "move " + std::to_string(11 + i) + " 2";
        const std::size_t at = static_cast<std::size_t>(i) * 5;
        const std::vector<std::string> row(display.calls.begin() + static_cast<long>(at),
                                           display.calls.begin() + static_cast<long>(at + 5));
        const std::vector<std::string> expected = {
            move, "line " + std::string(15, ' '), "colour 15", move,
            "line " + helpText()[static_cast<std::size_t>(99 + i)]};
        EXPECT_EQ(row, expected) << "row " << 11 + i;
    }
}

TEST(HelpScreen, PagesShowTheirLines) {
    struct Case {
        int top;
        int row;
        const char* utf8;
    };
    const Case cases[] = {
        {1, 11, "Программа для"},   {1, 26, "до 20 кораблей."},  {16, 11, "до 20 кораблей."},
        {16, 26, "Итак, D - тех-"}, {233, 11, "которому соот-"}, {233, 26, "==============="},
    };
    for (const Case& c : cases) {
        RecordingDisplay display;
        drawHelpPage(display, c.top);
        const std::size_t text = static_cast<std::size_t>(c.row - 11) * 5 + 4;
        ASSERT_LT(text, display.calls.size());
        EXPECT_EQ(display.calls[text], "line " + cp866(c.utf8))
            << "top " << c.top << " row " << c.row;
        EXPECT_EQ(display.calls[text - 1], "move " + std::to_string(c.row) + " 2")
            << "top " << c.top << " row " << c.row;
    }
}

}  // namespace
}  // namespace af
