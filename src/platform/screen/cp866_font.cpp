/*
 * Indexes a constant table of 256 glyphs, so every byte is in range.
 */
#include "platform/screen/cp866_font.h"

namespace af {

const GlyphRows& cp866Glyph(std::uint8_t character) {
    static constexpr std::array<GlyphRows, 256> glyphs =
#include "cp866_font.inc"
        ;
    return glyphs[character];
}

}  // namespace af
