#include "platform/graphics_display.h"

#include <cassert>
#include <string>
#include <utility>

#include "base/run_end.h"
#include "platform/png_writer.h"

namespace af {

GraphicsDisplay::GraphicsDisplay(std::unique_ptr<Presenter> presenter,
                                 std::filesystem::path screenshotFolder)
    : presenter_(std::move(presenter)), screenshotFolder_(std::move(screenshotFolder)) {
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
void GraphicsDisplay::setColour(int colour) {
    af::setColour(screen_, colour);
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

void GraphicsDisplay::drawLine(int x1, int y1, int x2, int y2, int colour) {
    af::drawLine(screen_, x1, y1, x2, y2, colour);
}
void GraphicsDisplay::drawFrame(int x1, int y1, int x2, int y2, int colour) {
    af::drawFrame(screen_, x1, y1, x2, y2, colour);
}
void GraphicsDisplay::fillBox(int x1, int y1, int x2, int y2, int colour) {
    af::fillBox(screen_, x1, y1, x2, y2, colour);
}
void GraphicsDisplay::drawCircle(int x, int y, int radius, int colour) {
    af::drawCircle(screen_, x, y, radius, colour);
}
void GraphicsDisplay::drawArc(int x, int y, int radius, int colour, double from, double to) {
    af::drawArc(screen_, x, y, radius, colour, from, to);
}
void GraphicsDisplay::fillArea(int x, int y, int colour) {
    af::fillArea(screen_, x, y, colour);
}

void GraphicsDisplay::presentChanges() {
    if (screen_.dirty.none()) return;
    presenter_->present(screen_);
    screen_.dirty.reset();
}

KeyRead GraphicsDisplay::readKey(KeyWait wait) {
    for (;;) {
        const KeyRead read = presenter_->readKey(wait);
        if (read.status != KeyReadStatus::key || read.key != Key::f12) return read;
        // The screen as it stands now, before anything that follows the key.
        const ScreenshotResult shot = saveScreenshot(screen_, screenshotFolder_);
        presenter_->notify(shot.saved ? shot.saved->string() : shot.error);
    }
}

std::optional<Key> GraphicsDisplay::pollKey() {
    if (queued_) {
        caughtUp_ = false;
        return std::exchange(queued_, std::nullopt);
    }
    presentChanges();
    const KeyRead read = readKey(caughtUp_ ? KeyWait::forKey : KeyWait::none);
    switch (read.status) {
        case KeyReadStatus::key:
            caughtUp_ = false;
            return read.key;
        case KeyReadStatus::none:
            caughtUp_ = true;
            return std::nullopt;
        case KeyReadStatus::ended:
            throw InputEnded();
    }
    return std::nullopt;
}

void GraphicsDisplay::waitForKey() {
    if (queued_) return;
    presentChanges();
    for (;;) {
        const KeyRead read = readKey(KeyWait::forKey);
        if (read.status == KeyReadStatus::ended) return;
        if (read.status == KeyReadStatus::key) {
            queued_ = read.key;
            return;
        }
    }
}

void GraphicsDisplay::consumeKey() {
    waitForKey();
    queued_.reset();
}

void GraphicsDisplay::showText(std::string_view bytes) {
    std::string line;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0x1A) break;
        if (byte == '\n') {
            af::writeLine(screen_, line);
            line.clear();
        } else if (byte >= 0x20) {
            line += c;
        }
    }
    af::writeText(screen_, line);
}

}  // namespace af
