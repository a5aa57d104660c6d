#include "platform/headless_display.h"

#include <algorithm>
#include <chrono>

#include "platform/key_input.h"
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
    using Clock = KeyInput::Clock;
    const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
    for (;;) {
        if (const std::optional<Key> key = reader.input.next()) return {KeyReadStatus::key, *key};
        if (reader.input.ended()) return {KeyReadStatus::ended, {}};

        const auto now = Clock::now();
        int wait_ms = -1;
        if (timeout_ms >= 0)
            wait_ms = static_cast<int>(std::max<long long>(
                0, std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
        char buffer[4096];
        const ReadResult got =
            readBytes(reader.inputFd, buffer, reader.input.waitLimit(wait_ms, now));
        if (got.outcome == ReadOutcome::data) {
            reader.input.take({buffer, got.size}, Clock::now());
        } else if (got.outcome == ReadOutcome::ended) {
            reader.input.end();
        } else {
            reader.input.expire(Clock::now());
            // A lone Esc still waiting is served by the next call.
            if (!reader.input.hasKey() && timeout_ms >= 0 && Clock::now() >= until)
                return {KeyReadStatus::none, {}};
        }
    }
}

}  // namespace

std::unique_ptr<GraphicsDisplay> makeHeadlessDisplay(int inputFd,
                                                     std::filesystem::path screenshotFolder) {
    auto reader = std::make_shared<FdKeyReader>(inputFd);
    Presenter presenter;
    presenter.present = [](ScreenModel&) {};
    presenter.readKey = [reader](int timeout_ms) { return readKeyFrom(*reader, timeout_ms); };
    return std::make_unique<GraphicsDisplay>(std::move(presenter), std::move(screenshotFolder));
}

}  // namespace af
