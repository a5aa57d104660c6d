// The key decoder: the same bytes give the same keys however they are split
// between reads, from a pipe and from a terminal, in UTF-8 and in a code
// page; on a terminal a lone ESC
// is Esc only once its wait has passed, never before.
//
// The input's first byte chooses the cuts; the rest are the bytes.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz_support.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/key_input.h"

namespace {

using namespace af;

std::vector<Key> decodeWhole(KeyDecoderMode mode, std::string_view bytes,
                             TerminalEncoding encoding = {}) {
    KeyDecoder decoder(mode, encoding);
    std::vector<Key> keys = decoder.feed(bytes);
    if (const std::optional<Key> last = decoder.endOfInput()) keys.push_back(*last);
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes = fuzz::asText(data + 1, size - 1);
    const std::vector<std::string_view> cuts = fuzz::pieces(bytes, data[0]);

    for (const KeyDecoderMode mode : {KeyDecoderMode::pipe, KeyDecoderMode::terminal}) {
        for (const TerminalEncoding encoding :
             {TerminalEncoding{}, TerminalEncoding{CodePage::koi8r},
              TerminalEncoding{CodePage::iso8859_5}}) {
            const std::vector<Key> whole = decodeWhole(mode, bytes, encoding);
            KeyDecoder decoder(mode, encoding);
            std::vector<Key> split;
            for (const std::string_view piece : cuts)
                for (const Key key : decoder.feed(piece)) split.push_back(key);
            if (const std::optional<Key> last = decoder.endOfInput()) split.push_back(*last);
            fuzz::check(split == whole, "the same keys however the bytes are split");
        }
    }

    // A terminal's reads coming faster than the wait: the keys of the whole,
    // a lone ESC at a read's end waiting until its deadline.
    using Clock = KeyInput::Clock;
    const auto wait = std::chrono::milliseconds(escapeWait_ms);
    const std::vector<Key> whole = decodeWhole(KeyDecoderMode::terminal, bytes);
    KeyInput input(KeyDecoderMode::terminal);
    Clock::time_point now{};
    std::vector<Key> keys;
    const auto takeKeys = [&] {
        while (const std::optional<Key> key = input.next()) keys.push_back(*key);
    };
    for (const std::string_view piece : cuts) {
        now += std::chrono::milliseconds(1);
        input.take(piece, now);
        const bool lone = input.waitLimit(-1, now) >= 0;
        if (lone) {
            fuzz::check(input.waitLimit(-1, now) == escapeWait_ms, "a lone ESC waits its time");
            takeKeys();
            const std::size_t before = keys.size();
            input.expire(now + wait - std::chrono::milliseconds(1));
            takeKeys();
            fuzz::check(keys.size() == before, "no Esc before the wait is over");
        }
        takeKeys();
    }
    input.end();
    takeKeys();
    fuzz::check(keys == whole, "reads within the wait give the keys of the whole");

    // The same reads each followed by a pause: every lone ESC at a read's end
    // is Esc when the wait is over.
    KeyInput paused(KeyDecoderMode::terminal);
    KeyDecoder reference(KeyDecoderMode::terminal);
    for (const std::string_view piece : cuts) {
        now += std::chrono::seconds(1);
        paused.take(piece, now);
        std::vector<Key> expected = reference.feed(piece);
        if (const std::optional<Key> esc = reference.flushPendingEscape()) expected.push_back(*esc);
        paused.expire(now + wait);
        std::vector<Key> got;
        while (const std::optional<Key> key = paused.next()) got.push_back(*key);
        fuzz::check(got == expected, "after its wait a lone ESC is Esc");
        fuzz::check(paused.waitLimit(-1, now + wait) < 0, "nothing waits after the wait");
    }
    return 0;
}
