#pragma once
// A text file to show (forecast.txt at the end of every run), read by the
// display as far as it needs and never held whole: a screen reads only the
// end of the text that stays visible, a transcript all of it a piece at a
// time. The file may be code page 866, as the old system's files are, or
// UTF-8, as files written today are: a text that is strict UTF-8 with
// characters beyond ASCII is taken as UTF-8 and shown in code page 866,
// anything else byte for byte. A Ctrl-Z ends the text, as on DOS.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/utf8.h"

namespace af {

struct TextFile {
    std::uint64_t size = 0;
    // Up to buffer.size() bytes from `offset`; fewer only where the file
    // ends. May throw FatalError.
    std::function<std::size_t(std::uint64_t offset, std::span<char> buffer)> read;
};

// Bytes in memory as a TextFile; they must outlive it.
TextFile textFileOf(std::string_view bytes);

// Whether bytes read a piece at a time are UTF-8 text.
struct Utf8Check {
    Utf8Decoder decoder;
    bool malformed = false;
    bool beyondAscii = false;
};
void checkUtf8(Utf8Check& check, std::string_view bytes);
// Strict UTF-8 up to the end, with at least one character beyond ASCII.
bool isUtf8Text(const Utf8Check& check);

// UTF-8 to code page 866 a piece at a time: a character the code page lacks
// shows as "?", a byte-order mark as nothing.
struct Utf8ToCp866 {
    Utf8Decoder decoder;
};
void convertUtf8(Utf8ToCp866& conversion, std::string_view utf8, std::string& cp866);

// The same shown in UTF-8: what appendShownCp866AsUtf8 makes of the code page
// 866 text that convertUtf8 makes of `utf8`, appended to `out`; the
// characters the code page has are copied as they are.
void convertUtf8Shown(Utf8ToCp866& conversion, std::string_view utf8, std::string& out);

// The text's pieces up to its first Ctrl-Z as they are read, handed to
// `show` with whether the text is UTF-8 (then to be converted by one
// Utf8ToCp866 for all of them, as a character may be cut between two).
void streamTextAsRead(const TextFile& file,
                      const std::function<void(std::string_view text, bool utf8)>& show);

// The whole text in code page 866, handed to `show` a piece at a time. The
// file is read twice: once to tell UTF-8 from code page 866, once to show.
void streamText(const TextFile& file, const std::function<void(std::string_view cp866)>& show);

// The end of the text in code page 866, from the start of a line: enough
// lines that, typed on a screen of `rows` rows and `columns` columns (a tab
// stop every 8), they fill all of it, so that the screen ends as it would
// with the whole text typed. Only the file's last tailLimit bytes are
// taken, so a bigger file differs in two ways: a Ctrl-Z before them is not
// seen, and when they hold fewer lines than the screen, the line they begin
// inside starts with blanks for its part before them, so that its rows
// break where they would (the file is read back to that line's start to
// count them, a piece at a time, at most lineLookBack bytes: a line that
// begins before that is taken to begin there).
inline constexpr std::size_t tailLimit = 256 * 1024;
inline constexpr std::size_t lineLookBack = 16 * 1024 * 1024;
std::string textTail(const TextFile& file, int rows, int columns = 80);

}  // namespace af
