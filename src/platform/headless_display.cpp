#include "platform/headless_display.h"

#include <chrono>
#include <deque>

#include "platform/key_decoder.h"
#include "platform/terminal.h"

namespace af {

struct FdKeyReader {
    explicit FdKeyReader(int fd)
        : inputFd(fd),
          decoder(isTerminal(fd) ? KeyDecoderMode::terminal : KeyDecoderMode::pipe) {
        if (decoder.mode() == KeyDecoderMode::terminal) modes.enterRawMode(fd);
    }

    int inputFd;
    KeyDecoder decoder;
    TerminalModes modes;
    std::deque<Key> keys;
    bool ended = false;
    std::chrono::steady_clock::time_point escapeDeadline{};
};

std::shared_ptr<FdKeyReader> makeFdKeyReader(int inputFd) {
    return std::make_shared<FdKeyReader>(inputFd);
}

KeyRead readKeyFrom(FdKeyReader& reader, int timeout_ms) {
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    const auto until = Clock::now() + milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
    auto msUntil = [](Clock::time_point when) {
        const auto left = std::chrono::duration_cast<milliseconds>(when - Clock::now()).count();
        return left < 0 ? 0 : static_cast<int>(left) + 1;
    };
    for (;;) {
        if (!reader.keys.empty()) {
            const Key key = reader.keys.front();
            reader.keys.pop_front();
            return {KeyReadStatus::key, key};
        }
        if (reader.ended) return {KeyReadStatus::ended, {}};
        const bool escapeTimed =
            reader.decoder.mode() == KeyDecoderMode::terminal && reader.decoder.escapePending();
        if (escapeTimed && Clock::now() >= reader.escapeDeadline) {
            if (auto esc = reader.decoder.flushPendingEscape()) reader.keys.push_back(*esc);
            continue;
        }

        // Wait for bytes, but no longer than the time left or a lone Esc's deadline.
        int wait_ms = timeout_ms < 0 ? -1 : msUntil(until);
        if (timeout_ms == 0) wait_ms = 0;
        if (escapeTimed) {
            const int escape_ms = msUntil(reader.escapeDeadline);
            wait_ms = wait_ms < 0 ? escape_ms : std::min(wait_ms, escape_ms);
        }
        char buffer[4096];
        const ReadResult got = readBytes(reader.inputFd, buffer, wait_ms);
        if (got.outcome == ReadOutcome::data) {
            for (const Key& key : reader.decoder.feed({buffer, got.size})) reader.keys.push_back(key);
            if (reader.decoder.escapePending())
                reader.escapeDeadline = Clock::now() + milliseconds(escapeWait_ms);
        } else if (got.outcome == ReadOutcome::ended) {
            if (auto last = reader.decoder.endOfInput()) reader.keys.push_back(*last);
            reader.ended = true;
        } else if (timeout_ms >= 0 && Clock::now() >= until) {
            // A pending lone Esc is served by the next call.
            return {KeyReadStatus::none, {}};
        }
    }
}

std::unique_ptr<GraphicsDisplay> makeHeadlessDisplay(int inputFd,
                                                     std::filesystem::path screenshotFolder) {
    auto reader = makeFdKeyReader(inputFd);
    Presenter presenter;
    presenter.present = [](ScreenModel&) {};
    presenter.readKey = [reader](int timeout_ms) { return readKeyFrom(*reader, timeout_ms); };
    return std::make_unique<GraphicsDisplay>(std::move(presenter), std::move(screenshotFolder));
}

}  // namespace af
