#pragma once
// The Display on the 640x480 graphics screen model. Where the screen is shown
// and where keys come from is the presenter's business: a headless run, the
// terminal view or the window.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/display.h"
#include "base/keys.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/screenshot_file.h"

namespace af {

enum class KeyReadStatus { key, none, ended };

struct KeyRead {
    KeyReadStatus status = KeyReadStatus::none;
    Key key{};
};

// Shows the screen model somewhere and delivers its keys.
class Presenter {
public:
    virtual ~Presenter() = default;

    // Shows the screen; the cells changed since the last call are marked in
    // ScreenModel::dirty, which the display clears afterwards.
    virtual void present(const ScreenModel& screen) = 0;
    // The next key, waiting as `wait` allows; `ended` when no key can come
    // any more. Waiting for a key may also end with none when the presenter
    // was woken for its own business (a resize it has redrawn for).
    virtual KeyRead readKey(KeyWait wait) = 0;
    // Told what became of an F12 screenshot (the file's name, or why it
    // failed).
    virtual void notify(std::string_view message) = 0;
    // Told where the next typed character will appear (none: nothing is
    // typed) when that changes. A presenter that shows a cursor of its own
    // returns true and shows it with the present that follows, which then
    // comes even when no cell changed.
    virtual bool showTypingCursor(std::optional<CellPosition>) { return false; }
    // Display::closeAsAltQ, for a presenter with a window to close.
    virtual void closeAsAltQ(bool) {}
};

// A presenter that could be opened, or why none could.
struct PresenterOpening {
    std::unique_ptr<Presenter> presenter;  // empty when none could be opened
    std::string problem;                   // then why, as a sentence for the user
};

class GraphicsDisplay final : public Display {
public:
    // F12's screenshots go to `screenshotFolder`, encoded by `encode`.
    explicit GraphicsDisplay(std::unique_ptr<Presenter> presenter,
                             std::filesystem::path screenshotFolder = ".",
                             PngEncoder encode = encodePng);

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

    // Shows what changed, then gives the key there is without waiting; but
    // after a poll that found none it waits until a key comes. The stages'
    // loops draw what a key changed in the pass after it at the latest, so
    // a pass without a key that follows a pass without a key changes
    // nothing: skipping such passes looks the same and costs nothing.
    //
    // F12 is the display's own: it saves the screen once the program has
    // acted on every key before it, as the player then sees it. With F12
    // next, a poll right after a key gives no key, so that the pass after
    // that key runs; the poll after it saves the screen and drops the F12.
    std::optional<Key> pollKey() override;
    void waitForKey() override;
    void consumeKey() override;

    // Like the host's `type`: CR LF or LF ends a line, a TAB advances to the
    // next 8-column stop, other control bytes are dropped, Ctrl-Z ends the
    // text. Only the end that stays on the screen is read.
    void showText(const TextFile& file) override;

    bool graphics() const override { return true; }

    void showTypingCursor(std::optional<CellPosition> at) override { typing_ = at; }
    void closeAsAltQ(bool hold) override { presenter_->closeAsAltQ(hold); }
    std::vector<std::string> failedScreenshots() const override { return failedScreenshots_; }

    const ScreenModel& screen() const { return screen_; }

private:
    void presentChanges();
    // The screen as it stands to the next free antifleet-NNN.png; the
    // presenter is told what became of it.
    void takeScreenshot();

    ScreenModel screen_;
    std::unique_ptr<Presenter> presenter_;
    std::filesystem::path screenshotFolder_;
    PngEncoder encode_;
    std::optional<Key> queued_;  // read but not yet given: left by waitForKey, or F12
    // The last poll found no key: the pass after the last key has run.
    bool caughtUp_ = false;
    // The last poll gave a key: the pass after it has yet to draw its part of
    // the key's frame, so this poll presents nothing.
    bool afterKey_ = false;
    std::optional<CellPosition> typing_;           // as the stage last said
    std::optional<CellPosition> presenterTyping_;  // as the presenter was last told
    std::vector<std::string> failedScreenshots_;
};

}  // namespace af
