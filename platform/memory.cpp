/*
 * Maps segment and offset pairs to linear addresses and routes them to one of two arrays, the BIOS
 * data area or video memory. Video writes also advance a counter that paces the display's redraw
 * hook.
 */
#include "platform/memory.h"

namespace pc {

Memory::Memory() = default;

bool Memory::videoIndex(uint16_t seg, uint16_t off, std::size_t& index) {
  // Different pairs can name one byte: B800:0000 and B000:8000 are both linear B8000h, index
  // 8000h.
  const uint32_t linear = (uint32_t(seg) << 4) + off;
  if (linear < 0xB0000 || linear > 0xBFFFF) return false;
  index = linear - 0xB0000;
  return true;
}

uint8_t Memory::peek(uint16_t seg, uint16_t off) const {
  const uint32_t linear = (uint32_t(seg) << 4) + off;
  if (linear >= 0x400 && linear < 0x500) return bios_[linear - 0x400];
  std::size_t i;
  return videoIndex(seg, off, i) ? video_[i] : 0;
}

void Memory::poke(uint16_t seg, uint16_t off, uint8_t value) {
  const uint32_t linear = (uint32_t(seg) << 4) + off;
  if (linear >= 0x400 && linear < 0x500) {
    bios_[linear - 0x400] = value;
    return;
  }
  std::size_t i;
  if (videoIndex(seg, off, i)) {
    video_[i] = value;
    // Calls the hook on each write that brings the counter's low byte to zero, once in 256 writes.
    if ((++generation_ & 0xFF) == 0 && onVideoWrites) onVideoWrites();
  }
}

uint16_t Memory::peekWord(uint16_t seg, uint16_t off) const {
  // The offset wraps inside the segment: at FFFFh the high byte comes from offset 0.
  return uint16_t(peek(seg, off) | (peek(seg, uint16_t(off + 1)) << 8));
}

void Memory::pokeWord(uint16_t seg, uint16_t off, uint16_t value) {
  poke(seg, off, uint8_t(value));
  poke(seg, uint16_t(off + 1), uint8_t(value >> 8));
}

uint16_t Memory::bdaWord(uint16_t off) const {
  return uint16_t(bios_[off & 0xFF] | (bios_[(off + 1) & 0xFF] << 8));
}

void Memory::setBdaWord(uint16_t off, uint16_t v) {
  bios_[off & 0xFF] = uint8_t(v);
  bios_[(off + 1) & 0xFF] = uint8_t(v >> 8);
}

}  // namespace pc
