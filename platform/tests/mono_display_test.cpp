// KORVEN_VIDEO=mono: the screen drawn as a monochrome adapter shows its
// attribute bytes, with no colour at all.
#include <gtest/gtest.h>

#include "platform/presenter.h"
#include "platform/term_caps.h"

namespace pc {
namespace {

TEST(MonoDisplay, AttributesAsTheMonochromeAdapterShowsThem) {
  const TermCaps caps = xtermCaps(256, true);
  const std::string sgr0 = "\x1b(B\x1b[m", bold = "\x1b[1m", under = "\x1b[4m",
                    rev = "\x1b[7m", blink = "\x1b[5m";
  const struct {
    uint8_t attr;
    std::string shown;
  } cases[] = {
      {0x07, sgr0},                      // normal
      {0x0F, sgr0 + bold},               // bright
      {0x01, sgr0 + under},              // underline
      {0x09, sgr0 + bold + under},       // bright underline
      {0x70, sgr0 + rev},                // reverse
      {0x87, sgr0 + blink},              // blinking
      {0xF0, sgr0 + blink + rev},        // blinking reverse
      {0x1E, sgr0 + bold},               // a colour pair: normal, bright
      {0x4C, sgr0 + bold},
      {0x71, sgr0},                      // foreground 1 on white is no underline
      {0x00, sgr0},                      // nothing shown
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.attr));
    EXPECT_EQ(caps.monoAttr[c.attr], c.shown);
  }
  for (const auto& s : caps.monoAttr) {
    EXPECT_EQ(s.find("\x1b[3"), std::string::npos);
    EXPECT_EQ(s.find("\x1b[9"), std::string::npos);
    EXPECT_EQ(s.find("\x1b[10"), std::string::npos);
  }
}

TEST(MonoDisplay, InvisibleAttributesDrawBlanks) {
  TermCaps caps = xtermCaps(256, true);
  useMonochrome(caps);
  Presenter p(caps);
  Frame f;
  f.cursorVisible = false;
  for (auto& cell : f.cells) cell = uint16_t(' ' | 0x07 << 8);
  f.cells[0] = uint16_t('A' | 0x00 << 8);
  f.cells[1] = uint16_t('B' | 0x88 << 8);
  f.cells[2] = uint16_t('C' | 0x01 << 8);
  const std::string out = p.draw(f, false);
  EXPECT_EQ(out.find('A'), std::string::npos);
  EXPECT_EQ(out.find("mB"), std::string::npos);
  EXPECT_NE(out.find("\x1b[5m "), std::string::npos);
  EXPECT_NE(out.find("\x1b[4mC"), std::string::npos);
}

}  // namespace
}  // namespace pc
