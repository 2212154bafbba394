/*
 * Picks colour or monochrome video memory from the low byte of the controller port word, then
 * writes runs of cells into the chosen segment.
 */
#include "lib/video_target.h"

#include "platform/machine.h"

namespace korven {

VideoTarget videoTarget(const pc::Machine& m, AdapterTest test) {
  const uint8_t port = uint8_t(m.mem.bdaWord(pc::bda::kCrtPort));
  const bool color = test == AdapterTest::MonoIfB4 ? port != 0xB4 : port == 0xD4;
  return VideoTarget{color ? pc::kColorSeg : pc::kMonoSeg, color};
}

void writeRun(pc::Machine& m, VideoTarget t, uint16_t off, std::string_view text, uint8_t attr) {
  m.mem.pokeCells(t.seg, off, text, attr);
}

}  // namespace korven
