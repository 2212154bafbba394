#pragma once
// Where the direct-video routines write: the adapter's segment and whether
// pages apply, decided from the controller port word at 0040:0063. The host's
// routines test the port two ways, and the difference shows for a port that
// is neither 03D4h nor 03B4h, so both tests are kept.
#include <cstdint>
#include <string_view>

#include "platform/machine.h"

namespace korven {

struct VideoTarget {
  uint16_t seg;
  bool color;  // pages apply only on the colour adapter
};

enum class AdapterTest {
  MonoIfB4,   // monochrome when the port's low byte is B4h (fast print, the line editor)
  ColorIfD4,  // colour only when the port's low byte is D4h (painting, save and restore)
};

inline VideoTarget videoTarget(const pc::Machine& m, AdapterTest test) {
  const uint8_t port = uint8_t(m.mem.bdaWord(pc::bda::kCrtPort));
  const bool color = test == AdapterTest::MonoIfB4 ? port != 0xB4 : port == 0xD4;
  return VideoTarget{color ? pc::kColorSeg : pc::kMonoSeg, color};
}

// Writes text in attr into consecutive cells from byte offset off of the
// target's segment, running on row after row; offsets wrap at 16 bits as the
// adapter's index register did.
inline void writeRun(pc::Machine& m, VideoTarget t, uint16_t off, std::string_view text,
                     uint8_t attr) {
  m.mem.pokeCells(t.seg, off, text, attr);
}

}  // namespace korven
