#pragma once
// Indexed-colour PNG pictures (libpng): up to 16 palette entries, stored at
// 4 bits a pixel. The writer puts the new file beside its target and renames
// it into place only when it is complete, so a failed write leaves an older
// picture whole. The reader serves checks of what was written.
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct IndexedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // palette indices, row by row from the top left
  std::vector<Rgb> palette;     // 1 to 16 entries
};

// False with the reason in error when the picture cannot be written (an
// image whose sizes, pixels or palette do not agree is refused).
bool WriteIndexedPng(const std::string& file, const IndexedImage& image, std::string& error);

// Reads an indexed-colour PNG of up to 8 bits a pixel; false with the reason
// in error for anything else.
bool ReadIndexedPng(const std::string& file, IndexedImage& image, std::string& error);

}  // namespace pc
