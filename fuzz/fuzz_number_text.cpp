// The number reading against the grammar read independently
// (number_grammar.h): a whole text through parseNumber, and a file's value
// field, fed every character and kept short however long it is.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/number_forms.h"
#include "base/number_reading.h"
#include "fuzz_support.h"
#include "number_grammar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace af;
    const std::string_view text = fuzz::asText(data, size);
    const fuzz::GrammarNumber expected = fuzz::readByGrammar(text);
    const NumberScan scan = scanNumber(text);
    fuzz::check(fuzz::sameBits(scan.value, expected.value),
                "parseNumber reads the text as the grammar and strtod do");
    fuzz::check(scan.end == expected.end, "the number ends where the grammar ends it");

    NumberReading field;
    for (const char c : text) readCharacter(field, c);
    fuzz::check(field.digits.size() <= 800, "a value field is kept short");
    fuzz::check(fuzz::sameBits(numberValue(field), expected.value),
                "a value field fed to its end reads as the grammar and strtod do");

    NumberReading runs;
    const std::size_t half = text.size() / 2;
    readCharacters(runs, text.substr(0, half));
    readCharacters(runs, text.substr(half));
    fuzz::check(fuzz::sameBits(numberValue(runs), expected.value),
                "a value field fed in runs reads as one fed a character at a time");
    return 0;
}
