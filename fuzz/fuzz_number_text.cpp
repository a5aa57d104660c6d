// parseNumber against the grammar read independently (number_grammar.h),
// and the short form a file's value field is kept in (files/number_field.h)
// against the whole text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/number_forms.h"
#include "files/number_field.h"
#include "fuzz_support.h"
#include "number_grammar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace af;
    const std::string_view text = fuzz::asText(data, size);
    const double value = parseNumber(text);
    fuzz::check(fuzz::sameBits(value, fuzz::readByGrammar(text).value),
                "parseNumber reads the text as the grammar and strtod do");

    NumberField field;
    for (const char c : text) addCharacter(field, c);
    const std::string bounded = boundedText(field);
    fuzz::check(bounded.size() <= 820, "a value field is kept short");
    fuzz::check(fuzz::sameBits(parseNumber(bounded), value),
                "a value field kept short reads as its whole text");
    return 0;
}
