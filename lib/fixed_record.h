#pragma once
// A fixed-layout record of the host's files: exactly N bytes, with typed
// access at byte offsets. Integers are little-endian and signed; text is
// padded with blanks on the right and cut at its width; raw byte fields are
// padded with zero bytes. Setters touch only their own bytes, so a record read
// whole and written back whole keeps every byte that no field names.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "lib/mbf_single.h"

namespace korven {

template <std::size_t N>
class FixedRecord {
 public:
  static constexpr std::size_t kLength = N;

  FixedRecord() { bytes_.fill('\0'); }
  // A shorter buffer is zero-padded, as a partial last record reads; a longer
  // one is refused rather than cut, since cutting would lose bytes.
  explicit FixedRecord(std::string_view bytes) {
    if (bytes.size() > N) throw std::invalid_argument("record longer than its layout");
    const std::size_t n = bytes.copy(bytes_.data(), bytes.size());
    std::fill(bytes_.begin() + std::ptrdiff_t(n), bytes_.end(), '\0');
  }

  // The whole record, always N bytes: what is written back to the file.
  std::string Bytes() const { return std::string(bytes_.data(), N); }
  // The same bytes in place, for appending to a buffer without a copy of its own.
  std::string_view View() const { return std::string_view(bytes_.data(), N); }
  uint8_t ByteAt(std::size_t offset) const { return static_cast<uint8_t>(bytes_.at(offset)); }

  friend bool operator==(const FixedRecord& a, const FixedRecord& b) { return a.bytes_ == b.bytes_; }

 protected:
  uint8_t u8(std::size_t off) const { return ByteAt(off); }
  void setU8(std::size_t off, uint8_t v) { bytes_.at(off) = static_cast<char>(v); }

  // Integers check their field once, so that their bytes go in one load or
  // store where the offset is only known at run time.
  int16_t i16(std::size_t off) const {
    check(off, 2);
    return static_cast<int16_t>(static_cast<uint16_t>(byte(off) | (byte(off + 1) << 8)));
  }
  void setI16(std::size_t off, int16_t v) {
    check(off, 2);
    const auto u = static_cast<uint16_t>(v);
    bytes_[off] = static_cast<char>(u & 0xFF);
    bytes_[off + 1] = static_cast<char>(u >> 8);
  }

  int32_t i32(std::size_t off) const {
    check(off, 4);
    uint32_t u = 0;
    for (std::size_t i = 4; i-- > 0;) u = (u << 8) | byte(off + i);
    return static_cast<int32_t>(u);
  }
  void setI32(std::size_t off, int32_t v) {
    check(off, 4);
    auto u = static_cast<uint32_t>(v);
    for (std::size_t i = 0; i < 4; ++i, u >>= 8) bytes_[off + i] = static_cast<char>(u & 0xFF);
  }

  // Raw bytes: a text field as stored (padding included), a packed date, a mask.
  std::string raw(std::size_t off, std::size_t width) const { return std::string(rawView(off, width)); }
  // The same in place, good while the record lives.
  std::string_view rawView(std::size_t off, std::size_t width) const {
    check(off, width);
    return std::string_view(bytes_.data() + off, width);
  }
  void setPadded(std::size_t off, std::size_t width, std::string_view v, char pad) {
    check(off, width);
    // A whole line of text goes into some records for every line of a file.
    const std::size_t n = v.copy(bytes_.data() + off, width);
    std::fill(bytes_.begin() + std::ptrdiff_t(off + n), bytes_.begin() + std::ptrdiff_t(off + width), pad);
  }
  void setText(std::size_t off, std::size_t width, std::string_view v) { setPadded(off, width, v, ' '); }
  void setRaw(std::size_t off, std::size_t width, std::string_view v) { setPadded(off, width, v, '\0'); }

  float mbf(std::size_t off) const {
    return MbfSingleToFloat({u8(off), u8(off + 1), u8(off + 2), u8(off + 3)});
  }
  void setMbf(std::size_t off, float v) {
    const MbfBytes b = FloatToMbfSingle(v);
    for (std::size_t i = 0; i < 4; ++i) setU8(off + i, b[i]);
  }

 private:
  uint8_t byte(std::size_t off) const { return static_cast<uint8_t>(bytes_[off]); }
  static void check(std::size_t off, std::size_t width) {
    if (off > N || width > N - off) throw std::out_of_range("field outside the record");
  }
  std::array<char, N> bytes_;
};

}  // namespace korven
