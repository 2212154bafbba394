// The field cursor's moves over the record screen.
#include <gtest/gtest.h>

#include "membmgr/record_screen_fields.h"

namespace korven {
namespace {

// Checks the cursor moves as plain arithmetic on a FieldCursor, with no machine or screen. At
// carries a field's row with its first and last column, and Cursor turns one into a FieldCursor.
// The table test applies one move to each start and compares all three values; the last test
// covers the jumps to both ends and the correction after a bank change.
struct At {
  int row, col, endCol;
};

FieldCursor Cursor(At a) {
  FieldCursor c;
  c.FieldRow = a.row;
  c.FieldCol = a.col;
  c.FieldEndCol = a.endCol;
  return c;
}

TEST(FieldCursor, MovesOverTheRowsAndFields) {
  using Move = void (*)(FieldCursor&, int);
  struct Case {
    const char* name;
    At from;
    Move move;
    // Matters on rows 17 and 18, whose columns 16-79 show 64 sections: in bank 4 column 16 is
    // section 193, so column 78 is 193 + 62 = 255, the last one the cursor may stand on.
    int bank;
    At to;
  };
  // A vertical move takes the first field of the new row, as from column 64 of row 4 to column 8
  // of row 5; between rows 16 to 18 it keeps the column instead.
  const Case cases[] = {
      {"down from row 12 to flag 1", {12, 43, 47}, MoveDown, 1, {16, 16, 16}},
      {"down between bit rows keeps the column", {16, 40, 40}, MoveDown, 1, {17, 40, 40}},
      {"down from row 18 to comment 1", {18, 40, 40}, MoveDown, 1, {21, 2, 79}},
      {"up from comment 1 to column 16 of row 18", {21, 2, 79}, MoveUp, 1, {18, 16, 16}},
      {"down from comment 3 to the record number", {23, 2, 79}, MoveDown, 1, {2, 18, 22}},
      {"up from the record number to comment 3", {2, 18, 22}, MoveUp, 1, {23, 2, 79}},
      {"up from flag 30 to the first field of row 12", {16, 30, 30}, MoveUp, 1, {12, 12, 16}},
      {"down from the name to the city", {4, 64, 71}, MoveDown, 1, {5, 8, 31}},
      {"bank 4: down from flag 64 lands on section 255", {16, 79, 79}, MoveDown, 4, {17, 78, 78}},
      {"bank 4: up from row 18 to row 17 keeps 78", {18, 78, 78}, MoveUp, 4, {17, 78, 78}},
      {"bank 3: column 79 is a section", {16, 79, 79}, MoveDown, 3, {17, 79, 79}},
      {"right along row 6", {6, 34, 35}, MoveRight, 1, {6, 40, 40}},
      {"right from the last field to the first", {6, 64, 71}, MoveRight, 1, {6, 17, 23}},
      {"left from the first field to the last", {12, 12, 16}, MoveLeft, 1, {12, 68, 70}},
      {"right on the record number stays", {2, 18, 22}, MoveRight, 1, {2, 18, 22}},
      {"left on a comment stays", {22, 2, 79}, MoveLeft, 1, {22, 2, 79}},
      {"right on a bit row from 79 to 16", {16, 79, 79}, MoveRight, 4, {16, 16, 16}},
      {"bank 4: right on row 17 from 78 to 16", {17, 78, 78}, MoveRight, 4, {17, 16, 16}},
      {"bank 4: left on row 18 from 16 to 78", {18, 16, 16}, MoveLeft, 4, {18, 78, 78}},
      {"left on row 16 from 16 to 79", {16, 16, 16}, MoveLeft, 4, {16, 79, 79}},
  };
  for (const Case& c : cases) {
    FieldCursor cursor = Cursor(c.from);
    c.move(cursor, c.bank);
    EXPECT_EQ(cursor.FieldRow, c.to.row) << c.name;
    EXPECT_EQ(cursor.FieldCol, c.to.col) << c.name;
    EXPECT_EQ(cursor.FieldEndCol, c.to.endCol) << c.name;
  }
}

TEST(FieldCursor, HomeEndAndTheBankChange) {
  FieldCursor c = Cursor({9, 41, 43});
  MoveHome(c);
  EXPECT_EQ(c.FieldRow, 2);
  EXPECT_EQ(c.FieldEndCol, 22);
  MoveEnd(c);
  EXPECT_EQ(c.FieldRow, 23);
  EXPECT_EQ(c.FieldCol, 2);
  EXPECT_EQ(c.FieldEndCol, 79);
  FieldCursor section = Cursor({18, 79, 79});
  KeepInBank(section, 4);
  EXPECT_EQ(section.FieldCol, 78);
  // Row 16 holds flags, which do not depend on the bank, so column 79 stays valid in bank 4.
  FieldCursor flag = Cursor({16, 79, 79});
  KeepInBank(flag, 4);
  EXPECT_EQ(flag.FieldCol, 79);
}

}  // namespace
}  // namespace korven
