#pragma once
// The 8x16 glyphs of the 256 code page 866 characters, taken at build time
// from Debian's VGA console font (tools/psf_to_cp866).

#include <array>
#include <cstdint>

namespace af {

inline constexpr int glyphWidth = 8;
inline constexpr int glyphHeight = 16;

// One byte a pixel row, top row first; the leftmost pixel is the top bit.
using GlyphRows = std::array<std::uint8_t, glyphHeight>;

const GlyphRows& cp866Glyph(std::uint8_t character);

}  // namespace af
