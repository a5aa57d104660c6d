#pragma once
// How a terminal turns bytes into characters, as the locale tells: UTF-8, or
// one of the code pages with Cyrillic (code_pages.h). The terminal view and
// the text console write in it and read typed bytes in it. Pure but for
// localeFacts, which reads the environment.

#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/code_pages.h"

namespace af {

struct TerminalEncoding {
    std::optional<CodePage> codePage;  // none: UTF-8
    friend bool operator==(const TerminalEncoding&, const TerminalEncoding&) = default;
};

// The encoding a locale's character set (nl_langinfo(CODESET): "UTF-8",
// "KOI8-R", "IBM866", "ISO-8859-5", "CP1251", ...) names, case, "-" and "_"
// aside; none for any other, such as the C locale's ANSI_X3.4-1968.
std::optional<TerminalEncoding> encodingOfCharacterSet(std::string_view characterSet);

// What the environment tells of the terminal.
struct LocaleFacts {
    std::string variable;      // LC_ALL, LC_CTYPE or LANG, the first one set; empty: none
    std::string locale;        // its value
    bool installed = true;     // the system has that locale
    std::string characterSet;  // of the locale, when installed
    std::string term;          // TERM; empty when unset
};

// Reads them through setlocale(LC_CTYPE, ""), putting the program's own
// locale back afterwards; not while another thread may use the locale.
LocaleFacts localeFacts();

// The encoding the terminal view writes in, or why it cannot show the screen
// there (a dumb terminal, a locale the system lacks, a character set without
// Cyrillic) and which display to choose instead.
struct EncodingChoice {
    std::optional<TerminalEncoding> encoding;
    std::string problem;
};
EncodingChoice terminalViewEncoding(const LocaleFacts& facts);

// The text console's: the locale's when it names one, else UTF-8, which is
// what command-line runs wrote before they asked the locale.
TerminalEncoding textConsoleEncoding(const LocaleFacts& facts);

// Appends `character` as the terminal shows it: in its encoding, or, where a
// code page lacks it, the nearest character the code page has (box drawing
// as - | + =, blocks as #, ● as o, Є as Е), and ? for the rest.
void appendInEncoding(std::string& out, TerminalEncoding encoding, char32_t character);

}  // namespace af
