#pragma once
// A window of video memory scrolled without moving its rows: they stand
// rotated in place and each access finds where a byte of the screen now is,
// until something needs the memory as the screen shows it (a display's draw,
// a write across the window's edge), which puts the rows back in order. A
// program printing a line per record scrolls once a line: this way a scroll
// costs one blank row, not a move of the whole window.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pc {

struct WindowShape {
  std::size_t first = 0;   // video index of the window's top-left byte
  std::size_t stride = 0;  // bytes from one row to the next
  std::size_t width = 0;   // bytes of a row inside the window
  int rows = 0;
  bool operator==(const WindowShape&) const = default;
  // Video indexes from the top-left byte to one past the bottom-right one.
  std::size_t end() const { return first + (rows - 1) * stride + width; }
};

// Blank cells in attr over bytes bytes.
inline void blankCells(uint8_t* row, std::size_t bytes, uint8_t attr) {
  uint8_t four[8];
  for (int i = 0; i < 8; i += 2) {
    four[i] = ' ';
    four[i + 1] = attr;
  }
  std::size_t i = 0;
  for (; i + 8 <= bytes; i += 8) std::memcpy(row + i, four, 8);
  for (; i < bytes; i += 2) std::memcpy(row + i, four, 2);
}

class ScrolledWindow {
 public:
  // The largest window kept rotated (settling it goes through a buffer of
  // this size); a larger one is scrolled by moving its rows.
  static constexpr int kMaxRows = 25;
  static constexpr std::size_t kMaxWidth = 512;
  static bool fits(const WindowShape& w) { return w.rows <= kMaxRows && w.width <= kMaxWidth; }

  // Where the byte that the screen shows at video index i stands.
  std::size_t physical(std::size_t i) const {
    if (turn_ == 0 || i < shape_.first || i >= shape_.end()) return i;
    const std::size_t rel = i - shape_.first;
    const std::size_t row = rowOf(rel), col = rel - row * shape_.stride;
    if (col >= shape_.width) return i;
    return shape_.first + std::size_t(turned(int(row))) * shape_.stride + col;
  }

  enum class Reach { Outside, OneRow, Across };
  // How bytes [i, i + n) meet the rotated rows: not at all, inside one row
  // (so they stand together at physical(i)), or across rows or edges.
  Reach reach(std::size_t i, std::size_t n) const;

  // Scrolls window w up by lines (0 < lines < w.rows, w.width <= w.stride,
  // w.stride > 0); the rows that come in are blanks in attr. A window of
  // another shape is put in order first.
  void scroll(uint8_t* video, const WindowShape& w, int lines, uint8_t attr);
  // Puts the rows back in order.
  void settle(uint8_t* video);

 private:
  // Row of a byte rel bytes after the top-left one (rel < 64 KiB): by the
  // stride's reciprocal, as every read and write asks it.
  std::size_t rowOf(std::size_t rel) const { return std::size_t((rel * strideReciprocal_) >> 32); }
  int turned(int row) const {
    const int r = row + turn_;
    return r >= shape_.rows ? r - shape_.rows : r;
  }

  WindowShape shape_;
  uint64_t strideReciprocal_ = 0;  // 2^32 / stride, rounded up: exact for 16-bit offsets
  int turn_ = 0;                   // the screen's row r stands at row (r + turn_) % rows
};

}  // namespace pc
