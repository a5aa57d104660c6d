#include "base/text_file.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/cp866.h"

namespace af {
namespace {

constexpr char ctrlZ = '\x1a';
constexpr std::size_t piece = 64 * 1024;
constexpr char32_t byteOrderMark = 0xFEFF;

bool isContinuation(char c) {
    return (static_cast<std::uint8_t>(c) & 0xC0) == 0x80;
}

// The text in code page 866: converted when it is UTF-8, else as it is.
std::string shown(std::string_view bytes) {
    Utf8Check check;
    checkUtf8(check, bytes);
    if (!isUtf8Text(check)) return std::string(bytes);
    std::string cp866;
    Utf8ToCp866 conversion;
    convertUtf8(conversion, bytes, cp866);
    return cp866;
}

}  // namespace

TextFile textFileOf(std::string_view bytes) {
    return TextFile{bytes.size(), [bytes](std::uint64_t offset, std::span<char> buffer) {
                        if (offset >= bytes.size()) return std::size_t{0};
                        // Below the size here, so the offset fits a size_t on any machine.
                        const std::string_view part =
                            bytes.substr(static_cast<std::size_t>(offset), buffer.size());
                        std::copy(part.begin(), part.end(), buffer.begin());
                        return part.size();
                    }};
}

void checkUtf8(Utf8Check& check, std::string_view bytes) {
    if (check.malformed) return;
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80 && check.decoder.missing == 0) continue;
        if (byte >= 0x80) check.beyondAscii = true;
        const Utf8Status status = decodeUtf8Byte(check.decoder, byte).status;
        if (status == Utf8Status::invalid || status == Utf8Status::cutShort) {
            check.malformed = true;
            return;
        }
    }
}

bool isUtf8Text(const Utf8Check& check) {
    return !check.malformed && check.beyondAscii && check.decoder.missing == 0;
}

void convertUtf8(Utf8ToCp866& conversion, std::string_view utf8, std::string& cp866) {
    std::size_t at = 0;
    while (at < utf8.size()) {
        const auto byte = static_cast<std::uint8_t>(utf8[at]);
        // ASCII between characters is itself, without the decoder.
        if (byte < 0x80 && conversion.decoder.missing == 0) {
            cp866 += utf8[at++];
            continue;
        }
        const Utf8Step step = decodeUtf8Byte(conversion.decoder, byte);
        // A byte that cut a character short starts what follows.
        if (step.status == Utf8Status::cutShort) continue;
        ++at;
        if (step.status != Utf8Status::character || step.character == byteOrderMark) continue;
        const std::optional<std::uint8_t> shown = unicodeToCp866(step.character);
        cp866 += shown ? static_cast<char>(*shown) : '?';
    }
}

void streamText(const TextFile& file, const std::function<void(std::string_view cp866)>& show) {
    std::vector<char> buffer(piece);
    // Calls `take` with the text's pieces up to its first Ctrl-Z.
    const auto eachPiece = [&](const auto& take) {
        for (std::uint64_t offset = 0; offset < file.size;) {
            const std::size_t wanted =
                static_cast<std::size_t>(std::min<std::uint64_t>(piece, file.size - offset));
            const std::size_t got = file.read(offset, std::span(buffer.data(), wanted));
            if (got == 0) return;
            offset += got;
            std::string_view text(buffer.data(), got);
            const std::size_t end = text.find(ctrlZ);
            take(text.substr(0, end));
            if (end != std::string_view::npos) return;
        }
    };
    Utf8Check check;
    eachPiece([&](std::string_view text) { checkUtf8(check, text); });
    if (!isUtf8Text(check)) {
        eachPiece(show);
        return;
    }
    Utf8ToCp866 conversion;
    std::string cp866;
    eachPiece([&](std::string_view text) {
        cp866.clear();
        convertUtf8(conversion, text, cp866);
        show(cp866);
    });
}

std::string textTail(const TextFile& file, int rows) {
    const std::uint64_t reach = std::min<std::uint64_t>(file.size, tailLimit);
    // What a file that shrank since it was opened no longer holds reads as
    // NUL, which shows as nothing.
    std::string tail(static_cast<std::size_t>(reach), '\0');
    file.read(file.size - reach, std::span(tail.data(), tail.size()));

    const std::size_t end = std::min(tail.find(ctrlZ), tail.size());
    // After the rows-th line end from the end of the text, rows - 1 line ends
    // are left, and each moves the cursor on by a row at least.
    const std::size_t lineEnds = static_cast<std::size_t>(std::max(rows, 1));
    std::size_t found = 0;
    for (std::size_t at = end; at > 0; --at)
        if (tail[at - 1] == '\n' && ++found == lineEnds)
            return shown(std::string_view(tail).substr(at, end - at));

    std::string_view text = std::string_view(tail).substr(0, end);
    if (reach < file.size) {
        // Cut inside a character, its last bytes are no character of their own.
        std::size_t skip = 0;
        while (skip < 3 && skip < text.size() && isContinuation(text[skip])) ++skip;
        Utf8Check check;
        checkUtf8(check, text.substr(skip));
        if (isUtf8Text(check)) text.remove_prefix(skip);
    }
    return shown(text);
}

}  // namespace af
