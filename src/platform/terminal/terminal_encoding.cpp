/*
 * Finds out which encoding the terminal uses and turns characters into its bytes. localeFacts
 * gathers what the environment says, and two choosers judge those facts through the same name
 * lookup: one refuses with advice for the user, the other falls back to UTF-8. The encoding chosen
 * is then passed with each character to appendInEncoding, which uses the substitute table only for
 * what a code page lacks. No state is kept here between calls.
 */
#include "platform/terminal/terminal_encoding.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

#include "base/cp866.h"

namespace af {
namespace {

// What stands in for a character the code page lacks: the first of these
// that it has. ASCII ends every list, so each has something.
struct Substitute {
    char32_t character;
    // In order of preference: for ▓ the page is asked for ▒ first, then #.
    std::u32string_view nearest;
};
// Candidates are not looked up here in their turn, so a row must spell out its whole chain: ▒
// lists both ░ and the colon.
constexpr Substitute substitutes[] = {
    // Lines: single ones as - | +, double ones as = | +.
    {U'─', U"-"},
    {U'│', U"|"},
    {U'┌', U"+"},
    {U'┐', U"+"},
    {U'└', U"+"},
    {U'┘', U"+"},
    {U'├', U"+"},
    {U'┤', U"+"},
    {U'┬', U"+"},
    {U'┴', U"+"},
    {U'┼', U"+"},
    {U'═', U"="},
    {U'║', U"|"},
    {U'╒', U"+"},
    {U'╓', U"+"},
    {U'╔', U"+"},
    {U'╕', U"+"},
    {U'╖', U"+"},
    {U'╗', U"+"},
    {U'╘', U"+"},
    {U'╙', U"+"},
    {U'╚', U"+"},
    {U'╛', U"+"},
    {U'╜', U"+"},
    {U'╝', U"+"},
    {U'╞', U"+"},
    {U'╟', U"+"},
    {U'╠', U"+"},
    {U'╡', U"+"},
    {U'╢', U"+"},
    {U'╣', U"+"},
    {U'╤', U"+"},
    {U'╥', U"+"},
    {U'╦', U"+"},
    {U'╧', U"+"},
    {U'╨', U"+"},
    {U'╩', U"+"},
    {U'╪', U"+"},
    {U'╫', U"+"},
    {U'╬', U"+"},
    // A line along a cell's edge is a line.
    {U'▔', U"─-"},
    {U'▁', U"_"},
    {U'▏', U"│|"},
    {U'▕', U"│|"},
    // Filled areas and shades.
    {U'█', U"#"},
    {U'▀', U"#"},
    {U'▄', U"#"},
    {U'▌', U"#"},
    {U'▐', U"#"},
    {U'░', U":"},
    {U'▒', U"░:"},
    {U'▓', U"▒#"},
    {U'■', U"#"},
    {U'●', U"o"},
    // The letters of the other Cyrillic alphabets that KOI8-R lacks.
    {U'Є', U"Е"},
    {U'є', U"е"},
    {U'Ї', U"I"},
    {U'ї', U"i"},
    {U'Ў', U"У"},
    {U'ў', U"у"},
    // Signs.
    {U'°', U"o"},
    {U'∙', U"·."},
    {U'·', U"."},
    {U'√', U"v"},
    {U'№', U"N"},
    {U'\u00A0', U" "},
    // The PC's symbols for control bytes that have a look-alike.
    {U'•', U"∙·*"},
    {U'○', U"o"},
    {U'◘', U"#"},
    {U'◙', U"#"},
    {U'‼', U"!"},
    {U'▬', U"#"},
    {U'↑', U"^"},
    {U'↓', U"v"},
    {U'→', U">"},
    {U'←', U"<"},
    {U'↔', U"-"},
    {U'↕', U"|"},
    {U'►', U">"},
    {U'◄', U"<"},
    {U'▲', U"^"},
    {U'▼', U"v"},
    {U'∟', U"L"},
};

// Makes spellings comparable: "iso-8859-5" and "ISO_8859-5" both become "ISO88595". Only ASCII
// letters are raised, by arithmetic, so the result does not depend on the current locale.
std::string normalised(std::string_view name) {
    std::string out;
    for (const char c : name) {
        if (c == '-' || c == '_') continue;
        out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

const char* const otherDisplays =
    "choose another display: ANTIFLEET_DISPLAY=window or ANTIFLEET_DISPLAY=none";

}  // namespace

std::optional<TerminalEncoding> encodingOfCharacterSet(std::string_view characterSet) {
    struct Named {
        std::string_view name;  // normalised
        TerminalEncoding encoding;
    };
    // Names must be written as normalised() leaves them, or they can never match. The empty braces
    // for UTF8 mean an encoding without a code page.
    static constexpr Named names[] = {
        {"UTF8", {}},
        {"KOI8R", {CodePage::koi8r}},
        {"IBM866", {CodePage::cp866}},
        {"CP866", {CodePage::cp866}},
        {"ISO88595", {CodePage::iso8859_5}},
        {"CP1251", {CodePage::cp1251}},
        {"WINDOWS1251", {CodePage::cp1251}},
    };
    const std::string name = normalised(characterSet);
    for (const Named& named : names)
        if (named.name == name) return named.encoding;
    return std::nullopt;
}

LocaleFacts localeFacts() {
    LocaleFacts facts;
    // The order is the precedence setlocale itself uses, and an empty value counts as unset, so
    // the variable reported is the one that decided.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            facts.variable = variable;
            facts.locale = value;
            break;
        }
    }
    // The program's own locale is put back at once, so that nothing else
    // (character classes of bytes) changes with it. (newlocale would leave
    // it alone, but glibc's leaks its search path when LOCPATH is set.)
    const std::string own = ::setlocale(LC_CTYPE, nullptr);
    // The old name was copied into a string because this call may overwrite the one setlocale
    // returned. On failure the locale is unchanged, so only the success branch has to put it back.
    if (::setlocale(LC_CTYPE, "") != nullptr) {
        // nl_langinfo answers for the locale in force, so it has to be asked and its answer copied
        // before the switch back.
        facts.characterSet = ::nl_langinfo(CODESET);
        ::setlocale(LC_CTYPE, own.c_str());
    } else {
        facts.installed = false;
    }
    // A std::string must not be assigned a null pointer, which getenv gives for an unset variable.
    if (const char* term = std::getenv("TERM")) facts.term = term;
    return facts;
}

// The checks run in order: without an installed locale characterSet is empty, so that case is
// reported before the lookup. On success the problem text stays empty.
EncodingChoice terminalViewEncoding(const LocaleFacts& facts) {
    if (facts.term == "dumb")
        return {std::nullopt,
                std::string("the terminal is dumb (TERM=dumb) and cannot place characters; ") +
                    otherDisplays};
    // The advice names the variable that decided: with LC_ALL set, changing LANG would have no
    // effect.
    const std::string variable = facts.variable.empty() ? "LANG" : facts.variable;
    const std::string setting = facts.variable + "=" + facts.locale;
    if (!facts.installed)
        return {std::nullopt, "the locale " + setting +
                                  " is not installed, so the terminal's encoding is unknown; "
                                  "install it, set " +
                                  variable + " to a UTF-8 locale such as C.UTF-8, or " +
                                  otherDisplays};
    // This tests the outer optional only: UTF-8 is a found encoding whose own codePage is empty.
    if (std::optional<TerminalEncoding> encoding = encodingOfCharacterSet(facts.characterSet))
        return {encoding, {}};
    const std::string locale = facts.variable.empty()
                                   ? "no locale (LC_ALL, LC_CTYPE and LANG unset)"
                                   : "the locale " + setting;
    return {std::nullopt, locale + " has the character set " + facts.characterSet +
                              ", which holds no Cyrillic; set " + variable +
                              " to a locale of the terminal's encoding (C.UTF-8, or one of "
                              "KOI8-R, CP866, ISO-8859-5 or CP1251), or " +
                              otherDisplays};
}

TerminalEncoding textConsoleEncoding(const LocaleFacts& facts) {
    if (!facts.installed) return {};
    return encodingOfCharacterSet(facts.characterSet).value_or(TerminalEncoding{});
}

// With a code page exactly one byte is added per character, whichever way it is found, so cells
// keep their columns.
void appendInEncoding(std::string& out, TerminalEncoding encoding, char32_t character) {
    if (!encoding.codePage) {
        appendUtf8(out, character);
        return;
    }
    const CodePage page = *encoding.codePage;
    if (const std::optional<std::uint8_t> byte = codePageByte(page, character)) {
        out += static_cast<char>(*byte);
        return;
    }
    for (const Substitute& substitute : substitutes) {
        if (substitute.character != character) continue;
        for (const char32_t nearer : substitute.nearest) {
            if (const std::optional<std::uint8_t> byte = codePageByte(page, nearer)) {
                out += static_cast<char>(*byte);
                return;
            }
        }
    }
    // Reached when the character has no row, or the page has none of its row's candidates.
    out += '?';
}

}  // namespace af
