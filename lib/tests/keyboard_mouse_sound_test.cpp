/*
 * Checks the keyboard flag byte, waiting keys, the mouse calls, the sound and the 16-bit shifts.
 * The flag tests set the byte directly and compare what the getters report, -1 for on and 0 for
 * off; the lock-key test also checks the raw byte after a set.
 */
#include "lib/keyboard_mouse_sound.h"

#include <gtest/gtest.h>

#include <vector>

#include "lib/bit_shifts.h"
#include "testkit/board.h"

namespace korven {
namespace {

TEST(LockKeys, SetRewritesOnlyTheLockBits) {
  testkit::Board board;
  testkit::Session s(board);
  // Insert, caps, num and scroll are bits 0x80, 0x40, 0x20 and 0x10, and a non-zero argument
  // switches its bit on. In the third row 0x80 + 0x20 joins the untouched 0x0A to make 0xAA.
  const struct {
    uint8_t before;
    int ins, caps, num, scroll;
    uint8_t after;
  } cases[] = {
      {0xFF, 0, 0, 0, 0, 0x0F},
      {0x00, -1, -1, -1, -1, 0xF0},
      {0x0A, 1, 0, 5, 0, 0xAA},
      {0x35, 0, -1, 0, 2, 0x55},
  };
  for (const auto& c : cases) {
    s.m().kbd.setFlags(c.before);
    SetLockKeys(s.m(), c.ins, c.caps, c.num, c.scroll);
    EXPECT_EQ(s.m().kbd.flags(), c.after) << int(c.before);
    int ins = 7, caps = 7, num = 7, scroll = 7;
    GetLockKeys(s.m(), ins, caps, num, scroll);
    EXPECT_EQ(ins, c.ins ? -1 : 0);
    EXPECT_EQ(caps, c.caps ? -1 : 0);
    EXPECT_EQ(num, c.num ? -1 : 0);
    EXPECT_EQ(scroll, c.scroll ? -1 : 0);
  }
}

TEST(ShiftKeys, EachItsOwnBit) {
  testkit::Board board;
  testkit::Session s(board);
  // Left and right are not in bit order: left is 0x02, right 0x01. The row 0xF0 shows that the
  // lock bits do not leak in.
  const struct {
    uint8_t flags;
    int left, right, ctrl, alt;
  } cases[] = {{0x02, -1, 0, 0, 0}, {0x01, 0, -1, 0, 0}, {0x04, 0, 0, -1, 0},
               {0x08, 0, 0, 0, -1}, {0xF0, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    s.m().kbd.setFlags(c.flags);
    int left = 7, right = 7, ctrl = 7, alt = 7;
    GetShiftKeys(s.m(), left, right, ctrl, alt);
    EXPECT_EQ(std::vector<int>({left, right, ctrl, alt}),
              std::vector<int>({c.left, c.right, c.ctrl, c.alt}))
        << int(c.flags);
  }
}

TEST(KeyWaiting, LeavesTheKeyWaiting) {
  testkit::Board board;
  testkit::Session typed(board, "Q");
  int flag = 7;
  KeyWaiting(typed.m(), flag);
  EXPECT_EQ(flag, -1);
  // A second look must give the same answer; only readKey takes the Q away.
  KeyWaiting(typed.m(), flag);
  EXPECT_EQ(flag, -1);
  EXPECT_EQ(typed.m().kbd.readKey().ch, 'Q');
  KeyWaiting(typed.m(), flag);
  EXPECT_EQ(flag, 0);
}

TEST(Mouse, NoDriverMeansNoButtons) {
  testkit::Board board;
  testkit::Session s(board);
  int buttons = 7;
  MouseReset(s.m(), buttons);
  EXPECT_EQ(buttons, 0);
  MouseHide(s.m());
  MouseShow(s.m());
  EXPECT_TRUE(s.m().speaker.log().empty());
}

TEST(Chirp, TwoTonesOfTickFractions) {
  testkit::Board board;
  testkit::Session s(board);
  Chirp(s.m());
  ASSERT_EQ(s.m().speaker.log().size(), 2u);
  EXPECT_EQ(s.m().speaker.log()[0].hz, 420);
  // A tick is 1/18.2 second, so 0.12 of one is about 6.6 milliseconds.
  EXPECT_NEAR(s.m().speaker.log()[0].seconds, 0.12 / 18.2, 1e-12);
  EXPECT_EQ(s.m().speaker.log()[1].hz, 1020);
  EXPECT_NEAR(s.m().speaker.log()[1].seconds, 0.22 / 18.2, 1e-12);
}

TEST(Shifts, SixteenBitLogicalShifts) {
  // The shifts are logical: -1 right by 1 gives 32767, with no sign bit copied in. Counts of 16
  // and 255 give 0, but 256 + 3 counts as 3.
  const struct {
    int16_t value;
    int bits;
    int16_t left, right;
  } cases[] = {
      {1, 0, 1, 1},
      {1, 7, 128, 0},
      {1, 15, -32768, 0},
      {1, 16, 0, 0},
      {-1, 16, 0, 0},
      {-1, 1, -2, 32767},
      {-32768, 15, 0, 1},
      {0x00F0, 4, 0x0F00, 0x000F},
      {1, 256 + 3, 8, 0},  // only the low byte of the count
      {1, 255, 0, 0},
  };
  for (const auto& c : cases) {
    int16_t left = c.value, right = c.value;
    ShiftLeft(left, c.bits);
    ShiftRight(right, c.bits);
    EXPECT_EQ(left, c.left) << c.value << " << " << c.bits;
    EXPECT_EQ(right, c.right) << c.value << " >> " << c.bits;
  }
}

}  // namespace
}  // namespace korven
