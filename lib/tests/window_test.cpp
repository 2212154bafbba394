/*
 * Draws text windows on an emulated machine and reads characters and attributes back from its
 * video memory. Window keeps one window's values; draw() hands them to DrawWindow one by one,
 * while spec() packs them for DrawWindow3. Coordinates name the interior, and the frame lies one
 * cell outside it. Shadow attribute and frame characters can carry over from one drawing to the
 * next, so tests that depend on this draw a first window to set them, and others use a fresh
 * session.
 */
#include "lib/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/screen.h"
#include "testkit/board.h"
#include "testkit/screen.h"

namespace korven {
namespace {

using testkit::attrAt;
using testkit::cells;

// Copies the video memory, so a result taken before a drawing stays unchanged for the comparison
// afterwards.
std::vector<uint8_t> videoBytes(const pc::Machine& m) {
  return {m.mem.video(), m.mem.video() + pc::Memory::kVideoSize};
}

std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += char(c);
  return s;
}

std::string rep(int code, int n) { return std::string(n, char(code)); }

// A window's values in variables, as the callers keep them.
struct Window {
  // The attribute is bg * 16 + fg, here 0x1E. A titleFg of -1 gives the title the frame's own
  // attribute.
  int top = 5, left = 10, bottom = 8, right = 20, style = 1, fg = 14, bg = 1, explode = 0,
      shadow = 0, titleFg = -1, page = 0, noSnow = -1;
  std::string title;

  // The members are passed as variables that the routine writes to: afterwards title is empty, and
  // shadow and explode are 0.
  void draw(pc::Machine& m) {
    DrawWindow(m, top, left, bottom, right, style, fg, bg, explode, shadow, titleFg, title, page,
               noSnow);
  }
  WindowSpec spec() const {
    WindowSpec w;
    // The order must match WindowSpec's indexes 1 to 12. The title is not among them and is passed
    // to DrawWindow3 separately.
    const int values[] = {top, left,    bottom, right,   style, fg,
                          bg,  explode, shadow, titleFg, page,  noSnow};
    for (int i = 1; i <= 12; ++i) w(i) = int16_t(values[i - 1]);
    return w;
  }
};

class WindowTest : public ::testing::Test {
 protected:
  // The order of these three members matters: the session is built on the board, and m refers into
  // the session.
  testkit::Board board;
  testkit::Session s{board};
  pc::Machine& m = s.m();

