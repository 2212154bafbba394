/*
 * Scrolls by advancing turn_, the rotation that reach, scroll and settle share, and blanking just
 * the rows that come in. While turn_ is 0 memory matches the screen, so reach answers Outside and
 * settle returns at once. No pointer to the memory is kept, so settle must be given the same video
 * that scroll was.
 */
#include "platform/scrolled_window.h"

#include <cstring>

namespace pc {

ScrolledWindow::Reach ScrolledWindow::reach(std::size_t i, std::size_t n) const {
  if (turn_ == 0 || i + n <= shape_.first || i >= shape_.end()) return Reach::Outside;
  if (i < shape_.first) return Reach::Across;
  const std::size_t rel = i - shape_.first;
  const std::size_t col = rel - rowOf(rel) * shape_.stride;
  if (col + n <= shape_.width) return Reach::OneRow;
  if (col >= shape_.width && col + n <= shape_.stride) return Reach::Outside;
  return Reach::Across;
}

void ScrolledWindow::scroll(uint8_t* video, const WindowShape& w, int lines, uint8_t attr) {
  if (!(w == shape_)) {
    // settle works from the old shape_, so it has to run before shape_ changes.
    settle(video);
    shape_ = w;
    strideReciprocal_ = ((uint64_t(1) << 32) + w.stride - 1) / w.stride;
  }
  // Turns add up: in 25 rows with turn_ at 24, two more lines give 26 - 25 = 1.
  turn_ = turned(lines);
  // The rows that scrolled away are the ones that come in at the bottom.
  for (int r = w.rows - lines; r < w.rows; ++r)
    blankCells(video + w.first + std::size_t(turned(r)) * w.stride, w.width, attr);
}

void ScrolledWindow::settle(uint8_t* video) {
  if (turn_ == 0) return;
  uint8_t rows[kMaxRows * kMaxWidth];
  const WindowShape& w = shape_;
  for (int r = 0; r < w.rows; ++r)
    std::memcpy(rows + r * w.width, video + w.first + std::size_t((r + turn_) % w.rows) * w.stride,
                w.width);
  for (int r = 0; r < w.rows; ++r)
    std::memcpy(video + w.first + std::size_t(r) * w.stride, rows + r * w.width, w.width);
  turn_ = 0;
}

}  // namespace pc
