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
constexpr int tabWidth = 8;

bool isContinuation(char c) {
    return (static_cast<std::uint8_t>(c) & 0xC0) == 0x80;
}

// A whole two- or three-byte character of strict UTF-8 at `at`: its length
// (the character in `c`), or 0 for anything else, which the decoder then
// takes a byte at a time. The common Cyrillic and box-drawing characters
// thus skip the decoder's steps.
std::size_t shortCharacterAt(std::string_view text, std::size_t at, char32_t& c) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const std::size_t left = text.size() - at;
    const std::uint8_t lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && (byte(1) & 0xC0) == 0x80) {
        c = (char32_t{lead} & 0x1F) << 6 | (byte(1) & 0x3F);
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF && left >= 3) {
        const std::uint8_t second = byte(1);
        const std::uint8_t low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong form
        const std::uint8_t high = lead == 0xED ? 0x9F : 0xBF;  // no surrogate
        if (second < low || second > high || (byte(2) & 0xC0) != 0x80) return 0;
        c = (char32_t{lead} & 0x0F) << 12 | (char32_t{second} & 0x3F) << 6 | (byte(2) & 0x3F);
        return 3;
    }
    return 0;
}

bool isUtf8(std::string_view bytes) {
    Utf8Check check;
    checkUtf8(check, bytes);
    return isUtf8Text(check);
}

// The text in code page 866: converted when it is UTF-8, else as it is.
std::string shown(std::string_view bytes, bool utf8) {
    if (!utf8) return std::string(bytes);
    std::string cp866;
    Utf8ToCp866 conversion;
    convertUtf8(conversion, bytes, cp866);
    return cp866;
}

// Where the line holding the byte at `at` begins: after the last line end
// before it, read back a piece at a time, but no further back than
// lineLookBack, where it is taken to begin.
std::uint64_t lineStart(const TextFile& file, std::uint64_t at) {
    std::vector<char> buffer(piece);
    const std::uint64_t limit = at - std::min<std::uint64_t>(at, lineLookBack);
    while (at > limit) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(piece, at - limit));
        const std::size_t got = file.read(at - wanted, std::span(buffer.data(), wanted));
        const std::string_view text(buffer.data(), std::min(got, wanted));
        const std::size_t end = text.rfind('\n');
        if (end != std::string_view::npos) return at - wanted + end + 1;
        at -= wanted;
    }
    return limit;
}

