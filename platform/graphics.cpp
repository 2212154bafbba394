#include "platform/graphics.h"

#include <algorithm>
#include <cstdlib>

#include "platform/bios.h"
#include "platform/graphics_font.h"
#include "platform/memory.h"

namespace pc {

const std::array<Rgb, 16> kStandardPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

namespace {
constexpr uint8_t kTextModeAttr = 0x07;
}

Graphics::Graphics(std::string outputFile, Memory* mem, Bios* bios)
    : outputFile_(std::move(outputFile)),
      mem_(mem),
      bios_(bios) {}

Graphics::~Graphics() {
  // The result is dropped here, so a caller that must learn of a failed write calls leave itself
  // first.
  if (active_) leave();
}

void Graphics::enter(int fg, int bg) {
  // Set before clear, which blanks the mirror only while active; color comes before it too, so
  // that the blanks get the new background.
  active_ = true;
  color(fg, bg);
  clear();
}

bool Graphics::leave(bool writeOut) {
  if (!active_) return true;
  // The mode ends even if the write fails, and a second leave then returns true without another
  // try.
  const bool written = !writeOut || !dirty_ || writePicture();
  active_ = false;
  blankMirror(kTextModeAttr);
  return written;
}

void Graphics::color(int fg, int bg) {
  if (fg >= 0) fg_ = fg & 15;
  if (bg >= 0 && (bg & 15) != bg_) {
    bg_ = bg & 15;
    // Stored pixels don't change, but those with attribute 0 now show differently, so the picture
    // must be written again.
    dirty_ = true;
  }
}

void Graphics::clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  dirty_ = true;
  lastX_ = kGraphicsWidth / 2;
  lastY_ = kGraphicsHeight / 2;
  row_ = col_ = 1;
  // The background sits in bits 4-6 of a text attribute, so only its low three bits survive: 9
  // becomes 10h.
  if (active_) blankMirror(uint8_t((bg_ & 7) << 4));
}

void Graphics::plot(int x, int y, int attr) {
  if (x < 0 || y < 0 || x >= kGraphicsWidth || y >= kGraphicsHeight) return;
  if (pixels_.empty()) pixels_.assign(std::size_t(kGraphicsWidth) * kGraphicsHeight, 0);
  pixels_[std::size_t(y) * kGraphicsWidth + x] = uint8_t(attr);
  dirty_ = true;
}

void Graphics::pset(int x, int y, int c) {
  plot(x, y, colorOf(c));
  lastX_ = x;
  lastY_ = y;
}

void Graphics::line(int x1, int y1, int x2, int y2, int c) {
  const int attr = colorOf(c);
  // Bresenham over the whole segment, both ends included; the pixels that
  // fall off the screen are skipped, so clipping never bends the line.
  int64_t x = x1, y = y1;
  const int64_t dx = std::llabs(int64_t(x2) - x1), dy = -std::llabs(int64_t(y2) - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  // From (0,0) to (4,2), dx is 4, dy is -2 and err starts at 2; the pixels are (0,0), (1,1),
  // (2,1), (3,2), (4,2).
  int64_t err = dx + dy;
  for (;;) {
    plot(int(x), int(y), attr);
    if (x == x2 && y == y2) break;
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  lastX_ = x2;
  lastY_ = y2;
}

void Graphics::lineTo(int x, int y, int c) { line(lastX_, lastY_, x, y, c); }

int Graphics::point(int x, int y) const {
  if (x < 0 || y < 0 || x >= kGraphicsWidth || y >= kGraphicsHeight) return -1;
  return pixels_.empty() ? 0 : pixels_[std::size_t(y) * kGraphicsWidth + x];
}

int Graphics::shownColor(int x, int y) const {
  const int attr = point(x, y);
  return attr == 0 ? bg_ : attr;
}

void Graphics::locate(int row, int col) {
  row_ = row;
  col_ = col;
}

void Graphics::drawCell(int row, int col, uint8_t ch, int attr) {
  if (row < 1 || row > kGraphicsRows || col < 1 || col > kGraphicsColumns) return;
  const Glyph& g = GlyphFor(ch);
  const int left = (col - 1) * kGlyphWidth, top = (row - 1) * kGlyphHeight;
  // Unlit bits are plotted as 0, so new text fully replaces what the cell held.
  for (int r = 0; r < kGlyphHeight; ++r)
    for (int b = 0; b < kGlyphWidth; ++b)
      plot(left + b, top + r, (g[r] & (0x80 >> b)) ? attr : 0);
  mirrorCell(row, col, ch, attr);
}

void Graphics::print(const std::string& text, int c) {
  const int attr = colorOf(c);
  for (unsigned char ch : text) {
    // Wrapping waits for the next character: 80 characters from column 1 leave col_ at 81 on the
    // same row.
    if (col_ > kGraphicsColumns) {
      col_ = 1;
      ++row_;
    }
    drawCell(row_, col_, ch, attr);
    ++col_;
  }
}

void Graphics::writeCells(uint8_t ch, int c, int count) {
  const int attr = colorOf(c);
  for (int i = 0; i < count && col_ + i <= kGraphicsColumns; ++i) drawCell(row_, col_ + i, ch, attr);
}

void Graphics::mirrorCell(int row, int col, uint8_t ch, int attr) {
  if (!mem_ || !bios_ || !active_) return;
  const uint8_t page = mem_->bdaByte(bda::kActivePage);
  const uint32_t off = bios_->cellOffset(page, uint8_t(row - 1), uint8_t(col - 1));
  mem_->poke(bios_->videoSeg(), uint16_t(off), ch);
  mem_->poke(bios_->videoSeg(), uint16_t(off + 1), uint8_t(((bg_ & 7) << 4) | attr));
}

void Graphics::blankMirror(uint8_t attr) {
  // No test of active_, because leave has already cleared it when it blanks the page.
  if (!mem_ || !bios_) return;
  const uint8_t page = mem_->bdaByte(bda::kActivePage);
  for (int r = 0; r < kGraphicsRows; ++r) {
    for (int c = 0; c < kGraphicsColumns; ++c) {
      const uint32_t off = bios_->cellOffset(page, uint8_t(r), uint8_t(c));
      mem_->poke(bios_->videoSeg(), uint16_t(off), ' ');
      mem_->poke(bios_->videoSeg(), uint16_t(off + 1), attr);
    }
  }
  mem_->touchVideo();
}

std::vector<uint8_t> Graphics::shownPixels() const {
  if (pixels_.empty()) return std::vector<uint8_t>(std::size_t(kGraphicsWidth) * kGraphicsHeight, uint8_t(bg_));
  std::vector<uint8_t> shown(pixels_);
  for (uint8_t& p : shown)
    if (p == 0) p = uint8_t(bg_);
  return shown;
}

bool Graphics::writePicture() {
  if (outputFile_.empty()) return true;
  IndexedImage image{kGraphicsWidth, kGraphicsHeight, shownPixels(),
                     {kStandardPalette.begin(), kStandardPalette.end()}};
  error_.clear();
  if (!WriteIndexedPng(outputFile_, image, error_)) return false;
  // Reached only after a successful write, so a failed one leaves the picture due for leave.
  dirty_ = false;
  return true;
}

}  // namespace pc
