#include "base/text_keys.h"

#include <cstdint>

#include "base/cp866.h"

namespace af {

void appendTextKeys(std::vector<Key>& keys, std::string_view utf8) {
    for (const char c : utf8ToCp866(utf8).bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte != 0) keys.push_back(Key::character(byte));
    }
}

std::vector<Key> pastedKeys(std::string_view utf8) {
    std::vector<Key> keys;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= utf8.size(); ++i) {
        const bool end = i == utf8.size();
        const auto byte = end ? std::uint8_t{0} : static_cast<std::uint8_t>(utf8[i]);
        if (!end && byte >= 0x20 && byte != 0x7F) continue;
        // The characters up to here go as typed text would; control bytes
        // never stand inside a UTF-8 sequence.
        appendTextKeys(keys, utf8.substr(start, i - start));
        start = i + 1;
        if (byte == '\t') keys.push_back(Key::tab);
        if (byte == '\r' || (byte == '\n' && (i == 0 || utf8[i - 1] != '\r')))
            keys.push_back(Key::enter);
    }
    return keys;
}

}  // namespace af
