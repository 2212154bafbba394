/*
 * Checks the bit helpers that work on byte strings, the 8-byte option flags and the 32-byte
 * section masks. Numbers count from 1, and number n lies in byte (n - 1) / 8 at bit (n - 1) % 8,
 * lowest bit first. The length of the string sets the range, 1 to 64 or 1 to 255; a number outside
 * it reads as clear and changes nothing.
 */
#include "membmgr/section_bits.h"

#include <gtest/gtest.h>

#include <string>

#include "membmgr/user_record.h"

namespace korven {
namespace {

// Number 15 gives 14 / 8 = 1 and 14 % 8 = 6, so byte 1 with mask 0x40.
TEST(SectionBits, BitOrderLeastSignificantFirst) {
  struct Case {
    int n;
    std::size_t byte;  // 0-based
    int value;
  };
  const Case cases[] = {{1, 0, 0x01}, {8, 0, 0x80}, {9, 1, 0x01}, {15, 1, 0x40},
                        {64, 7, 0x80}, {255, 31, 0x40}};
  for (const Case& c : cases) {
    std::string mask(kSectionMaskBytes, '\0');
    SetBit(mask, c.n);
    std::string expected(kSectionMaskBytes, '\0');
    expected[c.byte] = static_cast<char>(c.value);
    EXPECT_EQ(mask, expected) << "section " << c.n;
    // BitByteIndex counts bytes from 1, the table from 0.
    EXPECT_EQ(BitByteIndex(c.n), int(c.byte) + 1);
    EXPECT_EQ(BitMask(c.n), c.value);
    // A set bit reads as -1, not 1, so a comparison with 1 would fail.
    EXPECT_EQ(TestBit(mask, c.n), -1);
  }
}

TEST(SectionBits, OptionFlagsInTheRecord) {
  UserRecord r;
  // This is a copy; the record changes only when the flags are stored again.
  std::string flags = r.OptionFlags();
  r.SetOptionFlags(SetBit(flags, 15));
  // The explicit length keeps the zero bytes; without it the text would end at the first one.
  EXPECT_EQ(r.Bytes().substr(131, 8), std::string("\0\x40\0\0\0\0\0\0", 8));
  EXPECT_EQ(TestBit(r.OptionFlags(), 15), -1);
  EXPECT_EQ(TestBit(r.OptionFlags(), 14), 0);
  EXPECT_EQ(TestBit(r.OptionFlags(), 16), 0);
}

TEST(SectionBits, ChangesInPlaceAndReturnsTheSame) {
  std::string bits(8, '\0');
  const std::string set = SetBit(bits, 9);
  EXPECT_EQ(bits, std::string("\0\x01\0\0\0\0\0\0", 8));
  EXPECT_EQ(set, bits);

  const std::string before = bits;
  EXPECT_EQ(ClearBit(bits, 10), before);  // already clear
  EXPECT_EQ(bits, before);
  EXPECT_EQ(ClearBit(bits, 9), std::string(8, '\0'));
  EXPECT_EQ(bits, std::string(8, '\0'));

  std::string mixed("\xA5\x5A\xFF\x00\x01\x80\x7E\x81", 8);
  const std::string original = mixed;
  for (int n = 1; n <= 64; ++n) {
    const int was = TestBit(mixed, n);
    ToggleBit(mixed, n);
    EXPECT_EQ(TestBit(mixed, n), was == -1 ? 0 : -1) << n;
    ToggleBit(mixed, n);
    // The next number builds on this string, so the test stops at the first bit that does not come
    // back.
    ASSERT_EQ(mixed, original) << n;
  }
  // Clearing and setting a bit keeps the other seven bits of its byte.
  ClearBit(mixed, 1);
  // 0xA5 without its lowest bit is 0xA4; setting 0x02 then gives 0xA6. The cast avoids a negative
  // value where char is signed.
  EXPECT_EQ(static_cast<unsigned char>(mixed[0]), 0xA4);
  SetBit(mixed, 2);
  EXPECT_EQ(static_cast<unsigned char>(mixed[0]), 0xA6);
}

TEST(SectionBits, NumbersOutsideTheFieldChangeNothing) {
  struct Case {
    std::size_t length;
    int n;
  };
  // 256 exists in a 32-byte string but is never a section.
  const Case cases[] = {{kOptionFlagBytes, 0},     {kOptionFlagBytes, -1},  {kOptionFlagBytes, -8},
                        {kOptionFlagBytes, 65},    {kOptionFlagBytes, 256}, {kOptionFlagBytes, 32767},
                        {kSectionMaskBytes, 0},    {kSectionMaskBytes, -32768},
                        {kSectionMaskBytes, 256},  {kSectionMaskBytes, 300}};
  for (const Case& c : cases) {
    // A bit set by mistake shows only in the zero string, one cleared by mistake only in the 0xFF
    // string.
    for (char fill : {'\0', '\xFF'}) {
      const std::string original(c.length, fill);
      std::string bits = original;
      EXPECT_EQ(SetBit(bits, c.n), original) << c.n;
      EXPECT_EQ(ClearBit(bits, c.n), original) << c.n;
      EXPECT_EQ(ToggleBit(bits, c.n), original) << c.n;
      EXPECT_EQ(bits, original) << c.n;
      EXPECT_EQ(TestBit(bits, c.n), 0) << c.n;
    }
  }
  EXPECT_EQ(BitMask(0), 0);  // the shift count is out of range below 1
  EXPECT_EQ(BitByteValue(std::string(kOptionFlagBytes, '\xFF'), 65), 0);
}

}  // namespace
}  // namespace korven
