/*
 * Drives a Bios over its own Memory and reads the effects back from video memory or the BIOS data
 * area. The fixture sets up the colour screen anew for each test.
 */
#include <gtest/gtest.h>

#include "platform/bios.h"
#include "platform/memory.h"

namespace {

struct BiosTest : ::testing::Test {
  pc::Memory mem;
  pc::Bios bios{mem};
  void SetUp() override { bios.initVideo(false); }
  // A cell is two bytes, character first and attribute after it, so row 1 starts at offset 160.
  uint8_t ch(int row0, int col0) { return mem.peek(0xB800, uint16_t((row0 * 80 + col0) * 2)); }
  uint8_t at(int row0, int col0) {
    return mem.peek(0xB800, uint16_t((row0 * 80 + col0) * 2 + 1));
  }
};

TEST_F(BiosTest, ScrollUpMovesTheWindowAndBlanksInTheGivenAttribute) {
  for (int r = 0; r < 25; ++r) mem.poke(0xB800, uint16_t(r * 160), uint8_t('A' + r));
  // Only rows 1-23, columns 0-39 move: row 1 takes the C of row 2, and row 22 the X of row 23.
  bios.scrollUp(1, 0x1F, 1, 0, 23, 39);
  EXPECT_EQ(ch(1, 0), 'C');
  EXPECT_EQ(ch(22, 0), 'X');
  EXPECT_EQ(ch(23, 0), ' ');
  EXPECT_EQ(at(23, 0), 0x1F);
  EXPECT_EQ(ch(24, 0), 'Y');  // outside the window
  bios.scrollUp(0, 0x20, 1, 0, 23, 79);  // 0 clears the window
  EXPECT_EQ(ch(1, 0), ' ');
  EXPECT_EQ(at(12, 79), 0x20);
}

TEST_F(BiosTest, WritesStayInsideVideoMemory) {
  bios.setCursorPos(7, 24, 79);
  // 60000 cells would need 120000 bytes, far more than the 32 KiB behind B800.
  bios.writeCells(7, 'x', 0x07, 60000);  // runs to the end of the segment, no further
  EXPECT_EQ(mem.peek(0xB800, 0x7FFE), 'x');
  mem.poke(0xC000, 0, 1);  // outside: ignored
  EXPECT_EQ(mem.peek(0xC000, 0), 0);
}

TEST_F(BiosTest, CursorShapePositionAndMode) {
  bios.setCursorShape(0x20, 7);
  EXPECT_TRUE(bios.cursorHidden());
  bios.setCursorPos(0, 11, 3);
  EXPECT_EQ(mem.bdaWord(pc::bda::kCursorPos), 0x0B03);
  EXPECT_EQ(bios.mode().mode, 3);
  EXPECT_EQ(bios.mode().columns, 80);
  pc::Memory mono;
  pc::Bios monoBios{mono};
  monoBios.initVideo(true);
  EXPECT_EQ(monoBios.mode().mode, 7);
  EXPECT_EQ(mono.bdaWord(pc::bda::kCrtPort), 0x03B4);
  EXPECT_EQ(monoBios.videoSeg(), 0xB000);
}

TEST_F(BiosTest, TeletypeWritesAdvancesAndRingsTheBell) {
  int bells = 0;
  bios.onBell = [&] { ++bells; };
  bios.teletype('H', 0);
  // The bell takes no cell, so the i lands in column 1.
  bios.teletype(7, 0);
  bios.teletype('i', 0);
  EXPECT_EQ(ch(0, 0), 'H');
  EXPECT_EQ(ch(0, 1), 'i');
  EXPECT_EQ(bells, 1);
  EXPECT_EQ(bios.cursor(0).col, 2);
}

}  // namespace
