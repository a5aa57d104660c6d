// The number reading against the grammar read independently
// (number_grammar.h): a whole text through parseNumber, and a file's value
// field, fed every character and kept short however long it is, or fed in
// runs; the 16 digits of the value read against the C library's; and the
// short form of the verdict screens against the pattern it stands for.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/number_forms.h"
#include "base/number_reading.h"
#include "base/sixteen_digits.h"
#include "design/verdict_lines.h"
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

    // The digits every number form starts from, as the C library gives them.
    if (std::isfinite(scan.value)) {
        const SixteenDigits digits = sixteenDigits(std::fabs(scan.value));
        char expected16[48];
        std::snprintf(expected16, sizeof expected16, "%.15e", std::fabs(scan.value));
        char whole[24];
        std::snprintf(whole, sizeof whole, "%016llu",
                      static_cast<unsigned long long>(digits.digits));
        char got16[48];
        std::snprintf(got16, sizeof got16, "%c.%se%c%02d", whole[0], whole + 1,
                      digits.power < 0 ? '-' : '+',
                      digits.power < 0 ? -digits.power : digits.power);
        fuzz::check(std::strcmp(expected16, got16) == 0,
                    "the 16 digits of the number read are those of %.15e");
    }

    // The short form of the verdict screens, by its own path and as the
    // pattern "#######.##" lays it out.
    for (const double x : {scan.value, scan.value / 1024, scan.value * 1e-9}) {
        if (!std::isfinite(x) || std::fabs(x) >= 1e6) continue;
        for (const bool down : {false, true}) {
            const double shown = down ? std::floor(x * 100.0) / 100.0 : x;
            std::string laid = formatUsing("#######.##", shown);
            laid.erase(0, laid.find_first_not_of(' '));
            while (laid.back() == '0') laid.pop_back();
            if (laid.back() == '.') laid.pop_back();
            if (laid == "-0") laid = "0";
            fuzz::check(shortNumber(x, down) == laid,
                        "the short form is the pattern's text without blanks and zeros");
        }
    }

    NumberReading runs;
    const std::size_t half = text.size() / 2;
    readCharacters(runs, text.substr(0, half));
    readCharacters(runs, text.substr(half));
    fuzz::check(fuzz::sameBits(numberValue(runs), expected.value),
                "a value field fed in runs reads as one fed a character at a time");
    return 0;
}
