/*
 * Keeps the form's fields in one table and moves the field cursor over them. Up and Down step
 * round a ring of rows, Left and Right round the fields of the current row, and a move sets row,
 * first column and end column together. The bit rows 16-18 have no table entries: their cells are
 * computed from the column, and the bank matters there because bank 4 is one cell shorter on rows
 * 17 and 18.
 */
#include "membmgr/record_screen_fields.h"

#include <algorithm>
#include <array>

namespace korven {

namespace {

// Entries of one row must stand together, left to right: FieldsOfRow cuts out one unbroken run,
// and its first entry is where a vertical move lands.
constexpr FieldCell kFields[] = {
    {2, 18, 5},
    {3, 15, 3},  {3, 64, 15},
    {4, 8, 31},  {4, 64, 8},
    {5, 8, 24},  {5, 64, 8},  {5, 75, 5},
    {6, 17, 7},  {6, 34, 2},  {6, 40, 1},  {6, 64, 8},
    {7, 35, 1},  {7, 63, 3},
    {8, 13, 8},  {8, 35, 12}, {8, 63, 3},
    {9, 12, 5},  {9, 41, 3},  {9, 63, 3},
    {10, 12, 5}, {10, 25, 6}, {10, 39, 6}, {10, 64, 8},
    {11, 12, 5}, {11, 25, 6}, {11, 39, 6}, {11, 68, 3},
    {12, 12, 5}, {12, 35, 5}, {12, 43, 5}, {12, 68, 3},
    {21, 2, 78},
    {22, 2, 78},
    {23, 2, 78},
};

constexpr std::array<int, 17> kRowRing = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17, 18, 21, 22, 23};

void Take(FieldCursor& c, const FieldCell& f) {
  c.FieldRow = f.row;
  c.FieldCol = f.col;
  // FieldEnd reads FieldCol, so the column must be set first: {4, 8, 31} ends at 8 + 31 - 1 = 38.
  c.FieldEndCol = c.FieldEnd(f.width);
}

void TakeBitCell(FieldCursor& c, int row, int col) {
  c.FieldRow = row;
  c.FieldCol = col;
  c.FieldEndCol = c.FieldEnd(1);
}

// The last column with a cell on a bit row.
int LastBitCol(int row, int bank) {
  return bank == kBanks && row != kFlagRow ? kLastBitCol - 1 : kLastBitCol;
}

void MoveRow(FieldCursor& c, int bank, int step) {
  const auto* at = std::find(kRowRing.begin(), kRowRing.end(), c.FieldRow);
  const int i = at == kRowRing.end() ? 0 : int(at - kRowRing.begin());
  const int n = int(kRowRing.size());
  const int from = c.FieldRow;
  // Adding n keeps the index from going negative: Up from row 2 gives (0 - 1 + 17) % 17 = 16,
  // which is row 23.
  const int to = kRowRing[std::size_t((i + step + n) % n)];
  if (IsBitRow(to)) {
    // Arriving from outside the bit rows starts at their first column.
    TakeBitCell(c, to, IsBitRow(from) ? c.FieldCol : kFirstBitCol);
    // Column 79 of row 16 has no counterpart on row 17 in bank 4, so the cursor moves to 78.
    KeepInBank(c, bank);
  } else {
    c.FieldRow = to;
    FirstFieldOfRow(c);
  }
}

void MoveInRow(FieldCursor& c, int bank, int step) {
  if (IsBitRow(c.FieldRow)) {
    const int last = LastBitCol(c.FieldRow, bank);
    int col = c.FieldCol + step;
    if (col > last) col = kFirstBitCol;
    if (col < kFirstBitCol) col = last;
    TakeBitCell(c, c.FieldRow, col);
    return;
  }
  const std::span<const FieldCell> row = FieldsOfRow(c.FieldRow);
  if (row.empty()) return;
  const auto at = std::find_if(row.begin(), row.end(), [&](const FieldCell& f) { return f.col == c.FieldCol; });
  const int i = at == row.end() ? 0 : int(at - row.begin());
  const int n = int(row.size());
  Take(c, row[std::size_t((i + step + n) % n)]);
}

}  // namespace

bool IsBitRow(int row) { return row >= kFlagRow && row <= kSelectedRow; }

std::span<const FieldCell> FieldsOfRow(int row) {
  const FieldCell* first = std::find_if(std::begin(kFields), std::end(kFields),
                                        [&](const FieldCell& f) { return f.row == row; });
  // With no match first is already the end, and the span comes out empty.
  const FieldCell* last = std::find_if(first, std::end(kFields),
                                       [&](const FieldCell& f) { return f.row != row; });
  return {first, last};
}

void FirstFieldOfRow(FieldCursor& c) {
  const std::span<const FieldCell> row = FieldsOfRow(c.FieldRow);
  if (!row.empty()) Take(c, row.front());
}

void MoveUp(FieldCursor& c, int bank) { MoveRow(c, bank, -1); }
void MoveDown(FieldCursor& c, int bank) { MoveRow(c, bank, +1); }
void MoveRight(FieldCursor& c, int bank) { MoveInRow(c, bank, +1); }
void MoveLeft(FieldCursor& c, int bank) { MoveInRow(c, bank, -1); }

void MoveHome(FieldCursor& c) {
  c.FieldRow = kRecordNumberRow;
  FirstFieldOfRow(c);
}

void MoveEnd(FieldCursor& c) {
  c.FieldRow = kLastCommentRow;
  FirstFieldOfRow(c);
}

void KeepInBank(FieldCursor& c, int bank) {
  if (IsBitRow(c.FieldRow) && c.FieldCol > LastBitCol(c.FieldRow, bank))
    TakeBitCell(c, c.FieldRow, LastBitCol(c.FieldRow, bank));
}

}  // namespace korven
