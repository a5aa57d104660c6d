#pragma once
// Terminal bytes to keys. A pure object (bytes in, keys out; no I/O, no
// clock) so that the text console, the headless display and the terminal
// view decode alike and the table of cases can be tested in isolation.
//
// What comes out:
//   CR, LF, and CR LF as one            Enter
//   TAB, BS and DEL                     Tab, Backspace
//   ESC [ A / ESC O A, ESC [ B / ESC O B  Up, Down
//   ESC [ 5 ~, ESC [ 6 ~, ESC [ 24 ~    PgUp, PgDn, F12
//   ESC q/i/a/s/h (either case)         Alt+Q/I/A/S/H
//   from a terminal, U+00E1-U+00FA and  Alt with the letter of the low
//     U+00C1-U+00DA (8-bit meta:        seven bits, so Alt+Q/I/A/S/H
//     xterm's Alt+i is U+00E9 "é")      as above
//   printable ASCII                     that character
//   other control bytes but NUL         that byte (Ctrl+A is 1)
//   a UTF-8 character code page 866 has its code page 866 byte
//   in a terminal's code page, any     the same, one byte a character;
//     byte from 0x80 up                 no 8-bit meta there
//   ESC [ 200 ~ text ESC [ 201 ~        the text as typed, but only
//     (a bracketed paste)               characters, Enter and Tab
// Everything else (NUL, other escape sequences whole, characters the code
// page lacks, malformed UTF-8 as base/utf8.h has it, a byte that is no
// character in the terminal's code page) gives no key. Inside a
// paste nothing is Esc or Alt: no other control byte, sequence or 8-bit
// meta character gives a key there.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/keys.h"
#include "base/utf8.h"
#include "platform/terminal/terminal_encoding.h"

namespace af {

// A terminal sends Esc as a lone ESC and Alt+letter as ESC and the letter;
// only time tells them apart. Bytes from a pipe carry no timing.
enum class KeyDecoderMode : std::uint8_t {
    // A lone ESC waits for the caller to say escapeWait_ms passed with nothing
    // following (flushPendingEscape); ESC and any other key is that Alt
    // combination, dropped unless it is one the program uses.
    terminal,
    // ESC then q/i/a/s/h is Alt, ESC then [ or O starts a sequence, ESC then
    // anything else is Esc followed by that byte's key.
    pipe,
};

inline constexpr int escapeWait_ms = 25;

class KeyDecoder {
public:
    // Bytes from 0x80 up are read in `encoding`: UTF-8, or one byte a
    // character of a code page.
    explicit KeyDecoder(KeyDecoderMode mode, TerminalEncoding encoding = {})
        : mode_(mode), codePage_(encoding.codePage) {}

    KeyDecoderMode mode() const { return mode_; }

    // Bytes may arrive in any split: a sequence or character cut between two
    // calls is completed by the next.
    std::vector<Key> feed(std::string_view bytes);

    // A lone ESC waits for its next byte. In terminal mode the caller starts
    // the escapeWait_ms deadline when a feed leaves this true. An ESC inside
    // a paste waits for its next byte however long it takes.
    bool escapePending() const { return state_ == State::escape && !pasting_; }

    // The deadline passed: a pending lone ESC is Esc.
    std::optional<Key> flushPendingEscape();

    // No byte will ever follow: a pending lone ESC is Esc, an unfinished
    // sequence or character is dropped.
    std::optional<Key> endOfInput();

private:
    enum class State : std::uint8_t { ground, escape, csi, linuxFunction, ss3, utf8 };

    void take(std::uint8_t byte, std::vector<Key>& keys);
    void ground(std::uint8_t byte, std::vector<Key>& keys);
    void escape(std::uint8_t byte, std::vector<Key>& keys);
    void sequence(std::uint8_t byte, std::vector<Key>& keys);
    void utf8(std::uint8_t byte, std::vector<Key>& keys);
    std::optional<Key> finishSequence(std::uint8_t finalByte) const;
    void startUtf8(std::uint8_t lead, bool discard);
    void typedInCodePage(std::uint8_t byte, std::vector<Key>& keys) const;

    KeyDecoderMode mode_;
    std::optional<CodePage> codePage_;  // none: UTF-8
    State state_ = State::ground;
    bool lfEndsEnter_ = false;  // the last byte was a CR: an LF now is its pair
    bool pasting_ = false;      // between the marks of a bracketed paste

    // Parameters of the escape sequence being read. Only short ones name a
    // key; a longer one is marked as too long and still read to its end.
    static constexpr std::size_t parameterCapacity = 4;
    char parameters_[parameterCapacity] = {};
    std::size_t parameterLength_ = 0;
    bool unknownSequence_ = false;

    Utf8Decoder utf8_;
    bool utf8Discard_ = false;  // Alt with a non-ASCII character: no key
};

}  // namespace af
