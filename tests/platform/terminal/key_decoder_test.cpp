/*
 * Feeds raw terminal bytes to KeyDecoder in chosen chunks and compares the keys that come out.
 * Each row of the large table is replayed by decode() on a decoder of its own: its chunks go
 * through feed, a marker chunk stands for the deadline of a lone ESC, and endOfInput closes the
 * run. Because a decoder keeps unfinished sequences and characters between feeds, many rows cut
 * their bytes in awkward places. Two shorter tests then watch escapePending directly, which tells
 * a caller whether that deadline matters.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print_key.h"

namespace af {
namespace {

// A chunk that stands for the lone-Esc deadline passing between two reads.
constexpr std::string_view deadline = "<deadline>";

// The modes differ in how ESC before an ordinary character is read. On a terminal the two are one
// Alt key, dropped if it has no meaning, so ESC x gives nothing; on a pipe they are Esc and then
// x. The 8-bit form of Alt is likewise read on a terminal alone.
constexpr auto terminal = KeyDecoderMode::terminal;
constexpr auto pipe = KeyDecoderMode::pipe;

// The cast keeps a char with its top bit set from becoming a negative number where char is signed.
Key ch(char c) {
    return Key::character(static_cast<std::uint8_t>(c));
}

// In these encodings one byte is one character, but the keys expected are still code page 866
// bytes: 0xEB from a KOI8-R terminal is К, so the key is 0x8A. That is why the same word, sent in
// four encodings, is compared with one list of keys.
constexpr TerminalEncoding koi8r{CodePage::koi8r};
constexpr TerminalEncoding cp866{CodePage::cp866};
// Bytes 0x80 to 0x9F are C1 controls here. 0x9B must not open a sequence as ESC [ does, so the [
// and A after it are typed characters.
constexpr TerminalEncoding iso8859_5{CodePage::iso8859_5};
// A byte has to pass two steps to be a key: 0x98 has no character in this page, while 0x88 is €,
// which code page 866 lacks, and both are dropped.
constexpr TerminalEncoding cp1251{CodePage::cp1251};

// "Крейсер" in code page 866.
const std::vector<Key> crejser = {Key::character(0x8A), Key::character(0xE0), Key::character(0xA5),
                                  Key::character(0xA9), Key::character(0xE1), Key::character(0xA5),
                                  Key::character(0xE0)};

// One scripted run of the decoder. The chunks are views, so they must point at text that outlives
// the row, as string literals do. A view made from a plain literal stops at the first NUL, so a
// row that sends NUL has to give the length itself.
struct Case {
    const char* name;
    KeyDecoderMode mode;
    std::vector<std::string_view> chunks;  // separate feeds, or `deadline`
    std::vector<Key> expected;             // including what the end of input gives
    TerminalEncoding encoding = {};        // the terminal's; UTF-8 unless told
};

// Keys are joined in the order they came out, whichever call gave them, so a row checks the
// sequence of keys and not which chunk produced each.
std::vector<Key> decode(const Case& c) {
    KeyDecoder decoder(c.mode, c.encoding);
    std::vector<Key> keys;
    for (std::string_view chunk : c.chunks) {
        // The comparison is by content, so no row can send the marker's own text as input.
        if (chunk == deadline) {
            // Gives Esc if a lone ESC is waiting and nothing otherwise, so a deadline after "a" or
            // in the middle of a sequence adds no key.
            if (auto key = decoder.flushPendingEscape()) keys.push_back(*key);
            continue;
        }
        // Returns just the keys this chunk completes; the rest stays in the decoder. ESC [ 2 gives
        // nothing, and 4~ in the next chunk then makes F12.
        const std::vector<Key> more = decoder.feed(chunk);
        keys.insert(keys.end(), more.begin(), more.end());
    }
    // A waiting ESC becomes Esc here, since nothing can follow it any more. A sequence or
    // character left unfinished gives no key.
    if (auto key = decoder.endOfInput()) keys.push_back(*key);
    return keys;
}

// Enter comes out at the CR, and an LF right after it is swallowed even in the next feed; a key
// between them ends that, so CR x LF is two Enters. UTF-8 is put together before it is looked up:
// D0 96 is 0x10 * 64 + 0x16 = 0x416, Ж, key 0x86. Malformed bytes give no key and must not take
// the next good one with them: after a lone D0, x is still typed. Overlong forms are refused too,
// or C0 9B would pass for ESC.
TEST(KeyDecoder, Cases) {
    // Some literals are split because a hex escape takes every hex digit that follows: "\x1ba"
    // would be one escape, 0x1BA, not ESC and a. A sequence that is known or not must be swallowed
    // up to its final byte, or its tail would be typed as text. Between ESC [200~ and ESC [201~
    // the bytes are pasted text, where characters, Enter and Tab count: an ESC q in it gives plain
    // q, and Backspace, arrows and F12 give nothing, so a paste can't issue commands.
    const Case cases[] = {
        {"printable text",
         pipe,
         {"abc 1.5-"},
         {ch('a'), ch('b'), ch('c'), ch(' '), ch('1'), ch('.'), ch('5'), ch('-')}},
        {"CR", pipe, {"\r"}, {Key::enter}},
        {"LF", pipe, {"\n"}, {Key::enter}},
        {"CR LF is one Enter", pipe, {"1\r\n2"}, {ch('1'), Key::enter, ch('2')}},
        {"CR LF split between reads", terminal, {"\r", "\n"}, {Key::enter}},
        {"CR CR is two", pipe, {"\r\r"}, {Key::enter, Key::enter}},
        {"LF CR is two", pipe, {"\n\r"}, {Key::enter, Key::enter}},
        {"CR LF CR LF is two", pipe, {"\r\n\r\n"}, {Key::enter, Key::enter}},
        {"LF LF is two", pipe, {"\n\n"}, {Key::enter, Key::enter}},
        {"LF after CR and a key is its own", pipe, {"\rx\n"}, {Key::enter, ch('x'), Key::enter}},
        {"tab", pipe, {"\t"}, {Key::tab}},
        {"backspace 8 and 127", pipe, {"\x08\x7f"}, {Key::backspace, Key::backspace}},
        {"other control bytes are characters",
         pipe,
         {"\x01\x03\x04\x1a\x1c"},
         {ch(1), ch(3), ch(4), ch(0x1a), ch(0x1c)}},
        {"NUL is no key", pipe, {std::string_view("\0", 1)}, {}},
        {"CSI up and down", terminal, {"\x1b[A\x1b[B"}, {Key::up, Key::down}},
        {"SS3 up and down", terminal, {"\x1bOA\x1bOB"}, {Key::up, Key::down}},
        {"CSI up with parameter 1", pipe, {"\x1b[1A"}, {Key::up}},
        {"left and right dropped", terminal, {"\x1b[C\x1b[D\x1bOC"}, {}},
        {"PgUp PgDn", terminal, {"\x1b[5~\x1b[6~"}, {Key::pgUp, Key::pgDn}},
        {"F12", terminal, {"\x1b[24~"}, {Key::f12}},
        {"Ctrl+Up swallowed whole", terminal, {"\x1b[1;5Ax"}, {ch('x')}},
        {"unknown CSI swallowed whole", pipe, {"\x1b[3~z"}, {ch('z')}},
        {"long parameters swallowed whole", pipe, {"\x1b[123456789;1;2;3Hz"}, {ch('z')}},
        {"intermediate byte swallowed", pipe, {"\x1b[ qz"}, {ch('z')}},
        {"private CSI swallowed", terminal, {"\x1b[?1049hz"}, {ch('z')}},
        {"SS3 F1 swallowed", terminal, {"\x1bOPz"}, {ch('z')}},
        {"Linux console F1 swallowed", terminal, {"\x1b[[Az"}, {ch('z')}},
        {"sequence split after ESC", terminal, {"\x1b", "[B"}, {Key::down}},
        {"sequence split after [", pipe, {"\x1b[", "B"}, {Key::down}},
        {"sequence split in parameters", terminal, {"\x1b[2", "4~"}, {Key::f12}},
        {"sequence split before its final", pipe, {"\x1b[5", "~"}, {Key::pgUp}},
        {"SS3 split", terminal, {"\x1bO", "A"}, {Key::up}},
        {"started sequence outlasts the deadline",
         terminal,
         {"\x1b[", deadline, "6~"},
         {Key::pgDn}},
        {"control byte breaks a sequence off", pipe, {"\x1b[5\rx"}, {Key::enter, ch('x')}},
        {"ESC breaks a sequence off", pipe, {"\x1b[5\x1b[A"}, {Key::up}},
        {"Alt letters lower case",
         terminal,
         {"\x1bq\x1bi\x1b"
          "a\x1bs\x1bh"},
         {Key::altQ, Key::altI, Key::altA, Key::altS, Key::altH}},
        {"Alt letters upper case",
         pipe,
         {"\x1bQ\x1bI\x1b"
          "A\x1bS\x1bH"},
         {Key::altQ, Key::altI, Key::altA, Key::altS, Key::altH}},
        {"Alt split between reads", terminal, {"\x1b", "s"}, {Key::altS}},
        {"lone ESC at the deadline", terminal, {"\x1b", deadline, "s"}, {Key::esc, ch('s')}},
        {"terminal: other Alt letter dropped",
         terminal,
         {"\x1bx"
          "y"},
         {ch('y')}},
        {"terminal: Alt with a Cyrillic letter dropped", terminal, {"\x1b\xd0\x99y"}, {ch('y')}},
        {"pipe: ESC then another letter", pipe, {"\x1bx"}, {Key::esc, ch('x')}},
        {"pipe: ESC then CR", pipe, {"\x1b\r\n"}, {Key::esc, Key::enter}},
        {"pipe: ESC then a Cyrillic letter",
         pipe,
         {"\x1b\xd0\x99"},
         {Key::esc, Key::character(0x89)}},
        {"ESC ESC",
         pipe,
         {"\x1b\x1b"
          "a"},
         {Key::esc, Key::altA}},
        {"ESC at the end of input", pipe, {"1\x1b"}, {ch('1'), Key::esc}},
        {"ESC at the end of input, terminal", terminal, {"\x1b"}, {Key::esc}},
        {"deadline without ESC", terminal, {"a", deadline}, {ch('a')}},
        {"unfinished sequence at the end of input", pipe, {"\x1b[2"}, {}},
        {"Cyrillic letters",
         pipe,
         {"\xd0\x90\xd1\x8f\xd1\x91\xd0\x81"},
         {Key::character(0x80), Key::character(0xEF), Key::character(0xF1), Key::character(0xF0)}},
        {"box drawing and No sign",
         pipe,
         {"\xe2\x95\x90\xe2\x84\x96"},
         {Key::character(0xCD), Key::character(0xFC)}},
        {"UTF-8 split between reads", terminal, {"\xd0", "\x96"}, {Key::character(0x86)}},
        {"three-byte UTF-8 split", pipe, {"\xe2", "\x95", "\x90"}, {Key::character(0xCD)}},
        {"character the code page lacks",
         pipe,
         {"\xe2\x82\xac"
          "x"},
         {ch('x')}},
        {"four-byte character",
         pipe,
         {"\xf0\x9f\x98\x80"
          "x"},
         {ch('x')}},
        {"cp866 byte that is not UTF-8", pipe, {"\x8e\xa8x"}, {ch('x')}},
        {"overlong ESC",
         pipe,
         {"\xc0\x9b"
          "x"},
         {ch('x')}},
        {"overlong three-byte",
         pipe,
         {"\xe0\x81\x9b"
          "x"},
         {ch('x')}},
        // Typed into a file name it would be a folder's separator.
        {"overlong /",
         pipe,
         {"\xe0\x80\xaf"
          "x"},
         {ch('x')}},
        {"surrogate",
         pipe,
         {"\xed\xa0\x80"
          "x"},
         {ch('x')}},
        {"cut-short character",
         pipe,
         {"\xd0"
          "x"},
         {ch('x')}},
        {"lone continuation byte",
         pipe,
         {"\x96"
          "x"},
         {ch('x')}},
        {"cut-short character then ESC", pipe, {"\xd0\x1bq"}, {Key::altQ}},
        {"unfinished character at the end of input", pipe, {"x\xd0"}, {ch('x')}},
        // xterm's 8-bit meta: Alt+i is U+00E9 (0x80 | 'i'), sent as UTF-8.
        {"8-bit meta: the Alt letters",
         terminal,
         {"\xc3\xb1\xc3\xa9\xc3\xa1\xc3\xb3\xc3\xa8"},
         {Key::altQ, Key::altI, Key::altA, Key::altS, Key::altH}},
        {"8-bit meta: with Shift",
         terminal,
         {"\xc3\x91\xc3\x89\xc3\x81\xc3\x93\xc3\x88"},
         {Key::altQ, Key::altI, Key::altA, Key::altS, Key::altH}},
        {"8-bit meta split between reads", terminal, {"\xc3", "\xa9"}, {Key::altI}},
        {"8-bit meta: other letters dropped",
         terminal,
         {"\xc3\xb8\xc3\xba\xc3\x9a"
          "x"},
         {ch('x')}},
        // U+00E0, U+00C0 (Alt+@, Alt+`), U+00FB-U+00FF and U+00DB-U+00DF
        // stand for no letter.
        {"8-bit meta: the ranges end at the letters",
         terminal,
         {"\xc3\xa0\xc3\x80\xc3\xbb\xc3\x9b"
          "x"},
         {ch('x')}},
        {"8-bit meta: Cyrillic still typed", terminal, {"\xd0\x96"}, {Key::character(0x86)}},
        {"pipe: Latin-1 letters are no Alt", pipe, {"\xc3\xa9\xc3\xb1x"}, {ch('x')}},
        {"paste: text, Enter and Tab",
         terminal,
         {"\x1b[200~5\r6\tR\xd0\x96\x1b[201~"},
         {ch('5'), Key::enter, ch('6'), Key::tab, ch('R'), Key::character(0x86)}},
        {"paste: CR LF is one Enter",
         pipe,
         {"\x1b[200~1\r\n2\x1b[201~"},
         {ch('1'), Key::enter, ch('2')}},
        {"paste: no Esc, Alt or command keys",
         terminal,
         {"\x1b[200~a\x1bqb\x1b\x1bic\x1b[Ad\x08\x7f\x01\x1b[24~e\xc3\xa9"
          "f\x1b[201~"},
         {ch('a'), ch('q'), ch('b'), ch('i'), ch('c'), ch('d'), ch('e'), ch('f')}},
        {"paste: keys again after it",
         terminal,
         {"\x1b[200~x\x1b[201~\x1bq\xc3\xa9\x08"},
         {ch('x'), Key::altQ, Key::altI, Key::backspace}},
        {"paste: marks split between reads",
         terminal,
         {"\x1b[20", "0~a\x1b", "[20", "1~\x1b", "i"},
         {ch('a'), Key::altI}},
        {"paste: an ESC in it outlasts the deadline",
         terminal,
         {"\x1b[200~a\x1b", deadline, "[201~b"},
         {ch('a'), ch('b')}},
        {"paste: empty", terminal, {"\x1b[200~\x1b[201~z"}, {ch('z')}},
        {"paste cut off by the end of input", pipe, {"\x1b[200~ab\x1b"}, {ch('a'), ch('b')}},
        {"typed answer",
         pipe,
         {"12\x08"
          "3\r"},
         {ch('1'), ch('2'), Key::backspace, ch('3'), Key::enter}},
        // A terminal in a code page: a byte a character, and no 8-bit meta
        // (the top bit set is a letter there).
        {"KOI8-R letters", terminal, {"\xeb\xd2\xc5\xca\xd3\xc5\xd2"}, crejser, koi8r},
        {"KOI8-R: the byte of 8-bit meta's Alt+i is И",
         terminal,
         {"\xe9"},
         {Key::character(0x88)},
         koi8r},
        {"KOI8-R box drawing",
         pipe,
         {"\xa0\x80"},
         {Key::character(0xCD), Key::character(0xC4)},
         koi8r},
        {"KOI8-R: UTF-8 bytes are two characters",
         pipe,
         {"\xd0\x96"},
         {Key::character(0xAF), Key::character(0xFB)},  // п √
         koi8r},
        {"KOI8-R: Alt with a letter is dropped, alone", terminal, {"\x1b\xebx"}, {ch('x')}, koi8r},
        {"KOI8-R: pipe, ESC then a letter",
         pipe,
         {"\x1b\xeb"},
         {Key::esc, Key::character(0x8A)},
         koi8r},
        {"KOI8-R pasted",
         terminal,
         {"\x1b[200~\xeb\r\x1b[201~"},
         {Key::character(0x8A), Key::enter},
         koi8r},
        {"KOI8-R: control bytes and sequences as ever",
         terminal,
         {"\x1b[A\x1bs\x7f\r"},
         {Key::up, Key::altS, Key::backspace, Key::enter},
         koi8r},
        {"CP866 bytes as they are", terminal, {"\x8a\xe0\xa5\xa9\xe1\xa5\xe0"}, crejser, cp866},
        {"ISO 8859-5 letters", terminal, {"\xba\xe0\xd5\xd9\xe1\xd5\xe0"}, crejser, iso8859_5},
        {"ISO 8859-5: C1 control bytes are no key",
         terminal,
         {"\x85\x9b[Ax"},
         {ch('['), ch('A'), ch('x')},
         iso8859_5},
        {"CP1251 letters", terminal, {"\xca\xf0\xe5\xe9\xf1\xe5\xf0"}, crejser, cp1251},
        {"CP1251: unassigned, and what code page 866 lacks, no key",
         terminal,
         {"\x98\x80\x88x"},  // -, Ђ, €
         {ch('x')},
         cp1251},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run names every row that fails.
    for (const Case& c : cases) EXPECT_EQ(decode(c), c.expected) << c.name;
}

// The decoder keeps no clock. It holds the ESC back and says so through escapePending, and the
// caller decides when the wait is over by calling flushPendingEscape.
TEST(KeyDecoder, LoneEscapeWaitsForTheCallersDeadline) {
    KeyDecoder decoder(terminal);
    // x is complete and comes out at once; the ESC behind it is held, as the next byte may still
    // make it an Alt key or a sequence.
    EXPECT_TRUE(decoder.feed("x\x1b") == std::vector<Key>{ch('x')});
    EXPECT_TRUE(decoder.escapePending());
    EXPECT_EQ(decoder.flushPendingEscape(), Key::esc);
    EXPECT_FALSE(decoder.escapePending());
    // The first flush used the ESC up, so a late or repeated deadline gives no second Esc.
    EXPECT_EQ(decoder.flushPendingEscape(), std::nullopt);
}

// The answer must be true just where a deadline could turn the held bytes into Esc. Once [ or O
// has followed, the ESC belongs to a sequence that may arrive slowly, and calling it Esc would
// leave its tail to be typed.
TEST(KeyDecoder, OnlyALoneEscapeIsPending) {
    struct Row {
        const char* name;
        std::string_view bytes;
        bool pending;
    };
    // An ESC inside a paste may be the start of the closing mark, so it is not pending; after that
    // mark the usual rule holds again.
    const Row rows[] = {
        {"lone ESC", "\x1b", true},
        {"ESC ESC", "\x1b\x1b", true},
        {"sequence begun", "\x1b[", false},
        {"SS3 begun", "\x1bO", false},
        {"Alt key", "\x1bq", false},
        {"character begun", "\xd0", false},
        {"ESC inside a paste", "\x1b[200~a\x1b", false},
        {"ESC after a paste", "\x1b[200~a\x1b[201~\x1b", true},
    };
    for (const Row& row : rows) {
        // A new decoder for each row, since most rows leave something unfinished that would change
        // how the next one is read.
        KeyDecoder decoder(terminal);
        decoder.feed(row.bytes);
        EXPECT_EQ(decoder.escapePending(), row.pending) << row.name;
    }
}

}  // namespace
}  // namespace af
