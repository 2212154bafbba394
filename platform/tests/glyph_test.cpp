/*
 * Checks the mapping between code page 437 bytes and Unicode in both directions, and the UTF-8
 * encoding built on it.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/key_decoder.h"

namespace pc {
namespace {

// Covers the control codes below space, DEL, and the range 0x80 to 0x9F.
bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

TEST(Glyph, EveryByteHasAPrintableGlyph) {
  std::set<char32_t> seen;
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = cp437ToUnicode(uint8_t(b));
    EXPECT_FALSE(isControl(cp)) << "byte " << b;
    EXPECT_FALSE(cp >= 0xD800 && cp <= 0xDFFF) << "byte " << b;
    // Byte 0 shows as a space, the same glyph as byte 0x20, so it would fail the uniqueness check.
    if (b != 0) {
      EXPECT_TRUE(seen.insert(cp).second) << "byte " << b << " shares its glyph";
    }
  }
}

TEST(Glyph, RoundTrip) {
  for (int b = 1; b < 256; ++b) EXPECT_EQ(unicodeToCp437(cp437ToUnicode(uint8_t(b))), b);
  // The one byte that does not come back as itself: its glyph is a space, which maps to 0x20.
  EXPECT_EQ(unicodeToCp437(cp437ToUnicode(0)), 0x20);
  EXPECT_EQ(unicodeToCp437(U'\u20AC'), std::nullopt);
  // This is a code point, not a byte: U+0080 is a control code, while byte 0x80 stands for U+00C7.
  EXPECT_EQ(unicodeToCp437(0x80), std::nullopt);
}

TEST(Glyph, KnownGlyphs) {
  const struct {
    uint8_t b;
    char32_t cp;
  } table[] = {{0x00, U' '},       {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x0A, U'\u25D9'},
               {0x1B, U'\u2190'},  {0x41, U'A'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'},
               {0x82, U'\u00E9'},  {0x9E, U'\u20A7'}, {0xAB, U'\u00BD'}, {0xB1, U'\u2592'},
               {0xB5, U'\u2561'},  {0xC4, U'\u2500'}, {0xC6, U'\u255E'}, {0xDB, U'\u2588'},
               {0xE1, U'\u00DF'},  {0xE6, U'\u00B5'}, {0xF7, U'\u2248'}, {0xFE, U'\u25A0'},
               {0xFF, U'\u00A0'}};
  for (auto [b, cp] : table) EXPECT_EQ(cp437ToUnicode(b), cp) << "byte " << int(b);
}

TEST(Glyph, Utf8Encoding) {
  const struct {
    char32_t cp;
    std::string utf8;
  } table[] = {{U'A', "A"},
               {U'\u00E9', "\xc3\xa9"},
               {U'\u2592', "\xe2\x96\x92"},
               {U'\U0001F600', "\xf0\x9f\x98\x80"},
               {char32_t(0xD800), "\xef\xbf\xbd"},
               {char32_t(0x110000), "\xef\xbf\xbd"}};
  // Surrogates and values above 0x10FFFF cannot be encoded, so they come out as the replacement
  // character U+FFFD.
  for (const auto& [cp, utf8] : table) {
    std::string out;
    appendUtf8(out, cp);
    EXPECT_EQ(out, utf8) << "U+" << std::hex << uint32_t(cp);
  }
  // The explicit length of 4 keeps the final zero byte, which turns into the trailing space.
  EXPECT_EQ(cp437ToUtf8(std::string("\x01" "A\xff\x00", 4)), "\xe2\x98\xba" "A\xc2\xa0 ");
}

}  // namespace
}  // namespace pc