  // Every cell a character of its own, so kept characters show.
  void fillScreen() {
    for (int row = 1; row <= 25; ++row) FastPrint(m, std::string(80, 'x'), row, 1, 0x07, 0, 0);
  }
};

TEST_F(WindowTest, EachStyleDrawsItsFrameAroundTheInterior) {
  struct Case {
    int style;
    std::string top, middle, bottom;
  };
  // Each string covers frame and interior, five cells. Style 3 takes its sides from style 2 and
  // its horizontal lines from style 1; style 4 does the reverse.
  const Case cases[] = {
      {0, rep(' ', 5), rep(' ', 5), rep(' ', 5)},
      {1, bytes({218, 196, 196, 196, 191}), bytes({179, ' ', ' ', ' ', 179}),
       bytes({192, 196, 196, 196, 217})},
      {2, bytes({201, 205, 205, 205, 187}), bytes({186, ' ', ' ', ' ', 186}),
       bytes({200, 205, 205, 205, 188})},
      {3, bytes({214, 196, 196, 196, 183}), bytes({186, ' ', ' ', ' ', 186}),
       bytes({211, 196, 196, 196, 189})},
      {4, bytes({213, 205, 205, 205, 184}), bytes({179, ' ', ' ', ' ', 179}),
       bytes({212, 205, 205, 205, 190})},
  };
  for (const Case& c : cases) {
    for (bool viaSpec : {false, true}) {
      testkit::Session fresh(board);
      pc::Machine& mm = fresh.m();
      for (int row = 1; row <= 25; ++row) FastPrint(mm, std::string(80, 'x'), row, 1, 0x07, 0, 0);
      Window win;
      // Interior rows 5-6 and columns 10-12 put the frame on rows 4 and 7 and columns 9 and 13.
      win.top = 5, win.left = 10, win.bottom = 6, win.right = 12, win.style = c.style;
      if (viaSpec) {
        WindowSpec w = win.spec();
        std::string title;
        DrawWindow3(mm, w, title);
      } else {
        win.draw(mm);
      }
      const std::string where = "style " + std::to_string(c.style) + (viaSpec ? " spec" : "");
      EXPECT_EQ(cells(mm, 4, 9, 5), c.top) << where;
      EXPECT_EQ(cells(mm, 5, 9, 5), c.middle) << where;
      EXPECT_EQ(cells(mm, 6, 9, 5), c.middle) << where;
      EXPECT_EQ(cells(mm, 7, 9, 5), c.bottom) << where;
      // Frame and interior in one attribute; nothing around them touched.
      for (int row = 3; row <= 8; ++row) {
        for (int col = 8; col <= 14; ++col) {
          const bool covered = row >= 4 && row <= 7 && col >= 9 && col <= 13;
          EXPECT_EQ(attrAt(mm, row, col), covered ? 0x1E : 0x07)
              << where << " " << row << "," << col;
          if (!covered) {
            EXPECT_EQ(cells(mm, row, col, 1), "x") << where;
          }
        }
      }
    }
  }
}

TEST_F(WindowTest, TitleIsPlacedOnlyWhenItLeavesABorderCellAndTheCorner) {
  struct Case {
    std::string title;
    std::string top;  // the top line, interior width 10
  };
  // The brackets count as well: seven characters take 9 of the 10 interior columns and leave one
  // border cell, while eight would take all 10, so the title is dropped and the line stays whole.
  const Case cases[] = {
      {"SEVEN77", bytes({218}) + "[SEVEN77]" + bytes({196, 191})},
      {"EIGHT888", bytes({218}) + rep(196, 10) + bytes({191})},
      {"", bytes({218}) + rep(196, 10) + bytes({191})},
  };
  for (const Case& c : cases) {
    for (int titleFg : {-1, 12}) {
      testkit::Session fresh(board);
      pc::Machine& mm = fresh.m();
      Window win;
      win.left = 11, win.right = 20, win.title = c.title, win.titleFg = titleFg;
      win.draw(mm);
      EXPECT_EQ(cells(mm, 4, 10, 12), c.top) << c.title;
      const bool placed = c.title.size() == 7;
      for (int col = 10; col <= 21; ++col) {
        // Only the text takes titleFg, giving 0x1C for 12; the brackets at columns 11 and 19 keep
        // the frame's 0x1E.
        const bool titleText = placed && titleFg != -1 && col >= 12 && col <= 18;
        EXPECT_EQ(attrAt(mm, 4, col), titleText ? 0x1C : 0x1E) << c.title << " col " << col;
      }
    }
  }
}

TEST_F(WindowTest, TheCallersTitleShadowAndExplodeAreReset) {
  Window win;
  win.title = "T", win.shadow = -2, win.explode = -1, win.style = 9;
  win.draw(m);
  EXPECT_EQ(win.title, "");
  EXPECT_EQ(win.shadow, 0);
  EXPECT_EQ(win.explode, 0);
  EXPECT_EQ(win.style, 0);
  EXPECT_EQ(win.fg, 14);
  EXPECT_EQ(cells(m, 4, 9, 5), " [T] ");  // drawn as style 0

  // Styles outside 0 to 6 are written back as 0, while 5 and 6 stay as they are.
  const struct { int style, after; } styles[] = {{9, 0}, {-1, 0}, {7, 0}, {5, 5}, {6, 6}, {4, 4}};
  for (const auto& c : styles) {
    Window spec;
    spec.style = c.style, spec.shadow = -1, spec.explode = -1;
    WindowSpec w = spec.spec();
    std::string title = "T";
    DrawWindow3(m, w, title);
    EXPECT_EQ(title, "");
    EXPECT_EQ(w(WindowSpec::kShadow), 0);
    EXPECT_EQ(w(WindowSpec::kExplode), 0);
    EXPECT_EQ(w(WindowSpec::kStyle), c.after) << c.style;
    EXPECT_EQ(w(WindowSpec::kTop), 5);
    EXPECT_EQ(w(WindowSpec::kNoSnow), -1);
  }
}

TEST_F(WindowTest, ShadowPaintsTwoColumnsLeftAndTheRowBelowKeepingCharacters) {
  for (int shadow : {-2, -1}) {
    fillScreen();
    Window win;  // interior rows 5-8, columns 10-20
    win.shadow = shadow;
    win.draw(m);
    const uint8_t shade = shadow == -2 ? 0x08 : 0x00;
    for (int row = 3; row <= 11; ++row) {
      for (int col = 5; col <= 23; ++col) {
        const bool inFrame = row >= 4 && row <= 9 && col >= 9 && col <= 21;
        if (inFrame) continue;
        // The shaded area is the frame moved two columns left and one row down, less what the
        // frame itself covers: rows 4-9 and columns 9-21 become rows 5-10 and columns 7-19.
        const bool shaded = ((col == 7 || col == 8) && row >= 5 && row <= 9) ||
                            (row == 10 && col >= 7 && col <= 19);
        EXPECT_EQ(attrAt(m, row, col), shaded ? shade : 0x07) << row << "," << col;
        EXPECT_EQ(cells(m, row, col, 1), "x") << row << "," << col;
      }
    }
  }
}

TEST_F(WindowTest, AnUnusualShadowValueRepeatsThePreviousShadowAttribute) {
  fillScreen();
  Window first;
  first.shadow = -2;
  first.draw(m);
  Window second;
  // The frame covers rows 14-17, so (15,7) lies in the side part of the shadow and (18,7) in the
  // row below. Shadow 3 selects neither attribute and takes over the 0x08 of the first window.
  second.top = 15, second.bottom = 16, second.shadow = 3;
  second.draw(m);
  EXPECT_EQ(attrAt(m, 15, 7), 0x08);
  EXPECT_EQ(attrAt(m, 18, 7), 0x08);
}

TEST_F(WindowTest, GrowingDrawsEveryStepFromTheCentreAndEndsAtTheFullWindow) {
  // Interior rows 10-14, columns 30-50: frames with interiors 3x7, 5x13,
  // 5x19 and 5x21, each written whole (frame included), two bytes a cell.
  const uint64_t expectedBytes = 2 * (5 * 9 + 7 * 15 + 7 * 21 + 7 * 23);
  Window win;
  win.top = 10, win.left = 30, win.bottom = 14, win.right = 50, win.style = 2, win.explode = -1;
  // The counter is expected to rise by one for each byte written, so steps that are painted over
  // later still count: 45 + 105 + 147 + 161 cells make 916 bytes.
  const uint64_t before = m.mem.videoGeneration();
  win.draw(m);
  EXPECT_EQ(m.mem.videoGeneration() - before, expectedBytes);

  // The screen is what one direct drawing gives, shadow and title included.
  for (bool extras : {false, true}) {
    testkit::Session grown(board), direct(board);
    for (pc::Machine* mm : {&grown.m(), &direct.m()}) {
      for (int row = 1; row <= 25; ++row) FastPrint(*mm, std::string(80, 'x'), row, 1, 0x07, 0, 0);
      Window w;
      w.top = 10, w.left = 30, w.bottom = 14, w.right = 50, w.style = 2;
      // The two sessions differ in explode alone, so a difference in video memory must come from
      // the growing.
      w.explode = mm == &grown.m() ? -1 : 0;
      if (extras) w.shadow = -2, w.title = "ABCD", w.titleFg = 15;
      w.draw(*mm);
    }
    EXPECT_EQ(videoBytes(grown.m()), videoBytes(direct.m())) << extras;
  }
}

TEST_F(WindowTest, TheFirstGrowingFrameAlreadyHoldsAFourCharacterTitle) {
  // The first frame of the growing window above: interior 3 x 7.
  Window win;
  // With width 7, "[ABCD]" takes six columns and leaves the one border cell a title needs.
  win.top = 11, win.left = 37, win.bottom = 13, win.right = 43, win.style = 2, win.title = "ABCD";
  win.draw(m);
  EXPECT_EQ(cells(m, 10, 36, 9), bytes({201}) + "[ABCD]" + bytes({205, 187}));
}

TEST_F(WindowTest, AOneCellWindowGrowsInOneStep) {
  Window win;
  win.top = 3, win.left = 3, win.bottom = 3, win.right = 3, win.explode = -1;
  const uint64_t before = m.mem.videoGeneration();
  win.draw(m);
  // Interior and frame make 3 x 3 cells. A second step would write more than these 18 bytes.
  EXPECT_EQ(m.mem.videoGeneration() - before, 2u * 9);
  EXPECT_EQ(cells(m, 3, 2, 3), bytes({179, ' ', 179}));
}

TEST_F(WindowTest, AnInvertedInteriorDrawsNothing) {
  const auto before = videoBytes(m);
  Window win;
  // The right edge lies left of the left edge. Nothing is drawn, yet the title is still cleared.
  win.left = 20, win.right = 10, win.explode = -1, win.title = "T";
  win.draw(m);
  EXPECT_EQ(videoBytes(m), before);
  EXPECT_EQ(win.title, "");
}

TEST_F(WindowTest, BothRoutinesHideTheCursorAndKeepItsPlaceAndShape) {
  // The BIOS call counts row and column from 0, testkit::cursor from 1, so (2, 7) comes back as
  // row 3, column 8.
  m.bios.setCursorPos(0, 2, 7);
  m.bios.setCursorShape(6, 7);
  Window win;
  win.draw(m);
  EXPECT_FALSE(testkit::cursor(m).visible);
  EXPECT_EQ(testkit::cursor(m).row, 3);
  EXPECT_EQ(testkit::cursor(m).col, 8);
  // The mask keeps the low five bits, the scan line, so flags in the higher bits do not affect the
  // check.
  EXPECT_EQ(m.bios.cursor(0).startLine & 0x1F, 6);
  EXPECT_EQ(m.bios.cursor(0).endLine, 7);

  // The first drawing hid the cursor; without showing it again, the check below would pass even if
  // DrawWindow3 left it alone.
  m.con.showCursor(true);
  WindowSpec w = win.spec();
  std::string title;
  DrawWindow3(m, w, title);
  EXPECT_FALSE(testkit::cursor(m).visible);
  EXPECT_EQ(testkit::cursor(m).col, 8);
}

TEST_F(WindowTest, Styles5And6RepeatThePreviousFrameOfDrawWindow3) {
  Window win;
  win.style = 3;
  WindowSpec w = win.spec();
  std::string title;
  DrawWindow3(m, w, title);
  // Style 6 runs after style 5 and still finds the frame of style 3, so drawing with 5 must not
  // disturb the remembered characters.
  for (int style : {5, 6}) {
    Window again;
    // Placed below the first window, whose frame ends at row 9, so the corners read here come from
    // this drawing.
    again.top = 15, again.bottom = 16, again.style = style;
    WindowSpec w2 = again.spec();
    DrawWindow3(m, w2, title);
    EXPECT_EQ(cells(m, 14, 9, 3), bytes({214, 196, 196})) << style;
    EXPECT_EQ(cells(m, 17, 9, 1), bytes({211})) << style;
  }
}

TEST_F(WindowTest, WindowsGoToTheGivenPage) {
  Window win;
  win.page = 1;
  win.draw(m);
  EXPECT_EQ(cells(m, 4, 9, 1), " ");
  // Page 1 starts at byte 4096. Row 4, column 9 is cell 3 * 80 + 8 = 248, two bytes each, so the
  // corner character lies at 4096 + 496 = 4592.
  const uint16_t topLeft = uint16_t(4096 + (3 * 80 + 8) * 2);
  EXPECT_EQ(m.mem.peek(pc::kColorSeg, topLeft), 218);
}

}  // namespace
}  // namespace korven