// The column (from 1) that typing the file's bytes from `from` up to `to`
// ends at, starting at column 1, as the text is typed: a cell for each
// character but the control bytes, tabs to the next tab stop, a row full
// at `columns`.
int columnAfter(const TextFile& file, std::uint64_t from, std::uint64_t to, int columns,
                bool utf8) {
    std::vector<char> buffer(piece);
    int column = 1;
    const auto cell = [&] {
        if (++column > columns) column = 1;
    };
    bool first = from == 0;
    for (std::uint64_t offset = from; offset < to;) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(piece, to - offset));
        const std::size_t got = file.read(offset, std::span(buffer.data(), wanted));
        if (got == 0) break;
        std::string_view text(buffer.data(), std::min(got, wanted));
        offset += text.size();
        if (first && utf8 && text.starts_with("\xef\xbb\xbf")) text.remove_prefix(3);
        first = false;
        for (const char c : text) {
            const auto byte = static_cast<std::uint8_t>(c);
            if (byte == '\t') {
                for (int blanks = tabWidth - (column - 1) % tabWidth; blanks > 0; --blanks) cell();
            } else if (byte >= 0x20 && byte != 0x7F && !(utf8 && isContinuation(c))) {
                cell();
            }
        }
    }
    return column;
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
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (check.decoder.missing == 0) {
            // The common text at once; what stops it, a byte at a time.
            const std::size_t run = shortUtf8Run(bytes.substr(at));
            if (!check.beyondAscii)
                check.beyondAscii = std::any_of(bytes.begin() + at, bytes.begin() + at + run,
                                                [](char c) { return (c & 0x80) != 0; });
            at += run;
            if (at == bytes.size()) return;
        }
        const auto byte = static_cast<std::uint8_t>(bytes[at]);
        if (byte < 0x80 && check.decoder.missing == 0) continue;
        if (byte >= 0x80) check.beyondAscii = true;
        char32_t character = 0;
        if (check.decoder.missing == 0) {
            if (const std::size_t length = shortCharacterAt(bytes, at, character)) {
                at += length - 1;
                continue;
            }
        }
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
        // The common text by table; what stops it, as below.
        if (conversion.decoder.missing == 0) {
            at += appendShortUtf8AsCp866(cp866, utf8.substr(at));
            if (at == utf8.size()) return;
        }
        const auto byte = static_cast<std::uint8_t>(utf8[at]);
        // ASCII between characters is itself, without the decoder.
        if (byte < 0x80 && conversion.decoder.missing == 0) {
            cp866 += utf8[at++];
            continue;
        }
        char32_t character = 0;
        if (conversion.decoder.missing == 0) {
            if (const std::size_t length = shortCharacterAt(utf8, at, character)) {
                at += length;
                if (character == byteOrderMark) continue;
                const std::optional<std::uint8_t> shown = unicodeToCp866(character);
                cp866 += shown ? static_cast<char>(*shown) : '?';
                continue;
            }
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

void convertUtf8Shown(Utf8ToCp866& conversion, std::string_view utf8, std::string& out) {
    std::string cp866;
    std::size_t at = 0;
    while (at < utf8.size()) {
        if (conversion.decoder.missing == 0) {
            at += appendShownShortUtf8(out, utf8.substr(at));
            if (at == utf8.size()) return;
        }
        // What stops the common text, a byte at a time as convertUtf8 takes it.
        cp866.clear();
        convertUtf8(conversion, utf8.substr(at, 1), cp866);
        appendShownCp866AsUtf8(out, cp866);
        ++at;
    }
}

void streamTextAsRead(const TextFile& file,
                      const std::function<void(std::string_view text, bool utf8)>& show) {
    std::vector<char> buffer(piece);
    // Calls `take` with the text's pieces up to its first Ctrl-Z, or until
    // it says it has seen enough.
    const auto eachPiece = [&](const auto& take) {
        for (std::uint64_t offset = 0; offset < file.size;) {
            const std::size_t wanted =
                static_cast<std::size_t>(std::min<std::uint64_t>(piece, file.size - offset));
            const std::size_t got = file.read(offset, std::span(buffer.data(), wanted));
            if (got == 0) return;
            offset += got;
            std::string_view text(buffer.data(), got);
            const std::size_t end = text.find(ctrlZ);
            if (!take(text.substr(0, end))) return;
            if (end != std::string_view::npos) return;
        }
    };
    Utf8Check check;
    // Malformed once, code page 866 it is: the rest need not be read for it.
    eachPiece([&](std::string_view text) {
        checkUtf8(check, text);
        return !check.malformed;
    });
    const bool utf8 = isUtf8Text(check);
    eachPiece([&](std::string_view text) {
        show(text, utf8);
        return true;
    });
}

void streamText(const TextFile& file, const std::function<void(std::string_view cp866)>& show) {
    Utf8ToCp866 conversion;
    std::string cp866;
    streamTextAsRead(file, [&](std::string_view text, bool utf8) {
        if (!utf8) return show(text);
        cp866.clear();
        convertUtf8(conversion, text, cp866);
        show(cp866);
    });
}

std::string textTail(const TextFile& file, int rows, int columns) {
    const std::uint64_t reach = std::min<std::uint64_t>(file.size, tailLimit);
    const std::uint64_t tailStart = file.size - reach;
    // What a file that shrank since it was opened no longer holds reads as
    // NUL, which shows as nothing.
    std::string tail(static_cast<std::size_t>(reach), '\0');
    file.read(tailStart, std::span(tail.data(), tail.size()));

    const std::size_t end = std::min(tail.find(ctrlZ), tail.size());
    // After the rows-th line end from the end of the text, rows - 1 line ends
    // are left, and each moves the cursor on by a row at least.
    const std::size_t lineEnds = static_cast<std::size_t>(std::max(rows, 1));
    std::size_t found = 0;
    for (std::size_t at = end; at > 0; --at)
        if (tail[at - 1] == '\n' && ++found == lineEnds) {
            const std::string_view text = std::string_view(tail).substr(at, end - at);
            return shown(text, isUtf8(text));
        }

    std::string_view text = std::string_view(tail).substr(0, end);
    if (tailStart == 0) return shown(text, isUtf8(text));
    // Cut inside a character, its last bytes are no character of their own.
    std::size_t skip = 0;
    while (skip < 3 && skip < text.size() && isContinuation(text[skip])) ++skip;
    const bool utf8 = isUtf8(text.substr(skip));
    if (utf8) text.remove_prefix(skip);
    const std::uint64_t cut = tailStart + (utf8 ? skip : 0);
    const int column = columnAfter(file, lineStart(file, cut), cut, std::max(columns, 1), utf8);
    return std::string(static_cast<std::size_t>(column - 1), ' ') + shown(text, utf8);
}

}  // namespace af
