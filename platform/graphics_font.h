#pragma once
// The 8 x 14 character cell of the 640 x 350 graphics mode: one byte per
// pixel row, top row first, bit 7 the leftmost pixel. Printable ASCII and the
// line and block characters of code page 437 that charts use have glyphs;
// any other byte is drawn as a hollow box, so a missing glyph is visible.
#include <array>
#include <cstdint>

namespace pc {

constexpr int kGlyphWidth = 8, kGlyphHeight = 14;
using Glyph = std::array<uint8_t, kGlyphHeight>;

const Glyph& GlyphFor(uint8_t ch);

}  // namespace pc
