/*
 * Carries out the display calls on a screen model in memory and hands that model to the
 * presenter's callbacks. Drawing and text calls only alter the model; changes go out when pollKey
 * or waitForKey is about to read a key, so output with no such call after it stays unshown. Both
 * read through readKey, which keeps F12 for screenshots, and share a one-key queue that lets
 * waitForKey see a key without taking it.
 */
#include "platform/graphics_display.h"

#include <string>
#include <utility>

#include "base/run_end.h"
#include "platform/png_writer.h"

namespace af {
namespace {

// Long enough that an idle polling loop costs next to nothing, short enough
// that nobody notices it.
constexpr int pollTimeout_ms = 20;

// Blanks from `column` to the next 8-column stop.
std::size_t tabBlanks(int column) {
    // Columns count from 1: column 1 gives 8 blanks, column 8 gives 1 and column 9 gives 8 again,
    // never 0.
    return static_cast<std::size_t>(8 - (column - 1) % 8);
}

}  // namespace

GraphicsDisplay::GraphicsDisplay(Presenter presenter, std::filesystem::path screenshotFolder)
    : presenter_(std::move(presenter)), screenshotFolder_(std::move(screenshotFolder)) {}

void GraphicsDisplay::enterGraphicsMode() {
    // The af:: is needed: inside the class the plain name finds the member, which hides the free
    // function.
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
    if (screen_.dirty.none()) return;
    if (presenter_.present) presenter_.present(screen_);
    // The marks are cleared even when there is no present callback.
    screen_.dirty.reset();
}

KeyRead GraphicsDisplay::readKey(int timeout_ms) {
    // Without a key source a wait could never finish, so it counts as ended input.
    if (!presenter_.readKey) return {KeyReadStatus::ended, {}};
    for (;;) {
        // Each F12 starts the wait over with the full timeout, so one call can last longer than
        // timeout_ms.
        const KeyRead read = presenter_.readKey(timeout_ms);
        if (read.status != KeyReadStatus::key || read.key != Key::f12) return read;
        // The screen as it stands now, before anything that follows the key.
        const ScreenshotResult shot = saveScreenshot(screen_, screenshotFolder_);
        if (presenter_.notify) presenter_.notify(shot.saved ? shot.saved->string() : shot.error);
    }
}

std::optional<Key> GraphicsDisplay::pollKey() {
    // A key left by waitForKey is handed over once, without presenting or reading.
    if (queued_) return std::exchange(queued_, std::nullopt);
    presentChanges();
    const KeyRead read = readKey(pollTimeout_ms);
    switch (read.status) {
        case KeyReadStatus::key:
            return read.key;
        case KeyReadStatus::none:
            return std::nullopt;
        case KeyReadStatus::ended:
            throw InputEnded();
    }
    return std::nullopt;
}

void GraphicsDisplay::waitForKey() {
    // A second call before the key is taken returns at once.
    if (queued_) return;
    presentChanges();
    for (;;) {
        const KeyRead read = readKey(-1);
        // Ended input leaves the queue empty and throws nothing here; pollKey throws InputEnded
        // when its own read reports the end.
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

void GraphicsDisplay::showText(const TextFile& file) {
    for (const char c : textTail(file, screenRows)) {
        // As a signed char, a byte from 0x80 up would be negative, fail the 0x20 test below and be
        // lost.
        const auto byte = static_cast<unsigned char>(c);
        // A CR matches none of the three branches, so CR LF ends just one line.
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
