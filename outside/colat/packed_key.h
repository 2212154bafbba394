#pragma once
// A fixed record's keys laid end to end, descending ones with their bytes
// inverted: every key has the same width in every whole record, so packed
// keys compare as plain unsigned bytes in the order the keys give.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "outside/colat/sort_spec.h"

namespace colat {

// The bytes key k covers in a whole record; 0 for a key past its end.
inline std::size_t keyWidthIn(const SortKey& k, const SortSpec& spec) {
  return k.offset < spec.recordLength ? std::min(k.width, spec.recordLength - k.offset) : 0;
}

// The packed key's width for records of spec.recordLength bytes.
inline std::size_t packedKeyWidth(const SortSpec& spec) {
  std::size_t width = 0;
  for (const SortKey& k : spec.keys) width += keyWidthIn(k, spec);
  return width;
}

// Writes the packed key of a whole record to out (packedKeyWidth bytes).
inline void packKey(const char* record, const SortSpec& spec, char* out) {
  for (const SortKey& k : spec.keys) {
    const std::size_t w = keyWidthIn(k, spec);
    if (w == 0) continue;
    std::memcpy(out, record + k.offset, w);
    if (k.descending)
      for (std::size_t i = 0; i < w; ++i) out[i] = static_cast<char>(~out[i]);
    out += w;
  }
}

// The first 8 bytes of a whole record's packed key, big-endian, zero-padded:
// unequal prefixes order two records as their keys do.
inline std::uint64_t packedKeyPrefix(const char* record, const SortSpec& spec) {
  std::uint64_t prefix = 0;
  std::size_t taken = 0;
  for (const SortKey& k : spec.keys) {
    const std::size_t w = keyWidthIn(k, spec);
    const unsigned char flip = k.descending ? 0xFF : 0x00;
    for (std::size_t i = 0; i < w && taken < 8; ++i, ++taken)
      prefix = prefix << 8 | (static_cast<unsigned char>(record[k.offset + i]) ^ flip);
    if (taken == 8) return prefix;
  }
  return prefix << (8 * (8 - taken));
}

}  // namespace colat
