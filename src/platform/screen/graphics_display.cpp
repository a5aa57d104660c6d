#include "platform/screen/graphics_display.h"

#include <cassert>
#include <string>
#include <utility>

#include "base/run_end.h"
#include "platform/screen/screenshot_file.h"

namespace af {

namespace {

// Blanks from `column` to the next 8-column stop.
std::size_t tabBlanks(int column) {
    return static_cast<std::size_t>(8 - (column - 1) % 8);
}

}  // namespace

GraphicsDisplay::GraphicsDisplay(std::unique_ptr<Presenter> presenter,
                                 std::filesystem::path screenshotFolder, PngEncoder encode)
    : presenter_(std::move(presenter)),
      screenshotFolder_(std::move(screenshotFolder)),
      encode_(encode) {
    assert(presenter_);
}

void GraphicsDisplay::enterGraphicsMode() {
    af::clearScreen(screen_);
}
void GraphicsDisplay::clearScreen() {
    af::clearScreen(screen_);
}
void GraphicsDisplay::moveCursor(int row, int column) {
    af::moveCursor(screen_, row, column);
}
CellPosition GraphicsDisplay::cursor() const {
    return screen_.cursor;
}
void GraphicsDisplay::setColour(Colour colour) {
    af::setColour(screen_, colourIndex(colour));
}
void GraphicsDisplay::writeText(std::string_view text) {
    af::writeText(screen_, text);
}
void GraphicsDisplay::writeLine(std::string_view text) {
    af::writeLine(screen_, text);
}
void GraphicsDisplay::rubOut() {
    af::rubOut(screen_);
}

void GraphicsDisplay::drawLine(int x1, int y1, int x2, int y2, Colour colour) {
    af::drawLine(screen_, x1, y1, x2, y2, colourIndex(colour));
}
void GraphicsDisplay::drawFrame(int x1, int y1, int x2, int y2, Colour colour) {
    af::drawFrame(screen_, x1, y1, x2, y2, colourIndex(colour));
}
void GraphicsDisplay::fillBox(int x1, int y1, int x2, int y2, Colour colour) {
    af::fillBox(screen_, x1, y1, x2, y2, colourIndex(colour));
}
void GraphicsDisplay::drawCircle(int x, int y, int radius, Colour colour) {
    af::drawCircle(screen_, x, y, radius, colourIndex(colour));
}
void GraphicsDisplay::drawArc(int x, int y, int radius, Colour colour, double from, double to) {
    af::drawArc(screen_, x, y, radius, colourIndex(colour), from, to);
}
void GraphicsDisplay::fillArea(int x, int y, Colour colour) {
    af::fillArea(screen_, x, y, colourIndex(colour));
}

void GraphicsDisplay::presentChanges() {
    bool present = screen_.dirty.any();
    if (typing_ != presenterTyping_) {
        presenterTyping_ = typing_;
        if (presenter_->showTypingCursor(typing_)) present = true;
    }
    if (!present) return;
    presenter_->present(screen_);
    screen_.dirty.reset();
}

void GraphicsDisplay::takeScreenshot() {
    const ScreenshotResult shot = saveScreenshot(screen_, screenshotFolder_, encode_);
    if (!shot.saved) failedScreenshots_.push_back(shot.error);
    presenter_->notify(shot.saved ? shot.saved->string() : shot.error);
}

std::optional<Key> GraphicsDisplay::pollKey() {
    // A key's frame goes out whole, once, just before the wait that follows
    // it: right after a key the pass after it has yet to draw its part (the
    // next field's red heading), and presenting there would split the frame
    // into two writes, the first showing the cursor ahead of the heading.
    if (!afterKey_) presentChanges();
    afterKey_ = false;
    for (;;) {
        std::optional<Key> key = std::exchange(queued_, std::nullopt);
        if (!key) {
            const KeyRead read = presenter_->readKey(caughtUp_ ? KeyWait::forKey : KeyWait::none);
            if (read.status == KeyReadStatus::ended) throw InputEnded();
            if (read.status == KeyReadStatus::none) {
                caughtUp_ = true;
                return std::nullopt;
            }
            key = read.key;
        }
        if (*key != Key::f12) {
            caughtUp_ = false;
            afterKey_ = true;
            return key;
        }
        if (!caughtUp_) {
            // The pass after the key before F12 has yet to run: it runs on
            // this poll's nothing, and the next poll takes the picture.
            queued_ = key;
            caughtUp_ = true;
            return std::nullopt;
        }
        takeScreenshot();
    }
}

// Whoever waits has acted on every key before: an F12 now takes the screen
// as it stands.
void GraphicsDisplay::waitForKey() {
    presentChanges();
    for (;;) {
        if (queued_ == Key::f12) {
            queued_.reset();
            takeScreenshot();
        }
        if (queued_) return;
        const KeyRead read = presenter_->readKey(KeyWait::forKey);
        if (read.status == KeyReadStatus::ended) return;
        if (read.status == KeyReadStatus::key) queued_ = read.key;
    }
}

void GraphicsDisplay::consumeKey() {
    waitForKey();
    queued_.reset();
}

void GraphicsDisplay::showText(const TextFile& file) {
    for (const char c : textTail(file, screenRows)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\n') {
            af::writeLine(screen_, "");
        } else if (byte == '\t') {
            // The stops divide the row, so the blanks always fit; after a
            // full row they begin the next.
            af::writeText(screen_, std::string(tabBlanks(screen_.cursor.column), ' '));
        } else if (byte >= 0x20) {
            af::writeText(screen_, std::string_view(&c, 1));
        }
    }
}

}  // namespace af
