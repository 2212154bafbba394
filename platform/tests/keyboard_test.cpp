/*
 * Checks that the insert flag follows keys as they are read, and that the key script notation
 * yields the intended keys.
 */
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/program_exit.h"
#include "testkit/keys_script.h"

namespace {

TEST(Keyboard, InsTogglesTheInsertBitWhenDeliveredAndWaitingNeverRemoves) {
  pc::Memory mem;
  pc::Keyboard kbd(mem);
  kbd.setSource(std::make_unique<pc::ScriptedKeys>(testkit::keys("{Ins}a")));
  EXPECT_TRUE(kbd.keyWaiting());
  EXPECT_TRUE(kbd.keyWaiting());
  // Looking ahead must not toggle the bit 0x80; it changes when readKey hands out Ins.
  EXPECT_EQ(kbd.flags() & 0x80, 0);
  EXPECT_EQ(kbd.readKey(), pc::extendedKey(pc::scan::Ins));
  EXPECT_EQ(kbd.flags() & 0x80, 0x80);
  EXPECT_EQ(kbd.readKey().ch, 'a');
  EXPECT_FALSE(kbd.keyWaiting());
  EXPECT_THROW(kbd.readKey(), pc::InputEnded);
}

TEST(KeyScript, NamedKeysAndBytes) {
  // "{#200}" gives a key by its character code, and "{{}" gives a literal opening brace.
  const auto k = testkit::keys("1{Enter}{F2}{Alt-F2}{Ctrl-Y}{#200}{{}");
  ASSERT_EQ(k.size(), 7u);
  EXPECT_EQ(k[1], (pc::Key{13, pc::scan::Enter}));
  EXPECT_EQ(k[2], pc::extendedKey(60));
  EXPECT_EQ(k[3], pc::extendedKey(105));
  EXPECT_EQ(k[4].ch, 25);
  EXPECT_EQ(k[5].ch, 200);
  EXPECT_EQ(k[6].ch, '{');
}

}  // namespace
