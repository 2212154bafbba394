#pragma once
// Files of the download-history tests, written out byte by byte.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace stats_test {

// One 17-byte FILEHIST.RND record: the 12-byte name, the stored count word
// (count - 32768, little-endian) and the packed date year, month, day.
inline std::string HistRecord(std::string_view name, uint16_t stored, uint8_t yy = 0,
                              uint8_t mm = 0, uint8_t dd = 0) {
  std::string r(name);
  r.resize(12, ' ');
  r += static_cast<char>(stored & 0xFF);
  r += static_cast<char>(stored >> 8);
  r += static_cast<char>(yy);
  r += static_cast<char>(mm);
  r += static_cast<char>(dd);
  return r;
}

inline std::string Joined(std::initializer_list<std::string> records) {
  std::string all;
  for (const std::string& r : records) all += r;
  return all;
}

// Text lines, each ended by CR LF.
inline std::string TextLines(std::initializer_list<std::string> lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\r\n";
  return all;
}

}  // namespace stats_test
