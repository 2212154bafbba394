/*
 * Picks the video segment from the controller port's low byte and pokes character and attribute
 * pairs into it.
 */
#include "lib/video_target.h"

#include "platform/machine.h"

namespace korven {

VideoTarget videoTarget(const pc::Machine& m, AdapterTest test) {
  const uint8_t port = uint8_t(m.mem.bdaWord(pc::bda::kCrtPort));
  // A port byte of 00h is colour under MonoIfB4 but monochrome under ColorIfD4.
  const bool color = test == AdapterTest::MonoIfB4 ? port != 0xB4 : port == 0xD4;
  return VideoTarget{color ? pc::kColorSeg : pc::kMonoSeg, color};
}

void writeRun(pc::Machine& m, VideoTarget t, uint16_t off, std::string_view text, uint8_t attr) {
  for (const char c : text) {
    m.mem.poke(t.seg, off, uint8_t(c));
    m.mem.poke(t.seg, uint16_t(off + 1), attr);
    off = uint16_t(off + 2);
  }
}

}  // namespace korven
