// The graphics screen: lines and their clipping, text in the 8 x 14 cells,
// the background colour, the font, and the text mirrored on a machine's page.
#include <gtest/gtest.h>

#include <set>

#include "platform/graphics.h"
#include "platform/graphics_font.h"
#include "platform/graphics_machine.h"
#include "testkit/board.h"
#include "testkit/screen.h"

namespace {

using pc::Graphics;

// The pixels of attribute c, as (x, y) pairs.
std::set<std::pair<int, int>> PixelsOf(const Graphics& g, int c) {
  std::set<std::pair<int, int>> found;
  for (int y = 0; y < pc::kGraphicsHeight; ++y)
    for (int x = 0; x < pc::kGraphicsWidth; ++x)
      if (g.point(x, y) == c) found.insert({x, y});
  return found;
}

TEST(GraphicsLine, DrawsBothEndsAndEveryPixelBetween) {
  Graphics g;
  g.enter(3, 1);
  g.line(40, 7, 40, 329);
  g.line(40, 329, 639, 329);
  EXPECT_EQ(PixelsOf(g, 3).size(), 323u + 600u - 1);  // the corner is shared
  for (int y : {7, 200, 329}) EXPECT_EQ(g.point(40, y), 3);
  for (int x : {41, 400, 639}) EXPECT_EQ(g.point(x, 329), 3);
  EXPECT_EQ(g.point(40, 6), 0);
  EXPECT_EQ(g.point(39, 329), 0);

  // A diagonal steps one pixel both ways; drawn backwards it is the same line.
  g.line(100, 100, 104, 104, 12);
  g.line(114, 114, 110, 110, 13);
  for (int i = 0; i <= 4; ++i) {
    EXPECT_EQ(g.point(100 + i, 100 + i), 12);
    EXPECT_EQ(g.point(110 + i, 110 + i), 13);
  }
  EXPECT_EQ(PixelsOf(g, 12).size(), 5u);
}

TEST(GraphicsLine, ShallowSlopeVisitsEachColumnOnce) {
  Graphics g;
  g.enter(15, 0);
  g.line(0, 0, 9, 3, 2);
  const auto pixels = PixelsOf(g, 2);
  EXPECT_EQ(pixels.size(), 10u);
  std::set<int> columns;
  for (auto [x, y] : pixels) {
    columns.insert(x);
    EXPECT_LE(y, 3);
  }
  EXPECT_EQ(columns.size(), 10u);
  EXPECT_EQ(g.point(0, 0), 2);
  EXPECT_EQ(g.point(9, 3), 2);
}

TEST(GraphicsLine, ClippedAtTheEdgeWithoutWrapping) {
  Graphics g;
  g.enter(15, 0);
  g.line(630, 10, 650, 10, 4);   // runs past the right edge
  g.line(-5, -5, 5, 5, 5);       // starts above and left of the screen
  EXPECT_EQ(PixelsOf(g, 4).size(), 10u);
  EXPECT_EQ(g.point(639, 10), 4);
  EXPECT_EQ(g.point(0, 11), 0);  // nothing lands on the next row
  EXPECT_EQ(PixelsOf(g, 5).size(), 6u);
  EXPECT_EQ(g.point(0, 0), 5);
  EXPECT_EQ(g.point(-1, -1), -1);
  EXPECT_EQ(g.point(640, 0), -1);
}

TEST(GraphicsLine, LineToGoesOnFromTheLastPoint) {
  Graphics g;
  g.enter(6, 0);
  g.pset(10, 20);
  g.lineTo(12, 20);
  g.lineTo(12, 22, 9);
  EXPECT_EQ(g.point(10, 20), 6);
  EXPECT_EQ(g.point(11, 20), 6);
  EXPECT_EQ(g.point(12, 21), 9);
  EXPECT_EQ(g.point(12, 22), 9);
  EXPECT_EQ(PixelsOf(g, 6).size() + PixelsOf(g, 9).size(), 5u);
}

// Does the cell at (row, col) hold glyph ch in colour c on the background?
void ExpectCell(const Graphics& g, int row, int col, uint8_t ch, int c) {
  const pc::Glyph& glyph = pc::GlyphFor(ch);
  const int left = (col - 1) * 8, top = (row - 1) * 14;
  for (int r = 0; r < 14; ++r)
    for (int b = 0; b < 8; ++b)
      ASSERT_EQ(g.point(left + b, top + r), (glyph[r] & (0x80 >> b)) ? c : 0)
          << "cell " << row << "," << col << " pixel " << b << "," << r;
}

TEST(GraphicsText, GlyphsInTheirCellsOverTheBackground) {
  Graphics g;
  g.enter(3, 1);
  g.line(0, 0, 639, 0);  // text cells are opaque: row 1 loses the line
  g.locate(1, 1);
  g.print("A7");
  ExpectCell(g, 1, 1, 'A', 3);
  ExpectCell(g, 1, 2, '7', 3);
  EXPECT_EQ(g.point(16, 0), 3);  // beyond the text the line stays
  EXPECT_EQ(g.textRow(), 1);
  EXPECT_EQ(g.textCol(), 3);

  g.locate(25, 79);
  g.print("\xC4%", 11);
  ExpectCell(g, 25, 79, 0xC4, 11);
  ExpectCell(g, 25, 80, '%', 11);
  // The line character spans its cell, so three of them make one line.
  EXPECT_EQ(g.point(78 * 8, 24 * 14 + 7), 11);
  EXPECT_EQ(g.point(78 * 8 + 7, 24 * 14 + 7), 11);
}

TEST(GraphicsText, PrintWrapsAfterColumn80AndStopsBelowRow25) {
  Graphics g;
  g.enter(7, 0);
  g.locate(2, 80);
  g.print("XY");
  ExpectCell(g, 2, 80, 'X', 7);
  ExpectCell(g, 3, 1, 'Y', 7);
  g.locate(25, 80);
  g.print("QZ");  // Z would be on row 26: not drawn, nothing else touched
  ExpectCell(g, 25, 80, 'Q', 7);
  EXPECT_EQ(PixelsOf(g, 7).size(),
            [] {
              std::size_t n = 0;
              for (uint8_t ch : {'X', 'Y', 'Q'})
                for (uint8_t row : pc::GlyphFor(ch)) n += std::popcount(row);
              return n;
            }());
}

TEST(GraphicsText, WriteCellsLeavesTheCursorAndStopsAtColumn80) {
  Graphics g;
  g.enter(2, 0);
  g.line(0, 13 * 14 + 5, 639, 13 * 14 + 5);  // across row 14
  g.locate(14, 75);
  g.writeCells(' ', 2, 20);
  EXPECT_EQ(g.textCol(), 75);
  EXPECT_EQ(g.point(74 * 8 - 1, 13 * 14 + 5), 2);
  for (int x = 74 * 8; x < 640; ++x) ASSERT_EQ(g.point(x, 13 * 14 + 5), 0) << x;
}

TEST(GraphicsColours, BackgroundShowsThroughAttributeZero) {
  Graphics g;
  g.enter(19, 17);  // only the low four bits count
  EXPECT_EQ(g.foreground(), 3);
  EXPECT_EQ(g.background(), 1);
  g.pset(5, 5);
  EXPECT_EQ(g.shownColor(5, 5), 3);
  EXPECT_EQ(g.shownColor(6, 5), 1);
  g.color(-1, 4);
  EXPECT_EQ(g.shownColor(6, 5), 4);
  EXPECT_EQ(g.foreground(), 3);
}

// Before anything is drawn (the screen's pixels not yet taken) it reads as
// blank: every pixel 0, shown in the background.
TEST(GraphicsColours, AScreenNothingWasDrawnOnIsTheBackground) {
  Graphics g;
  g.enter(7, 2);
  g.clear();
  EXPECT_EQ(g.point(0, 0), 0);
  EXPECT_EQ(g.point(639, 349), 0);
  EXPECT_EQ(g.shownColor(320, 175), 2);
  EXPECT_EQ(g.shownPixels(), std::vector<uint8_t>(std::size_t(pc::kGraphicsWidth) * pc::kGraphicsHeight, 2));
  g.pset(1, 1);
  EXPECT_EQ(g.shownPixels()[pc::kGraphicsWidth + 1], 7);
  EXPECT_EQ(g.shownPixels()[0], 2);
}

TEST(GraphicsFont, EveryPrintableCharacterHasItsOwnGlyph) {
  const pc::Glyph& missing = pc::GlyphFor(0x80);
  std::set<pc::Glyph> seen;
  for (int ch = 0x21; ch < 0x7F; ++ch) {
    const pc::Glyph& glyph = pc::GlyphFor(uint8_t(ch));
    EXPECT_NE(glyph, missing) << char(ch);
    EXPECT_TRUE(seen.insert(glyph).second) << "glyph of " << char(ch) << " repeats another";
  }
  EXPECT_EQ(pc::GlyphFor(' '), pc::Glyph{});
  EXPECT_NE(pc::GlyphFor(0xC4), missing);
}

TEST(GraphicsMirror, TheTextShowsOnTheMachinesPage) {
  testkit::Board board;
  testkit::Session s(board);
  pc::Graphics& g = s.m().graphics;
  EXPECT_EQ(g.outputFile(), s.m().dos.linuxCwd() + "/LOADPLOT.PNG");
  s.m().con.print("before");
  g.enter(3, 1);
  EXPECT_EQ(testkit::rowText(s.m(), 1), "");
  g.locate(13, 30);
  g.print("Reading");
  EXPECT_EQ(testkit::cells(s.m(), 13, 30, 7), "Reading");
  EXPECT_EQ(testkit::attrAt(s.m(), 13, 30), 0x13);
  g.locate(13, 31);
  g.writeCells(' ', 3, 50);
  EXPECT_EQ(testkit::rowText(s.m(), 13), std::string(29, ' ') + "R");
  g.leave(false);
  EXPECT_EQ(testkit::rowText(s.m(), 13), "");
  EXPECT_EQ(testkit::attrAt(s.m(), 13, 30), 0x07);
  EXPECT_FALSE(board.exists("LOADPLOT.PNG"));
}

TEST(GraphicsMachine, TheSettingNamesThePicture) {
  testkit::Board board;
  testkit::Session s(board);
  const char* before = std::getenv("KORVEN_GRAPHICS");
  const std::string saved = before ? before : "";
  setenv("KORVEN_GRAPHICS", "/tmp/elsewhere.png", 1);
  EXPECT_EQ(pc::GraphicsFileFor(s.m().dos), "/tmp/elsewhere.png");
  unsetenv("KORVEN_GRAPHICS");
  EXPECT_EQ(pc::GraphicsFileFor(s.m().dos), board.dir() + "/LOADPLOT.PNG");
  if (before) setenv("KORVEN_GRAPHICS", saved.c_str(), 1);
}

}  // namespace
