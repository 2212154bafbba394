#include "platform/memory.h"

#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace pc {

Memory::Memory() = default;

uint16_t Memory::peekWord(uint16_t seg, uint16_t off) const {
  // The offset wraps inside the segment: at FFFFh the high byte comes from offset 0.
  return uint16_t(peek(seg, off) | (peek(seg, uint16_t(off + 1)) << 8));
}

void Memory::pokeWord(uint16_t seg, uint16_t off, uint16_t value) {
  poke(seg, off, uint8_t(value));
  poke(seg, uint16_t(off + 1), uint8_t(value >> 8));
}

namespace {
// The cells a run writes, by index: a character each (at) or the cells
// [i, end) in place from v, the run's first cell (put), several at a store.
struct TextCells {
  const char* chars;
  uint8_t at(std::size_t i) const { return uint8_t(chars[i]); }
  void put(uint8_t* v, std::size_t i, std::size_t end, uint8_t attr) const {
#ifdef __SSE2__
    const __m128i a = _mm_set1_epi8(char(attr));
    for (; i + 16 <= end; i += 16) {
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(v + 2 * i), _mm_unpacklo_epi8(c, a));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(v + 2 * i + 16), _mm_unpackhi_epi8(c, a));
    }
    if (i + 8 <= end) {
      const __m128i c = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(chars + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(v + 2 * i), _mm_unpacklo_epi8(c, a));
      i += 8;
    }
#endif
    for (; i < end; ++i) {
      v[2 * i] = uint8_t(chars[i]);
      v[2 * i + 1] = attr;
    }
  }
};

struct FillCells {
  uint8_t ch;
  uint8_t at(std::size_t) const { return ch; }
  void put(uint8_t* v, std::size_t i, std::size_t end, uint8_t attr) const {
    const uint8_t cell[2] = {ch, attr};
    for (; i < end; ++i) std::memcpy(v + 2 * i, cell, 2);
  }
};
}  // namespace

template <class Cells>
void Memory::pokeCellRun(uint16_t seg, uint16_t off, std::size_t count, uint8_t attr,
                         const Cells& cells) {
  const std::size_t bytes = 2 * count;
  std::size_t first, last;
  // A run that wraps the offset or leaves the video memory goes byte by byte.
  if (count == 0 || off + bytes > 0x10000 || !videoIndex(seg, off, first) ||
      !videoIndex(seg, uint16_t(off + bytes - 1), last)) {
    for (std::size_t i = 0; i < count; ++i, off = uint16_t(off + 2)) {
      poke(seg, off, cells.at(i));
      poke(seg, uint16_t(off + 1), attr);
    }
    return;
  }
  // A run inside one row of a scrolled window stands together where that row
  // now is; one across the window's rows needs them in order.
  if (window_.reach(first, bytes) == ScrolledWindow::Reach::Across) window_.settle(video_.data());
  uint8_t* v = video_.data() + window_.physical(first);
  if (!onVideoWrites) {
    cells.put(v, 0, count, attr);
    generation_ += bytes;
    return;
  }
  // The hook sees exactly the bytes that a byte-by-byte write had made: whole
  // cells up to it, or a cell's character without its attribute.
  for (std::size_t i = 0; i < count;) {
    const std::size_t room = writesBeforeHook();
    const std::size_t whole = std::min(count - i, room / 2);
    cells.put(v, i, i + whole, attr);
    i += whole;
    generation_ += 2 * whole;
    if (2 * whole < room) {
      if (i == count) break;
      v[2 * i] = cells.at(i);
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
  pokeCellRun(seg, off, chars.size(), attr, TextCells{chars.data()});
}

void Memory::fillCells(uint16_t seg, uint16_t off, uint8_t ch, uint8_t attr, std::size_t count) {
  pokeCellRun(seg, off, count, attr, FillCells{ch});
}

void Memory::scrollWindow(const WindowShape& w, int lines, uint8_t attr) {
  if (w.rows <= 0 || w.width == 0) return;
  const int n = (lines <= 0 || lines >= w.rows) ? w.rows : lines;
  if (n < w.rows && w.stride > 0 && w.width <= w.stride && ScrolledWindow::fits(w)) {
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
