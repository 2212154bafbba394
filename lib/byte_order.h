#pragma once
// Byte strings compared a word at a time: the host orders names as unsigned
// bytes, and a word read most significant byte first orders the same way.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace korven {

// The n bytes at p (n at most 8), the first the most significant, zero bytes
// after the n-th.
inline uint64_t OrderWord(const char* p, std::size_t n) {
  uint64_t w = 0;
  std::memcpy(&w, p, n);
  if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
  return w;
}

}  // namespace korven
