#pragma once
// BIOS video services on the emulated adapter, as the library calls them
// (INT 10h functions 01h, 02h, 03h, 06h, 08h, 09h, 0Eh, 0Fh). Rows and
// columns here are 0-based, as the BIOS takes them.
#include <cstdint>
#include <functional>

#include "platform/memory.h"

namespace pc {

struct CursorInfo {
  uint8_t row = 0, col = 0;
  uint8_t startLine = 0, endLine = 0;
};

struct ModeInfo {
  uint8_t mode = 3;
  uint8_t columns = 80;
  uint8_t page = 0;
};

class Bios {
 public:
  explicit Bios(Memory& mem) : mem_(mem) {}

  // Sets up the BIOS data area for colour text mode 3 or monochrome mode 7,
  // blanks every page in attribute 07h and homes all cursors.
  void initVideo(bool mono);
  bool mono() const { return mem_.bdaByte(bda::kVideoMode) == 7; }
  // Segment of the adapter's memory: B000h or B800h.
  uint16_t videoSeg() const { return mono() ? kMonoSeg : kColorSeg; }

  void setCursorShape(uint8_t start, uint8_t end);                   // 01h
  void setCursorPos(uint8_t page, uint8_t row, uint8_t col) {       // 02h
    mem_.setBdaWord(uint16_t(bda::kCursorPos + 2 * (page & 7)), uint16_t((row << 8) | col));
  }
  CursorInfo cursor(uint8_t page) const {                            // 03h
    const uint16_t pos = mem_.bdaWord(uint16_t(bda::kCursorPos + 2 * (page & 7)));
    const uint16_t shape = mem_.bdaWord(bda::kCursorShape);
    return CursorInfo{uint8_t(pos >> 8), uint8_t(pos), uint8_t(shape >> 8), uint8_t(shape)};
  }
  void scrollUp(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left,
                uint8_t bottom, uint8_t right);                      // 06h (active page)
  void readCell(uint8_t page, uint8_t& ch, uint8_t& attr) const;     // 08h
  void writeCells(uint8_t page, uint8_t ch, uint8_t attr, uint16_t count);  // 09h
  void teletype(uint8_t ch, uint8_t page);                           // 0Eh
  ModeInfo mode() const;                                             // 0Fh
  void setActivePage(uint8_t page);                                  // 05h

  // Cursor hidden: bit 5 of the start line set (the BIOS convention).
  bool cursorHidden() const { return (mem_.bdaWord(bda::kCursorShape) >> 8) & 0x20; }

  // Called for character 7 on the teletype (and by the console's bell).
  std::function<void()> onBell;

  // Byte offset of (page,row,col) inside the adapter segment.
  // Inline with the cursor calls: every line printed asks them.
  uint32_t cellOffset(uint8_t page, uint8_t row, uint8_t col) const {
    const uint32_t cols = mem_.bdaWord(bda::kColumns);
    const uint32_t base = mono() ? 0 : uint32_t(page) * mem_.bdaWord(bda::kPageLength);
    return base + (uint32_t(row) * cols + col) * 2;
  }

 private:
  Memory& mem_;
};

}  // namespace pc
