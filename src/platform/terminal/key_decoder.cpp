#include "platform/terminal/key_decoder.h"

#include <string_view>

#include "base/cp866.h"

namespace af {
namespace {

constexpr std::uint8_t esc = 0x1B;

std::optional<Key> altKey(std::uint8_t byte) {
    return byte < 0x80 ? altLetterKey(static_cast<char>(byte)) : std::nullopt;
}

// A terminal with 8-bit meta (xterm's default) sends Alt+letter as the
// letter with the top bit set, which arrives as a Latin-1 letter. None of
// these is in code page 866, so no typed character is lost to Alt.
bool isEightBitMeta(char32_t c) {
    return (c >= 0xE1 && c <= 0xFA) || (c >= 0xC1 && c <= 0xDA);
}

bool isControlByte(std::uint8_t byte) {
    return byte < 0x20 || byte == 0x7F;
}

// ESC [ parameters final. A modified key (ESC [ 1 ; 5 A, Ctrl+Up) is not in
// the table: the PC gives it another scan code, which no loop uses.
struct SequenceKey {
    std::string_view parameters;
    char finalByte;
    Key key;
};
constexpr SequenceKey csiKeys[] = {
    {"", 'A', Key::up},    {"1", 'A', Key::up},   {"", 'B', Key::down},  {"1", 'B', Key::down},
    {"5", '~', Key::pgUp}, {"6", '~', Key::pgDn}, {"24", '~', Key::f12},
};
// ESC O final (cursor keys in application mode).
constexpr SequenceKey ss3Keys[] = {
    {"", 'A', Key::up},
    {"", 'B', Key::down},
};

bool isParameter(std::uint8_t byte) {
    return byte >= 0x30 && byte <= 0x3F;
}
bool isIntermediate(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x2F;
}
bool isFinal(std::uint8_t byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

}  // namespace

std::vector<Key> KeyDecoder::feed(std::string_view bytes) {
    std::vector<Key> keys;
    for (char c : bytes) take(static_cast<std::uint8_t>(c), keys);
    return keys;
}

std::optional<Key> KeyDecoder::flushPendingEscape() {
    if (!escapePending()) return std::nullopt;
    state_ = State::ground;
    return Key::esc;
}

std::optional<Key> KeyDecoder::endOfInput() {
    const bool lone = escapePending();
    state_ = State::ground;
    lfEndsEnter_ = false;
    pasting_ = false;
    if (lone) return Key::esc;
    return std::nullopt;
}

void KeyDecoder::take(std::uint8_t byte, std::vector<Key>& keys) {
    switch (state_) {
        case State::ground:
            ground(byte, keys);
            break;
        case State::escape:
            escape(byte, keys);
            break;
        case State::csi:
        case State::linuxFunction:
        case State::ss3:
            sequence(byte, keys);
            break;
        case State::utf8:
            utf8(byte, keys);
            break;
    }
}

void KeyDecoder::ground(std::uint8_t byte, std::vector<Key>& keys) {
    const bool pairedLf = lfEndsEnter_ && byte == '\n';
    lfEndsEnter_ = byte == '\r';
    if (pairedLf) return;

    if (byte == esc) {
        state_ = State::escape;
    } else if (byte == '\r' || byte == '\n') {
        keys.push_back(Key::enter);
    } else if (byte == '\t') {
        keys.push_back(Key::tab);
    } else if (pasting_ && isControlByte(byte)) {
        // Pasted control bytes would be commands (Backspace erasing what the
        // paste typed); only line ends and tabs pass.
    } else if (byte == 8 || byte == 127) {
        keys.push_back(Key::backspace);
    } else if (byte >= 0x80 && codePage_) {
        typedInCodePage(byte, keys);
    } else if (byte >= 0x80) {
        startUtf8(byte, false);
    } else if (byte != 0) {
        // Printable ASCII, and the other control bytes (Ctrl+A gives 1) as the
        // PC keyboard delivers them: a name may hold any one-byte key.
        keys.push_back(Key::character(byte));
    }
}

void KeyDecoder::escape(std::uint8_t byte, std::vector<Key>& keys) {
    state_ = State::ground;
    parameterLength_ = 0;
    unknownSequence_ = false;
    if (byte == '[') {
        state_ = State::csi;
    } else if (pasting_) {
        // A pasted ESC is dropped, and what follows it is pasted text.
        ground(byte, keys);
    } else if (byte == 'O') {
        state_ = State::ss3;
    } else if (auto alt = altKey(byte)) {
        keys.push_back(*alt);
    } else if (byte == esc) {
        // Esc, and the second ESC starts afresh.
        keys.push_back(Key::esc);
        state_ = State::escape;
    } else if (mode_ == KeyDecoderMode::pipe) {
        keys.push_back(Key::esc);
        ground(byte, keys);
    } else if (byte >= 0x80 && !codePage_) {
        // Alt with a letter of another alphabet: swallow the whole character
        // (in a code page it is this one byte).
        startUtf8(byte, true);
    }
    // Terminal mode, Alt with any other key: the PC gives an extended key no
    // loop uses, so it is dropped here.
}

void KeyDecoder::sequence(std::uint8_t byte, std::vector<Key>& keys) {
    if (state_ == State::csi && parameterLength_ == 0 && !unknownSequence_ && byte == '[') {
        // The Linux console's F1 to F5: ESC [ [ and one more letter.
        state_ = State::linuxFunction;
        return;
    }
    if (isFinal(byte)) {
        const bool csi = state_ == State::csi;
        std::optional<Key> key;
        if (state_ != State::linuxFunction) key = finishSequence(byte);
        state_ = State::ground;
        if (csi && !unknownSequence_ && byte == '~') {
            const std::string_view parameters(parameters_, parameterLength_);
            if (parameters == "200" || parameters == "201") {
                pasting_ = parameters == "200";
                return;
            }
        }
        if (key && !pasting_) keys.push_back(*key);
    } else if (isParameter(byte) || isIntermediate(byte)) {
        if (isIntermediate(byte) || state_ == State::linuxFunction ||
            parameterLength_ == parameterCapacity) {
            unknownSequence_ = true;
        } else {
            parameters_[parameterLength_++] = static_cast<char>(byte);
        }
    } else {
        // A byte that cannot be part of a sequence breaks it off and is a key
        // (or a new ESC) of its own.
        state_ = State::ground;
        ground(byte, keys);
    }
}

std::optional<Key> KeyDecoder::finishSequence(std::uint8_t finalByte) const {
    if (unknownSequence_) return std::nullopt;
    const std::string_view parameters(parameters_, parameterLength_);
    const auto lookUp = [&](const auto& table) -> std::optional<Key> {
        for (const SequenceKey& entry : table)
            if (entry.finalByte == static_cast<char>(finalByte) && entry.parameters == parameters)
                return entry.key;
        return std::nullopt;
    };
    return state_ == State::csi ? lookUp(csiKeys) : lookUp(ss3Keys);
}

void KeyDecoder::startUtf8(std::uint8_t lead, bool discard) {
    utf8Discard_ = discard;
    utf8_ = {};
    // A continuation byte without its lead, or a byte UTF-8 never uses, starts
    // nothing.
    const Utf8Step step = decodeUtf8Byte(utf8_, lead);
    state_ = step.status == Utf8Status::pending ? State::utf8 : State::ground;
}

void KeyDecoder::typedInCodePage(std::uint8_t byte, std::vector<Key>& keys) const {
    if (const std::optional<char32_t> character = codePageCharacter(*codePage_, byte))
        if (const std::optional<std::uint8_t> cp866Byte = unicodeToCp866(*character))
            keys.push_back(Key::character(*cp866Byte));
}

void KeyDecoder::utf8(std::uint8_t byte, std::vector<Key>& keys) {
    const Utf8Step step = decodeUtf8Byte(utf8_, byte);
    if (step.status == Utf8Status::pending) return;
    state_ = State::ground;
    switch (step.status) {
        case Utf8Status::cutShort:
            // The partial character is dropped, the byte stands alone.
            ground(byte, keys);
            break;
        case Utf8Status::character:
            if (utf8Discard_) break;
            if (mode_ == KeyDecoderMode::terminal && !pasting_ && isEightBitMeta(step.character)) {
                if (auto alt = altKey(static_cast<std::uint8_t>(step.character & 0x7F)))
                    keys.push_back(*alt);
                break;
            }
            if (auto cp866Byte = unicodeToCp866(step.character))
                keys.push_back(Key::character(*cp866Byte));
            break;
        case Utf8Status::pending:
        case Utf8Status::invalid:
            break;
    }
}

}  // namespace af
