/*
 * Builds a GraphicsDisplay whose picture goes nowhere while its keys come from a file descriptor.
 * makeHeadlessDisplay ties a reader to the presenter's readKey callback, and each call there
 * gathers input up to a deadline, then takes one decoded key.
 */
#include "platform/headless_display.h"

#include <chrono>

#include "platform/key_input.h"
#include "platform/key_reading.h"
#include "platform/terminal.h"

namespace af {
namespace {

// Keys from a terminal (raw while the display lives) or a pipe.
struct FdKeyReader {
    explicit FdKeyReader(int fd)
        : inputFd(fd), input(isTerminal(fd) ? KeyDecoderMode::terminal : KeyDecoderMode::pipe) {
        if (input.mode() == KeyDecoderMode::terminal) modes.enterRawMode(fd);
    }

    int inputFd;
    KeyInput input;
    TerminalModes modes;
};

KeyRead readKeyFrom(FdKeyReader& reader, int timeout_ms) {
    std::optional<KeyInput::Clock::time_point> deadline;
    // A negative timeout sets no deadline; 0 gives one that is already due.
    if (timeout_ms >= 0) deadline = KeyInput::Clock::now() + std::chrono::milliseconds(timeout_ms);
    readKeysUntil(reader.inputFd, reader.input, deadline);
    // Decoded keys go out before the end is reported, so keys still held when the input ends are
    // not lost.
    if (const std::optional<Key> key = reader.input.next()) return {KeyReadStatus::key, *key};
    if (reader.input.ended()) return {KeyReadStatus::ended, {}};
    return {KeyReadStatus::none, {}};
}

}  // namespace

std::unique_ptr<GraphicsDisplay> makeHeadlessDisplay(int inputFd,
                                                     std::filesystem::path screenshotFolder) {
    // std::function needs a copyable callable, so the lambda's copies share the reader, which
    // lives until the last of them goes.
    auto reader = std::make_shared<FdKeyReader>(inputFd);
    Presenter presenter;
    presenter.present = [](ScreenModel&) {};
    presenter.readKey = [reader](int timeout_ms) { return readKeyFrom(*reader, timeout_ms); };
    return std::make_unique<GraphicsDisplay>(std::move(presenter), std::move(screenshotFolder));
}

}  // namespace af
