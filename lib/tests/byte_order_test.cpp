#include "lib/byte_order.h"

#include <gtest/gtest.h>

#include <string>

namespace korven {
namespace {

// Every length up to a word, from every place in a string of bytes of every
// kind (zero, high, the top bit set): the memory word as a plain copy into a
// zeroed word gives it, the order word as the bytes shifted in one by one.
TEST(ByteOrder, WordsOfEveryLengthAsPlainCopiesAndShifts) {
  const std::string bytes = std::string("\x01\x80\xFF\x00\x7F", 5) + "ABCDEFGH" + std::string("\x00\xFE", 2);
  for (std::size_t from = 0; from + 8 <= bytes.size(); ++from)
    for (std::size_t n = 0; n <= 8; ++n) {
      uint64_t copied = 0;
      std::memcpy(&copied, bytes.data() + from, n);
      uint64_t shifted = 0;
      for (std::size_t i = 0; i < 8; ++i) shifted = shifted << 8 | (i < n ? uint8_t(bytes[from + i]) : 0);
      EXPECT_EQ(MemoryWord(bytes.data() + from, n), copied) << from << " " << n;
      EXPECT_EQ(OrderWord(bytes.data() + from, n), shifted) << from << " " << n;
    }
}

}  // namespace
}  // namespace korven
