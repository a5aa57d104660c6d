/*
 * Checks the path from a locale to the bytes a terminal gets: a character set name is turned into
 * an encoding, the terminal view and the text console each choose one from the facts about the
 * locale, and single characters are written out in it. The tests are tables of cases, and a
 * failure message tells which case it was. Most hand the facts in directly; one sets the real
 * environment variables, which the whole process shares, and puts them back before it ends.
 */
#include "platform/terminal/terminal_encoding.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace af {
namespace {

// UTF-8 is the encoding with no code page set; the others name theirs.
constexpr TerminalEncoding utf8{};
constexpr TerminalEncoding koi8r{CodePage::koi8r};
constexpr TerminalEncoding cp866{CodePage::cp866};
constexpr TerminalEncoding iso8859_5{CodePage::iso8859_5};
constexpr TerminalEncoding cp1251{CodePage::cp1251};

// Spellings of one set must give equal encodings, whatever the case or punctuation. An unsupported
// set is nullopt, which is not the same as `utf8`: that is an encoding present, with its code page
// empty.
TEST(TerminalEncoding, CharacterSetNames) {
    struct Case {
        const char* name;
        std::optional<TerminalEncoding> encoding;
    };
    const Case cases[] = {
        {"UTF-8", utf8},
        {"utf8", utf8},
        {"KOI8-R", koi8r},
        {"koi8r", koi8r},
        {"IBM866", cp866},
        {"CP866", cp866},
        {"ISO-8859-5", iso8859_5},
        {"ISO_8859-5", iso8859_5},
        {"CP1251", cp1251},
        {"WINDOWS-1251", cp1251},
        {"ANSI_X3.4-1968", std::nullopt},  // the C locale's
        {"ISO-8859-1", std::nullopt},
        {"KOI8-U", std::nullopt},  // letters where KOI8-R has box drawing
        {"UTF-16", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(encodingOfCharacterSet(c.name), c.encoding) << c.name;
}

// A choice holds either an encoding or a problem to show the player. The text is checked by parts,
// so its wording can change as long as the facts and the advice stay in it.
TEST(TerminalEncoding, WhatTheViewWritesInOrWhyNot) {
    struct Case {
        const char* name;
        LocaleFacts facts;
        std::optional<TerminalEncoding> encoding;
        std::vector<std::string> told;  // parts of the problem
    };
    // Each refusal must also name these two settings as ways out.
    const std::vector<std::string> otherDisplays = {"ANTIFLEET_DISPLAY=window",
                                                    "ANTIFLEET_DISPLAY=none"};
    // Takes its parts by value and adds to the copy: {"TERM=dumb"} becomes three parts to look
    // for.
    const auto with = [&](std::vector<std::string> parts) {
        parts.insert(parts.end(), otherDisplays.begin(), otherDisplays.end());
        return parts;
    };
    // The facts in order: the variable that decided, its value, whether the system has that
    // locale, its character set, and TERM. An empty TERM is no reason to refuse, while "dumb"
    // refuses even under UTF-8.
    const Case cases[] = {
        {"UTF-8", {"LANG", "C.UTF-8", true, "UTF-8", "xterm"}, utf8, {}},
        {"KOI8-R", {"LC_ALL", "ru_RU.KOI8-R", true, "KOI8-R", "xterm"}, koi8r, {}},
        {"ISO 8859-5",
         {"LC_CTYPE", "ru_RU.ISO-8859-5", true, "ISO-8859-5", "linux"},
         iso8859_5,
         {}},
        {"the C locale",
         {"LANG", "C", true, "ANSI_X3.4-1968", "xterm"},
         std::nullopt,
         with({"LANG=C", "ANSI_X3.4-1968", "set LANG", "C.UTF-8"})},
        {"no locale set",
         {"", "", true, "ANSI_X3.4-1968", "screen"},
         std::nullopt,
         with({"LC_ALL, LC_CTYPE and LANG unset", "ANSI_X3.4-1968", "set LANG"})},
        {"a locale the system lacks",
         {"LC_ALL", "ru_RU.KOI8-R", false, "", "xterm"},
         std::nullopt,
         with({"LC_ALL=ru_RU.KOI8-R", "not installed", "set LC_ALL"})},
        {"a dumb terminal, whatever the locale",
         {"LANG", "C.UTF-8", true, "UTF-8", "dumb"},
         std::nullopt,
         with({"TERM=dumb"})},
        {"TERM unset", {"LANG", "C.UTF-8", true, "UTF-8", ""}, utf8, {}},
    };
    for (const Case& c : cases) {
        const EncodingChoice choice = terminalViewEncoding(c.facts);
        EXPECT_EQ(choice.encoding, c.encoding) << c.name;
        // An empty `told` means no problem may be reported at all; the search below would pass
        // over that case without looking.
        EXPECT_EQ(choice.problem.empty(), c.told.empty()) << c.name << ": " << choice.problem;
        for (const std::string& part : c.told)
            EXPECT_NE(choice.problem.find(part), std::string::npos)
                << c.name << ": \"" << part << "\" not in: " << choice.problem;
    }
}

// The same C locale that makes the view refuse gives UTF-8 here, as does a locale that is not
// installed. A set that is recognised, such as CP1251, is still followed.
TEST(TerminalEncoding, TheTextConsoleKeepsToUtf8WhereTheLocaleNamesNone) {
    EXPECT_EQ(textConsoleEncoding({"LANG", "C", true, "ANSI_X3.4-1968", "xterm"}), utf8);
    EXPECT_EQ(textConsoleEncoding({"LANG", "xx_YY", false, "", "xterm"}), utf8);
    EXPECT_EQ(textConsoleEncoding({"LANG", "ru_RU.CP1251", true, "CP1251", "xterm"}), cp1251);
}

// The environment as setlocale(LC_CTYPE, "") reads it, the program's own
// locale untouched.
TEST(TerminalEncoding, LocaleFactsFromTheEnvironment) {
    // nullopt is a variable that was unset, kept apart from one set to an empty string, so that
    // each can be put back as it was.
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    // The values are copied into strings because the pointers getenv returns may not outlive the
    // setenv calls below.
    std::vector<Saved> saved;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG", "TERM"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    struct Case {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        const char* variable;
        bool installed;
        const char* characterSet;  // when installed
    };
    // LC_ALL wins over LC_CTYPE, and LC_CTYPE over LANG. The empty strings are really set, so an
    // empty variable must be passed over like an unset one: in the first case LANG decides, and
    // with all three empty no variable is named and the C locale's set comes out.
    const Case cases[] = {
        {"", "", "C.UTF-8", "LANG", true, "UTF-8"},
        {"", "C", "C.UTF-8", "LC_CTYPE", true, "ANSI_X3.4-1968"},
        {"C.UTF-8", "C", "C", "LC_ALL", true, "UTF-8"},
        {"", "", "", "", true, "ANSI_X3.4-1968"},
        {"xx_NOWHERE.KOI8-R", "", "", "LC_ALL", false, ""},
    };
    for (const Case& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LC_CTYPE", c.lcCtype, 1);
        setenv("LANG", c.lang, 1);
        setenv("TERM", "vt100", 1);
        const LocaleFacts facts = localeFacts();
        EXPECT_EQ(facts.variable, c.variable) << c.lcAll << "/" << c.lcCtype << "/" << c.lang;
        EXPECT_EQ(facts.installed, c.installed) << c.variable;
        if (c.installed) {
            EXPECT_EQ(facts.characterSet, c.characterSet) << c.variable;
        }
        EXPECT_EQ(facts.term, "vt100");
        // With a null pointer setlocale only asks. A program starts in the "C" locale, so another
        // answer would mean that localeFacts had left its own choice behind.
        EXPECT_STREQ(setlocale(LC_CTYPE, nullptr), "C") << "the program's locale was changed";
    }
    // The loop above uses EXPECT, which goes on after a failure, so this is reached even when a
    // case fails. An ASSERT there would return early and leave the changed variables to later
    // tests.
    for (const Saved& s : saved) {
        if (s.value)
            setenv(s.name, s.value->c_str(), 1);
        else
            unsetenv(s.name);
    }
}

// A character the code page has goes out as its byte; one it lacks goes out as a look-alike, and
// as "?" where there is none.
TEST(TerminalEncoding, CharactersAsWritten) {
    struct Case {
        TerminalEncoding encoding;
        char32_t character;
        std::string bytes;
    };
    // Look-alikes can take more than one step: in ISO 8859-5 ▒ falls back to ░, which is missing
    // too and falls back to ":". Where a code page has a near match of its own it is preferred to
    // ASCII, so ▔ is \xC4 in CP866 but "-" in ISO 8859-5.
    const Case cases[] = {
        {utf8, U'Ж', "\xD0\x96"},  {utf8, U'●', "\xE2\x97\x8F"},
        {utf8, U'a', "a"},         {koi8r, U'a', "a"},
        {koi8r, U'Ж', "\xF6"},     {koi8r, U'═', "\xA0"},
        {koi8r, U'▒', "\x91"},     {koi8r, U'●', "o"},  // the code page has no circle
        {koi8r, U'Є', "\xE5"},                          // nor the Ukrainian letters: Е
        {koi8r, U'•', "\x95"},                          // a bullet as the bullet operator ∙
        {koi8r, U'№', "N"},        {cp866, U'Ж', "\x86"},
        {cp866, U'▔', "\xC4"},                          // a line along the edge as ─
        {cp866, U'•', "\xF9"},     {cp866, U'♥', "?"},  // no look-alike
        {iso8859_5, U'Ж', "\xB6"}, {iso8859_5, U'№', "\xF0"},
        {iso8859_5, U'─', "-"},  // no box drawing at all
        {iso8859_5, U'║', "|"},    {iso8859_5, U'═', "="},
        {iso8859_5, U'╔', "+"},    {iso8859_5, U'┼', "+"},
        {iso8859_5, U'▔', "-"},    {iso8859_5, U'▁', "_"},
        {iso8859_5, U'█', "#"},    {iso8859_5, U'▒', ":"},  // through ░, which it lacks too
        {iso8859_5, U'•', "*"},    {iso8859_5, U'°', "o"},
        {cp1251, U'Ж', "\xC6"},    {cp1251, U'•', "\x95"},
        {cp1251, U'·', "\xB7"},    {cp1251, U'▏', "|"},
        {cp1251, U'\u0080', "?"},  // nothing control-like goes out
    };
    for (const Case& c : cases) {
        // Appending adds to what is there, so each case starts with an empty string.
        std::string out;
        appendInEncoding(out, c.encoding, c.character);
        EXPECT_EQ(out, c.bytes) << "U+" << std::hex << static_cast<std::uint32_t>(c.character)
                                << " in " << (c.encoding.codePage ? int(*c.encoding.codePage) : -1);
    }
}

}  // namespace
}  // namespace af
