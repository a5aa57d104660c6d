#pragma once
// The Display on the 640x480 graphics screen model. Where the screen is shown
// and where keys come from is the presenter's business: a headless run, the
// terminal view or the window each hand in their two callbacks.

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "base/display.h"
#include "platform/screen_model.h"

namespace af {

enum class KeyReadStatus { key, none, ended };

struct KeyRead {
    KeyReadStatus status = KeyReadStatus::none;
    Key key{};
};

struct Presenter {
    // Shows the screen; the cells changed since the last call are marked in
    // ScreenModel::dirty, which the display clears afterwards.
    std::function<void(ScreenModel&)> present;
    // The next key, waiting at most timeout_ms (-1: until one comes); `ended`
    // when no key can come any more.
    std::function<KeyRead(int timeout_ms)> readKey;
    // Told what became of an F12 screenshot (the file's name, or why it
    // failed); may be empty.
    std::function<void(std::string_view message)> notify;
};

class GraphicsDisplay final : public Display {
public:
    explicit GraphicsDisplay(Presenter presenter, std::filesystem::path screenshotFolder = ".");

    void enterGraphicsMode() override;
    void clearScreen() override;
    void moveCursor(int row, int column) override;
    CellPosition cursor() const override;
    void setColour(Colour colour) override;
    void writeText(std::string_view text) override;
    void writeLine(std::string_view text) override;
    void rubOut() override;

    void drawLine(int x1, int y1, int x2, int y2, Colour colour) override;
    void drawFrame(int x1, int y1, int x2, int y2, Colour colour) override;
    void fillBox(int x1, int y1, int x2, int y2, Colour colour) override;
    void drawCircle(int x, int y, int radius, Colour colour) override;
    void drawArc(int x, int y, int radius, Colour colour, double from, double to) override;
    void fillArea(int x, int y, Colour colour) override;

    // Shows what changed, then waits a few milliseconds for a key so that
    // polling loops leave the processor idle.
    std::optional<Key> pollKey() override;
    void waitForKey() override;
    void consumeKey() override;

    // Like the host's `type`: CR LF or LF ends a line, a TAB advances to the
    // next 8-column stop, other control bytes are dropped, Ctrl-Z ends the
    // text. Only the end that stays on the screen is read.
    void showText(const TextFile& file) override;

    bool graphics() const override { return true; }

    const ScreenModel& screen() const { return screen_; }

private:
    void presentChanges();
    // The next key other than F12 (which is served here), or ended/none.
    KeyRead readKey(int timeout_ms);

    ScreenModel screen_;
    Presenter presenter_;
    std::filesystem::path screenshotFolder_;
    std::optional<Key> queued_;  // the key a waitForKey saw and left
};

}  // namespace af
