#pragma once
// Byte strings compared a word at a time: the host orders names as unsigned
// bytes, and a word read most significant byte first orders the same way.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace korven {

// The n bytes at p (n at most 8) as a word laid out as they are in memory,
// zero bytes after the n-th. Loads that overlap, put together in registers:
// bytes copied a few at a time into a word in memory and then read whole
// would wait for the copies.
inline uint64_t MemoryWord(const char* p, std::size_t n) {
  if constexpr (std::endian::native == std::endian::little) {
    if (n >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      return w;
    }
    if (n >= 4) {
      uint32_t low, high;
      std::memcpy(&low, p, 4);
      std::memcpy(&high, p + n - 4, 4);
      return low | uint64_t(high) << (8 * (n - 4));
    }
    if (n == 0) return 0;
    const auto byte = [&](std::size_t i) { return uint64_t(uint8_t(p[i])) << (8 * i); };
    return byte(0) | byte(n / 2) | byte(n - 1);
  } else {
    uint64_t w = 0;
    std::memcpy(&w, p, n);
    return w;
  }
}

// The n bytes at p (n at most 8), the first the most significant, zero bytes
// after the n-th.
inline uint64_t OrderWord(const char* p, std::size_t n) {
  const uint64_t w = MemoryWord(p, n);
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(w);
  return w;
}

}  // namespace korven
