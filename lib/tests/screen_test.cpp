/*
 * Runs the screen routines against an emulated PC and then reads its video memory back. A cell is
 * a character byte followed by an attribute byte, rows and columns count from 1, and a row takes
 * 160 bytes. The fixture gives each of its tests a fresh colour machine; the monochrome test
 * builds its own. Several tests copy the whole video memory before a call and compare it
 * afterwards, which also catches writes outside the expected area.
 */
#include "lib/screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "testkit/board.h"
#include "testkit/screen.h"

namespace korven {
namespace {

using testkit::attrAt;
using testkit::cells;

pc::MachineOptions monoOptions(const testkit::Board& board) {
  pc::MachineOptions o = board.options();
  o.mono = true;
  return o;
}

std::vector<uint8_t> videoBytes(const pc::Machine& m) {
  return {m.mem.video(), m.mem.video() + pc::Memory::kVideoSize};
}

// The order of the members matters: the session is built from the board, and m refers to the
// session's machine.
class ScreenTest : public ::testing::Test {
 protected:
  testkit::Board board;
  testkit::Session s{board};
  pc::Machine& m = s.m();
};

TEST(MakeAttr, FoldsBlinkAndBrightBackground) {
  struct Case {
    int fg, bg, attr;
  };
  // Bit 7 is shared by blink (foreground 16 and up) and bright background (8 and up): 30 on 1
  // gives 0x80 + 0x10 + 14 = 0x9E, and 7 on 9 gives 0x97.
  const Case cases[] = {
      {14, 1, 0x1E}, {30, 1, 0x9E}, {7, 9, 0x97}, {31, 15, 0xFF}, {0, 0, 0x00}, {23, 0, 0x87},
  };
  for (const Case& c : cases) {
    int attr = -1;
    MakeAttr(c.fg, c.bg, attr);
    EXPECT_EQ(attr, c.attr) << c.fg << "," << c.bg;
    EXPECT_EQ(ColorAttr(c.fg, c.bg), c.attr) << c.fg << "," << c.bg;
  }
}

TEST_F(ScreenTest, FastPrintRunsOnIntoTheNextRowWithoutMovingTheCursor) {
  // The BIOS call counts row and column from 0, so this is row 10, column 5 in the checks below.
  m.bios.setCursorPos(0, 9, 4);
  FastPrint(m, "ABCDEFGHIJ", 1, 75, 0x1E, 0, 0);
  EXPECT_EQ(cells(m, 1, 75, 6), "ABCDEF");
  EXPECT_EQ(cells(m, 2, 1, 5), "GHIJ ");
  EXPECT_EQ(attrAt(m, 1, 75), 0x1E);
  EXPECT_EQ(attrAt(m, 2, 4), 0x1E);
  EXPECT_EQ(attrAt(m, 2, 5), 0x07);
  EXPECT_EQ(attrAt(m, 1, 74), 0x07);
  EXPECT_EQ(testkit::cursor(m).row, 10);
  EXPECT_EQ(testkit::cursor(m).col, 5);
}

TEST_F(ScreenTest, FastPrintOfAnEmptyTextWritesNothing) {
  const auto before = videoBytes(m);
  const uint64_t generation = m.mem.videoGeneration();
  FastPrint(m, "", 1, 1, 0x70, 0, 0);
  FastPrint(m, "", 25, 80, 0x70, 3, -1);
  EXPECT_EQ(videoBytes(m), before);
  EXPECT_EQ(m.mem.videoGeneration(), generation);
}

TEST_F(ScreenTest, PagesStartAtTheirOffsetOnColour) {
  FastPrint(m, "P", 1, 1, 0x1F, 1, 0);  // page length from the BIOS: 4096
  EXPECT_EQ(m.mem.peek(pc::kColorSeg, 4096), 'P');
  EXPECT_EQ(m.mem.peek(pc::kColorSeg, 4097), 0x1F);
  EXPECT_EQ(m.mem.peek(pc::kColorSeg, 0), ' ');

  PaintAttr(m, 1, 2, 1, 2, 0x4E, 2, 0);
  // Row 1, column 2 has its attribute at offset 3 of the page.
  EXPECT_EQ(m.mem.peek(pc::kColorSeg, 2 * 4096 + 3), 0x4E);
  EXPECT_EQ(attrAt(m, 1, 2), 0x07);
}

TEST(ScreenMono, EveryRoutineWritesSegmentB000WhateverThePage) {
  testkit::Board board;
  testkit::Session s(monoOptions(board));
  pc::Machine& m = s.m();
  FastPrint(m, "MONO", 2, 1, 0x0F, 3, 0);
  EXPECT_EQ(m.mem.peek(pc::kMonoSeg, 160), 'M');
  EXPECT_EQ(m.mem.peek(pc::kMonoSeg, 161), 0x0F);

  PaintAttr(m, 2, 2, 2, 2, 0x70, 3, 0);
  EXPECT_EQ(m.mem.peek(pc::kMonoSeg, 163), 0x70);

  ScreenBuffer saved{};
  SaveScreen(m, saved, 3, 0);
  // A buffer cell holds the character in the low byte and the attribute in the high byte; index 80
  // is row 2, column 1.
  EXPECT_EQ(saved[80], 'M' | 0x0F << 8);
  saved[0] = 'Z' | 0x07 << 8;
  RestoreScreen(m, saved, 5, 0);
  EXPECT_EQ(m.mem.peek(pc::kMonoSeg, 0), 'Z');
  // The colour memory is never touched.
  for (uint32_t off = 0; off < 0x8000; ++off)
    ASSERT_EQ(m.mem.peek(pc::kColorSeg, uint16_t(off)), off % 2 ? 0x07 : ' ') << off;

  int flag = 1;
  IsColorMode(m, flag);
  EXPECT_EQ(flag, 0);
}

TEST_F(ScreenTest, IsColorModeIsTrueInColourText) {
  int flag = 0;
  IsColorMode(m, flag);
  EXPECT_EQ(flag, -1);
}

TEST_F(ScreenTest, AnUnknownPortIsColourForFastPrintAndMonochromeForPainting) {
  // FastPrint and PaintAttr choose the segment by this port word in the BIOS data area. The value
  // is neither the usual colour port 0x3D4 nor the monochrome 0x3B4, so it brings out their
  // different defaults.
  m.mem.setBdaWord(pc::bda::kCrtPort, 0x03C0);
  FastPrint(m, "C", 1, 1, 0x1E, 0, 0);
  EXPECT_EQ(m.mem.peek(pc::kColorSeg, 0), 'C');
  // Treated as monochrome, page 1 has no offset, so the attribute lands at byte 1 of the segment.
  PaintAttr(m, 1, 1, 1, 1, 0x70, 1, 0);
  EXPECT_EQ(m.mem.peek(pc::kMonoSeg, 1), 0x70);
  EXPECT_EQ(m.mem.peek(pc::kColorSeg, 1), 0x1E);
}

TEST_F(ScreenTest, PaintAttrRewritesOnlyTheRectanglesAttributes) {
  for (int row = 1; row <= 5; ++row) FastPrint(m, "abcdefghij", row, 1, 0x07, 0, 0);
  PaintAttr(m, 2, 3, 4, 6, 0x4F, 0, -1);
  for (int row = 1; row <= 5; ++row) {
    EXPECT_EQ(cells(m, row, 1, 10), "abcdefghij");
    for (int col = 1; col <= 10; ++col) {
      const bool inside = row >= 2 && row <= 4 && col >= 3 && col <= 6;
      EXPECT_EQ(attrAt(m, row, col), inside ? 0x4F : 0x07) << row << "," << col;
    }
  }
  // An inverted rectangle paints nothing (it would count 255 rows as 8 bits).
  const auto before = videoBytes(m);
  PaintAttr(m, 5, 1, 4, 10, 0x70, 0, 0);
  PaintAttr(m, 1, 10, 5, 9, 0x70, 0, 0);
  EXPECT_EQ(videoBytes(m), before);
}

TEST_F(ScreenTest, SaveAndRestoreGiveBackTheWholePage) {
  FastPrint(m, "top", 1, 1, 0x1E, 0, 0);
  FastPrint(m, "bottom", 25, 75, 0x4F, 0, 0);
  ScreenBuffer saved{};
  SaveScreen(m, saved, 0, 0);
  EXPECT_EQ(saved[0], 't' | 0x1E << 8);
  EXPECT_EQ(saved[1999], 'm' | 0x4F << 8);
  const auto before = videoBytes(m);

  for (int row = 1; row <= 25; ++row) FastPrint(m, std::string(80, '#'), row, 1, 0x70, 0, 0);
  RestoreScreen(m, saved, 0, 0);
  EXPECT_EQ(videoBytes(m), before);

  // Page 1 is 4096 bytes on.
  RestoreScreen(m, saved, 1, 0);
  EXPECT_EQ(m.mem.peek(pc::kColorSeg, 4096), 't');
  EXPECT_EQ(m.mem.peek(pc::kColorSeg, 4096 + 3999), 0x4F);
}

TEST_F(ScreenTest, ScrollUpMovesRowsOrClearsTheWindow) {
  struct Case {
    int lines;
    int shift;  // rows moved up; 0 = the window cleared
  };
  // The window has 23 rows, so 22 lines leave one row of text, while 23 and 40 clear it. The count
  // is taken as 8 bits: 257 scrolls by 1, and 256 becomes 0, which clears.
  const Case cases[] = {{1, 1}, {3, 3}, {22, 22}, {23, 0}, {40, 0}, {0, 0}, {257, 1}, {256, 0}};
  for (const Case& c : cases) {
    testkit::Session fresh(board);
    pc::Machine& mm = fresh.m();
    for (int row = 1; row <= 25; ++row)
      FastPrint(mm, "ROW " + std::to_string(row), row, 1, 0x07, 0, 0);
    PaintAttr(mm, 2, 1, 2, 1, 0x1E, 0, 0);  // the blank rows take this cell's attribute
    ScrollUp(mm, 2, 1, 24, 80, c.lines);
    for (int row = 2; row <= 24; ++row) {
      const int from = row + c.shift;
      const bool blank = c.shift == 0 || from > 24;
      EXPECT_EQ(testkit::rowText(mm, row), blank ? "" : "ROW " + std::to_string(from))
          << "lines " << c.lines << " row " << row;
      if (blank) {
        EXPECT_EQ(attrAt(mm, row, 40), 0x1E) << "lines " << c.lines << " row " << row;
      }
    }
    EXPECT_EQ(testkit::rowText(mm, 1), "ROW 1");
    EXPECT_EQ(testkit::rowText(mm, 25), "ROW 25");
    EXPECT_EQ(testkit::cursor(mm).row, 2);
    EXPECT_EQ(testkit::cursor(mm).col, 1);
  }
}

TEST_F(ScreenTest, ShowFlagBitsLowBitFirstInUnfoldedAttributes) {
  // 0x05 gives T F T and five F, lowest bit first, and the two bits taken from 0x02 give F T. A
  // set bit takes foreground 12 and a clear one 2, both on background 1: 1 * 16 + 12 = 0x1C.
  ShowFlagBits(m, 10, "\x05\x02", 3, 5, 12, 2, 1, 0);
  EXPECT_EQ(cells(m, 3, 5, 11), "TFTFFFFFFT ");
  EXPECT_EQ(attrAt(m, 3, 5), 0x1C);
  EXPECT_EQ(attrAt(m, 3, 6), 0x12);
  EXPECT_EQ(attrAt(m, 3, 15), 0x07);

  // Colours are not folded: fg 16 carries into the background nibble.
  ShowFlagBits(m, 1, "\x01", 4, 1, 16, 2, 1, 0);
  EXPECT_EQ(attrAt(m, 4, 1), 0x20);

  const auto before = videoBytes(m);
  ShowFlagBits(m, 0, "\xFF", 5, 1, 12, 2, 1, 0);
  EXPECT_EQ(videoBytes(m), before);
}

TEST_F(ScreenTest, ShowFlagBitsStopsAtTheEndOfTheBits) {
  // Asks for 64 flags from a one-byte string: the eight bits it has are shown and the rest of the
  // count is dropped.
  ShowFlagBits(m, 64, "\xFF", 1, 1, 12, 2, 0, 0);
  EXPECT_EQ(testkit::rowText(m, 1), "TTTTTTTT");
}

TEST_F(ScreenTest, ShowFlagBitsFollowsItsMonoArgumentNotTheAdapter) {
  // The adapter is colour, but -1 as the last argument sends the output to the monochrome segment,
  // where column 2 is offset 2.
  ShowFlagBits(m, 2, "\x01", 1, 2, 12, 2, 0, -1);
  EXPECT_EQ(m.mem.peek(pc::kMonoSeg, 2), 'T');
  EXPECT_EQ(m.mem.peek(pc::kMonoSeg, 4), 'F');
  EXPECT_EQ(cells(m, 1, 2, 2), "  ");
}

TEST_F(ScreenTest, ReplaceAttrChangesOnlyMatchingAttributesOfPageZero) {
  FastPrint(m, "ab", 1, 1, 0x1E, 0, 0);
  FastPrint(m, "c", 25, 80, 0x1E, 0, 0);
  FastPrint(m, "p1", 1, 1, 0x1E, 1, 0);
  ReplaceAttr(m, 0x1E, 0x4F);
  EXPECT_EQ(cells(m, 1, 1, 2), "ab");
  EXPECT_EQ(attrAt(m, 1, 1), 0x4F);
  EXPECT_EQ(attrAt(m, 25, 80), 0x4F);
  EXPECT_EQ(attrAt(m, 1, 3), 0x07);
  // The first attribute byte of page 1 matches the old value too and still has to keep it.
  EXPECT_EQ(m.mem.peek(pc::kColorSeg, 4097), 0x1E);
}

}  // namespace
}  // namespace korven
