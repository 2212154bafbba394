#include "platform/memory.h"

#include <algorithm>
#include <cstring>

namespace pc {

Memory::Memory() = default;

uint16_t Memory::peekWord(uint16_t seg, uint16_t off) const {
  return uint16_t(peek(seg, off) | (peek(seg, uint16_t(off + 1)) << 8));
}

void Memory::pokeWord(uint16_t seg, uint16_t off, uint16_t value) {
  poke(seg, off, uint8_t(value));
  poke(seg, uint16_t(off + 1), uint8_t(value >> 8));
}

template <class CharAt>
void Memory::pokeCellRun(uint16_t seg, uint16_t off, std::size_t count, uint8_t attr,
                         CharAt charAt) {
  const std::size_t bytes = 2 * count;
  std::size_t first, last;
  // A run that wraps the offset or leaves the video memory goes byte by byte.
  if (count == 0 || off + bytes > 0x10000 || !videoIndex(seg, off, first) ||
      !videoIndex(seg, uint16_t(off + bytes - 1), last)) {
    for (std::size_t i = 0; i < count; ++i, off = uint16_t(off + 2)) {
      poke(seg, off, charAt(i));
      poke(seg, uint16_t(off + 1), attr);
    }
    return;
  }
  // A run inside one row of a scrolled window stands together where that row
  // now is; one across the window's rows needs them in order.
  if (window_.reach(first, bytes) == ScrolledWindow::Reach::Across) window_.settle(video_.data());
  uint8_t* v = video_.data() + window_.physical(first);
  if (!onVideoWrites) {
    for (std::size_t i = 0; i < count; ++i) {
      v[2 * i] = charAt(i);
      v[2 * i + 1] = attr;
    }
    generation_ += bytes;
    return;
  }
  // The hook sees exactly the bytes that a byte-by-byte write had made: whole
  // cells up to it, or a cell's character without its attribute.
  for (std::size_t i = 0; i < count;) {
    const std::size_t room = writesBeforeHook();
    const std::size_t whole = std::min(count - i, room / 2);
    for (const std::size_t end = i + whole; i < end; ++i) {
      v[2 * i] = charAt(i);
      v[2 * i + 1] = attr;
    }
    generation_ += 2 * whole;
    if (2 * whole < room) {
      if (i == count) break;
      v[2 * i] = charAt(i);
      ++generation_;
    }
    onVideoWrites();
    v = video_.data() + window_.physical(first);  // a draw may have put the rows in order
    if (2 * whole < room) {
      v[2 * i + 1] = attr;
      ++generation_;
      ++i;
    }
  }
}

void Memory::pokeCells(uint16_t seg, uint16_t off, std::string_view chars, uint8_t attr) {
  pokeCellRun(seg, off, chars.size(), attr, [chars](std::size_t i) { return uint8_t(chars[i]); });
}

void Memory::fillCells(uint16_t seg, uint16_t off, uint8_t ch, uint8_t attr, std::size_t count) {
  pokeCellRun(seg, off, count, attr, [ch](std::size_t) { return ch; });
}

void Memory::scrollWindow(const WindowShape& w, int lines, uint8_t attr) {
  if (w.rows <= 0 || w.width == 0) return;
  const int n = (lines <= 0 || lines >= w.rows) ? w.rows : lines;
  if (n < w.rows && w.stride > 0 && w.width <= w.stride) {
    window_.scroll(video_.data(), w, n, attr);
    return;
  }
  window_.settle(video_.data());
  uint8_t* const topLeft = video_.data() + w.first;
  const int kept = w.rows - n;
  for (int r = 0; r < kept; ++r)
    std::memmove(topLeft + r * w.stride, topLeft + (r + n) * w.stride, w.width);
  for (int r = kept; r < w.rows; ++r) blankCells(topLeft + r * w.stride, w.width, attr);
}

}  // namespace pc
