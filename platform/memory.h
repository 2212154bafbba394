#pragma once
// The parts of the PC's first megabyte that the programs touch: the BIOS data
// area (segment 0040h) and the text-mode video memory (segments B000h-BFFFh).
// Every access goes through peek/poke, which are bounded: an address outside
// these two regions reads 0 and is never written.
#include <array>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/scrolled_window.h"

namespace pc {

// BIOS data area offsets (segment 0040h).
namespace bda {
constexpr uint16_t kKeyboardFlags = 0x17;
constexpr uint16_t kVideoMode = 0x49;
constexpr uint16_t kColumns = 0x4A;      // word
constexpr uint16_t kPageLength = 0x4C;   // word, bytes
constexpr uint16_t kPageStart = 0x4E;    // word, byte offset of the active page
constexpr uint16_t kCursorPos = 0x50;    // 8 words: low byte column, high byte row (0-based)
constexpr uint16_t kCursorShape = 0x60;  // word: low byte end line, high byte start line
constexpr uint16_t kActivePage = 0x62;
constexpr uint16_t kCrtPort = 0x63;      // word: 03D4h colour, 03B4h monochrome
}  // namespace bda

constexpr uint16_t kBiosDataSeg = 0x0040;
constexpr uint16_t kMonoSeg = 0xB000;
constexpr uint16_t kColorSeg = 0xB800;
constexpr uint32_t kPageBytes = 4096;

class Memory {
 public:
  Memory();

  uint8_t peek(uint16_t seg, uint16_t off) const {
    const uint32_t linear = (uint32_t(seg) << 4) + off;
    if (linear >= 0x400 && linear < 0x500) return bios_[linear - 0x400];
    std::size_t i;
    return videoIndex(seg, off, i) ? video_[window_.physical(i)] : 0;
  }
  void poke(uint16_t seg, uint16_t off, uint8_t value) {
    const uint32_t linear = (uint32_t(seg) << 4) + off;
    if (linear >= 0x400 && linear < 0x500) {
      bios_[linear - 0x400] = value;
      return;
    }
    std::size_t i;
    if (videoIndex(seg, off, i)) {
      video_[window_.physical(i)] = value;
      if ((++generation_ % kWritesPerHook) == 0 && onVideoWrites) onVideoWrites();
    }
  }
  uint16_t peekWord(uint16_t seg, uint16_t off) const;
  void pokeWord(uint16_t seg, uint16_t off, uint16_t value);
  // Cells (character, attribute) from off on, offsets wrapping at 16 bits:
  // the same bytes, bounds, generation and onVideoWrites calls as poking
  // each byte in turn, without the per-byte cost.
  void pokeCells(uint16_t seg, uint16_t off, std::string_view chars, uint8_t attr);
  void fillCells(uint16_t seg, uint16_t off, uint8_t ch, uint8_t attr, std::size_t count);
  // Scrolls a window of video memory up by lines (all of it blank when lines
  // is 0 or at least its height); the rows that come in are blanks in attr.
  void scrollWindow(const WindowShape& w, int lines, uint8_t attr);

  // Direct views for the display and the BIOS code in this layer.
  uint8_t bdaByte(uint16_t off) const { return bios_[off & 0xFF]; }
  void setBdaByte(uint16_t off, uint8_t v) { bios_[off & 0xFF] = v; }
  uint16_t bdaWord(uint16_t off) const {
    return uint16_t(bios_[off & 0xFF] | (bios_[(off + 1) & 0xFF] << 8));
  }
  void setBdaWord(uint16_t off, uint16_t v) {
    bios_[off & 0xFF] = uint8_t(v);
    bios_[(off + 1) & 0xFF] = uint8_t(v >> 8);
  }

  // Linear video address: 0 is B000:0000, 0x8000 is B800:0000; size 64 KiB.
  // The view holds the screen as shown until the next write through Memory.
  static constexpr std::size_t kVideoSize = 0x10000;
  uint8_t* video() {
    window_.settle(video_.data());
    return video_.data();
  }
  const uint8_t* video() const {
    window_.settle(video_.data());
    return video_.data();
  }

  // Incremented on every video write, so the display can skip unchanged frames.
  uint64_t videoGeneration() const { return generation_; }
  // Called every kWritesPerHook video writes (and after each bulk change), so
  // a display can keep up with long runs of output that never wait for a key:
  // often enough for any pace of drawing, seldom enough to cost nothing.
  std::function<void()> onVideoWrites;
  static constexpr unsigned kWritesPerHook = 4096;
  // Video bytes still to be written before the next onVideoWrites call, for
  // writers that want to show a consistent state at that call.
  unsigned writesBeforeHook() const { return kWritesPerHook - unsigned(generation_ % kWritesPerHook); }
  void touchVideo() {
    generation_ += 256;
    if (onVideoWrites) onVideoWrites();
  }

 private:
  static bool videoIndex(uint16_t seg, uint16_t off, std::size_t& index) {
    const uint32_t linear = (uint32_t(seg) << 4) + off;
    if (linear < 0xB0000 || linear > 0xBFFFF) return false;
    index = linear - 0xB0000;
    return true;
  }
  template <class Cells>
  void pokeCellRun(uint16_t seg, uint16_t off, std::size_t count, uint8_t attr,
                   const Cells& cells);
  std::array<uint8_t, 256> bios_{};
  // Reading the video memory as shown may put a scrolled window in order.
  mutable std::array<uint8_t, kVideoSize> video_{};
  mutable ScrolledWindow window_;
  uint64_t generation_ = 0;
};

// The display's hook taken off a memory while this lives and put back after,
// so that changes shown together reach a draw only whole. The holder calls
// the hook once its changes are made.
class VideoHookHeld {
 public:
  explicit VideoHookHeld(Memory& mem) : mem_(mem), hook_(std::exchange(mem.onVideoWrites, nullptr)) {}
  ~VideoHookHeld() { mem_.onVideoWrites = std::move(hook_); }
  VideoHookHeld(const VideoHookHeld&) = delete;
  VideoHookHeld& operator=(const VideoHookHeld&) = delete;

 private:
  Memory& mem_;
  std::function<void()> hook_;
};

}  // namespace pc
