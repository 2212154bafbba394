#include <gtest/gtest.h>

#include "catalog/print_line.h"
#include "lib/screen.h"
#include "testkit/board.h"
#include "testkit/screen.h"

using testkit::rowText;

namespace {

struct PrintLineTest : ::testing::Test {
  testkit::Board board;
  testkit::Session s{board};
  pc::Machine& m = s.m();
  // Row r gets the letter c + r, so fill(1, 25, 'A') runs from B in row 1 to Z in row 25.
  void fill(int top, int bottom, char c) {
    for (int r = top; r <= bottom; ++r)
      korven::FastPrint(m, std::string(80, char(c + r)), r, 1, 0x07, 0, -1);
  }
};

TEST_F(PrintLineTest, TheBottomRowScrollsTheWindowAndStays) {
  korven::PrintLine line{korven::print_line::kStandard, 24, 0x1E};
  fill(1, 25, 'A');
  korven::PrintScrollLine(m, line, "bottom");
  EXPECT_EQ(line.row, 24);
  EXPECT_EQ(rowText(m, 23).substr(0, 6), "bottom");
  EXPECT_EQ(rowText(m, 24), "");
  EXPECT_EQ(testkit::attrAt(m, 24, 1), 0x07);  // the window's top-left cell's attribute
  EXPECT_EQ(rowText(m, 1), std::string(80, 'B'));   // the title row stays
  EXPECT_EQ(rowText(m, 25), std::string(80, 'Z'));  // and row 25
  EXPECT_EQ(rowText(m, 2), std::string(80, 'D'));   // row 3 moved up
  // The routine never clears the rest of a row.
  line.row = 5;
  // Row 5 began as F and holds G since the first scroll; the one-letter text covers just column 1.
  korven::PrintScrollLine(m, line, "x");
  EXPECT_EQ(rowText(m, 5), "x" + std::string(79, 'G'));
  EXPECT_EQ(line.row, 6);
  line.row = 24;
  korven::PrintScrollLine(m, line, "y");
  korven::PrintScrollLine(m, line, "");  // an empty text is a blank line: it only scrolls
  EXPECT_EQ(rowText(m, 22), "y");
  EXPECT_EQ(rowText(m, 23), "");
}

TEST_F(PrintLineTest, MembersScrollOnlyTheirWindow) {
  fill(1, 25, 'A');
  korven::PrintLine listvrfy{korven::print_line::kListvrfy, 24, 0x07};
  korven::PrintScrollLine(m, listvrfy, "n");
  // Only columns 1-40 of rows 3-24 moved.
  EXPECT_EQ(testkit::cells(m, 3, 1, 1), "E");
  EXPECT_EQ(testkit::cells(m, 3, 41, 1), "D");
  EXPECT_EQ(testkit::cells(m, 2, 1, 1), "C");

  fill(1, 25, 'A');
  korven::PrintLine tierset{korven::print_line::kTierset, 25, 0x07};
  korven::PrintScrollLine(m, tierset, "last   ");
  EXPECT_EQ(tierset.row, 25);
  EXPECT_EQ(rowText(m, 24).substr(0, 4), "last");
  EXPECT_EQ(testkit::cells(m, 24, 5, 3), "ZZZ");  // trailing blanks dropped: not written
  EXPECT_EQ(rowText(m, 25), "");
  EXPECT_EQ(rowText(m, 1), std::string(80, 'B'));
}

TEST_F(PrintLineTest, ALongTextRunsOnPastTheWindow) {
  korven::PrintLine line{korven::print_line::kStandard, 24, 0x07};
  fill(1, 25, 'A');
  // Written at row 24, the text wraps into row 25 before the scroll: its first 80 characters move
  // up to row 23, while the other 20 lie below the window and stay.
  korven::PrintScrollLine(m, line, std::string(100, '#'));
  EXPECT_EQ(rowText(m, 23), std::string(80, '#'));
  EXPECT_EQ(rowText(m, 25), std::string(20, '#') + std::string(60, 'Z'));
}

TEST_F(PrintLineTest, TheProgramsOwnColumnTopAndAttribute) {
  fill(1, 25, 'A');
  korven::PrintLine line{korven::print_line::kPostshft, 24, 0x07, 10, 18};
  // The attribute given with the call, 0x1F, wins over the line's own 0x07.
  korven::PrintScrollLine(m, line, "moved", 0x1F);
  EXPECT_EQ(testkit::cells(m, 23, 10, 5), "moved");
  EXPECT_EQ(testkit::attrAt(m, 23, 10), 0x1F);
  EXPECT_EQ(rowText(m, 17), std::string(80, 'R'));  // above the program's top row
  EXPECT_EQ(rowText(m, 18), std::string(80, 'T'));
}

TEST_F(PrintLineTest, ClearToEndAndToStartOfScreen) {
  fill(1, 25, 'A');
  korven::FastPrint(m, "x", 2, 1, 0x4E, 0, -1);
  m.bios.setCursorPos(0, 1, 0);  // row 2, column 1
  korven::ClearToEos(m);
  EXPECT_EQ(rowText(m, 1), std::string(80, 'B'));
  for (int r = 2; r <= 25; ++r) EXPECT_EQ(rowText(m, r), "") << r;
  // The cleared cells take the attribute found at the cursor, here the 0x4E of the x.
  EXPECT_EQ(testkit::attrAt(m, 25, 80), 0x4E);
  EXPECT_EQ(testkit::cursor(m).row, 2);

  fill(1, 25, 'A');
  m.bios.setCursorPos(0, 2, 4);  // row 3, column 5
  korven::ClearToBos(m);
  EXPECT_EQ(rowText(m, 2), "");
  // The cursor's own cell is cleared too: columns 1-5 go blank and column 6 keeps its D.
  EXPECT_EQ(testkit::cells(m, 3, 1, 6), "     D");
  EXPECT_EQ(testkit::cursor(m).row, 3);
  EXPECT_EQ(testkit::cursor(m).col, 5);
}

// Lines past many scrolls of a rotated window: each line where it moved to,
// trimmed texts (an all-blank one writes nothing), and the row that came in
// last in the attribute of the window's top-left cell at that scroll.
TEST_F(PrintLineTest, ManyScrollsKeepEveryLineAndTheBlankRowsAttribute) {
  fill(1, 25, 'A');
  korven::PrintLine line{korven::print_line::kFlagswep, 24, 0x07};
  const int lines = 60, window = 23;  // rows 2-24
  auto textOf = [](int j) {
    return j % 5 == 4 ? std::string(6, ' ') : "L" + std::to_string(j) + "  ";
  };
  auto attrOf = [](int j) { return 0x10 + j % 7; };
  for (int j = 0; j < lines; ++j) korven::PrintScrollLine(m, line, textOf(j), attrOf(j));
  for (int j = lines - window + 1; j < lines; ++j) {
    const int row = 24 - (lines - j);
    const std::string shown = j % 5 == 4 ? "" : "L" + std::to_string(j);
    EXPECT_EQ(rowText(m, row), shown + std::string(79 - shown.size(), ' ') + char('A' + row)) << row;
    if (!shown.empty()) {
      EXPECT_EQ(testkit::attrAt(m, row, 1), attrOf(j)) << row;
    }
  }
  EXPECT_EQ(rowText(m, 24), std::string(79, ' ') + char('A' + 24));
  EXPECT_EQ(testkit::attrAt(m, 24, 1), attrOf(lines - window));
  EXPECT_EQ(rowText(m, 1), std::string(80, 'B'));
  EXPECT_EQ(rowText(m, 25), std::string(80, 'Z'));
}

}  // namespace
