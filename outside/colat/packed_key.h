#pragma once
// A fixed record's keys laid end to end, descending ones with their bytes
// inverted: every key has the same width in every whole record, so packed
// keys compare as plain unsigned bytes in the order the keys give.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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

// The first n (at most 8) bytes at p as a big-endian number, zero-padded.
inline std::uint64_t bigEndianPrefix(const char* p, std::size_t n) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < 8; ++i) v = v << 8 | (i < n ? static_cast<unsigned char>(p[i]) : 0u);
  return v;
}

// A text line's keys packed the same way. A line may end inside a key, so
// each key takes its bytes zero-padded to its width and then the count of
// bytes the line has (one byte: widths of at most 255 only); a descending key
// is inverted, count too. Packed keys compare as compareRecords does: equal
// padded bytes with unequal counts put the shorter key first.
constexpr std::size_t MaxPackedLineKey = 255;

inline bool packsLineKeys(const SortSpec& spec) {
  return !spec.keys.empty() && std::all_of(spec.keys.begin(), spec.keys.end(), [](const SortKey& k) {
    return k.width <= MaxPackedLineKey;
  });
}

inline std::size_t packedLineKeyWidth(const SortSpec& spec) {
  std::size_t width = 0;
  for (const SortKey& k : spec.keys) width += k.width + 1;
  return width;
}

inline void packLineKey(std::string_view line, const SortSpec& spec, char* out) {
  for (const SortKey& k : spec.keys) {
    const std::string_view bytes = keyBytes(line, k);
    if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
    std::memset(out + bytes.size(), 0, k.width - bytes.size());
    out[k.width] = static_cast<char>(bytes.size());
    if (k.descending)
      for (std::size_t i = 0; i <= k.width; ++i) out[i] = static_cast<char>(~out[i]);
    out += k.width + 1;
  }
}

}  // namespace colat
