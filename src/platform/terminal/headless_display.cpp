/*
 * Feeds a graphics display with keys decoded from a file descriptor while drawing nothing; the
 * kind of descriptor, tested once at construction, settles how ESC and non-ASCII bytes are read.
 */
#include "platform/terminal/headless_display.h"

#include <optional>

#include "platform/terminal/key_input.h"
#include "platform/terminal/key_reading.h"
#include "platform/terminal/terminal.h"

namespace af {
namespace {

// Nothing shown; keys from a terminal (raw while the display lives) or a
// pipe.
class HeadlessPresenter final : public Presenter {
public:
    HeadlessPresenter(int fd, TerminalEncoding encoding)
        : inputFd_(fd),
          input_(isTerminal(fd) ? KeyInput(KeyDecoderMode::terminal, encoding)
                                : KeyInput(KeyDecoderMode::pipe)) {
        // Decided by the mode chosen above, so a pipe's descriptor is never switched to raw mode.
        if (input_.mode() == KeyDecoderMode::terminal) modes_.enterRawMode(fd);
    }

    void present(const ScreenModel&) override {}
    void notify(std::string_view) override {}

    KeyRead readKey(KeyWait wait) override {
        // Only this branch reads the descriptor; the other can yield just keys already decoded, or
        // Esc once a lone ESC's wait has run out.
        if (wait == KeyWait::forKey)
            readKeysUntil(inputFd_, input_, std::nullopt);
        else
            input_.expire(KeyInput::Clock::now());
        // Queued keys go out before the end is reported: a pipe holding "ab" gives a, b, then
        // ended.
        if (const std::optional<Key> key = input_.next()) return {KeyReadStatus::key, *key};
        if (input_.ended()) return {KeyReadStatus::ended, {}};
        // Reached even after waiting for a key, when a signal broke the wait.
        return {KeyReadStatus::none, {}};
    }

private:
    int inputFd_;
    KeyInput input_;
    TerminalModes modes_;
};

}  // namespace

std::unique_ptr<Presenter> makeHeadlessPresenter(int inputFd, TerminalEncoding encoding) {
    return std::make_unique<HeadlessPresenter>(inputFd, encoding);
}

std::unique_ptr<GraphicsDisplay> makeHeadlessDisplay(int inputFd,
                                                     std::filesystem::path screenshotFolder,
                                                     TerminalEncoding encoding, PngEncoder encode) {
    // The display owns the presenter, so raw mode lasts as long as the display.
    return std::make_unique<GraphicsDisplay>(makeHeadlessPresenter(inputFd, encoding),
                                             std::move(screenshotFolder), encode);
}

}  // namespace af
