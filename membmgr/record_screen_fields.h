#pragma once
// Where the fields of the record screen lie, and how the field cursor moves
// between them. Rows and columns are screen positions from 1.
#include <span>

namespace korven {

// The cells of one field: its row, first column and width.
struct FieldCell {
  int row, col, width;
};

// Rows 16-18 hold one field per bit cell, columns 16-79.
inline constexpr int kFlagRow = 16, kAllowedRow = 17, kSelectedRow = 18;
inline constexpr int kFirstBitCol = 16, kLastBitCol = 79;
inline constexpr int kRecordNumberRow = 2, kFirstCommentRow = 21, kLastCommentRow = 23;
inline constexpr int kBanks = 4;
// Rows 17 and 18 show one bank of 64 sections: bank b from (b - 1) * 64 + 1.
inline constexpr int kBankSize = 64;

// The current field. OnBitRow is -1 while it is a cell of rows 16-18.
struct FieldCursor {
  int FieldRow = 4, FieldCol = 8, FieldEndCol = 38;
  int OnBitRow = 0;

  // FieldCol + width - 1.
  int FieldEnd(int width) const { return FieldCol + width - 1; }
};

bool IsBitRow(int row);

// The fields of a row of rows 2-12 and 21-23, left to right; none for the
// bit rows and the rows without fields.
std::span<const FieldCell> FieldsOfRow(int row);

// On rows 2-12 and 21-23 the cursor takes the row's first field; on any
// other row it is left as it is.
void FirstFieldOfRow(FieldCursor& c);

// Up and Down go round the rows 2-12, 16-18, 21-23. Between the bit rows the
// column stays; Down from row 12 and Up from row 21 arrive at column 16.
void MoveUp(FieldCursor& c, int bank);
void MoveDown(FieldCursor& c, int bank);
// The next or previous field of the row, round from the last to the first;
// on the bit rows one column (column 79 of rows 17-18 skipped in bank 4); on
// rows 2 and 21-23 the field stays.
void MoveRight(FieldCursor& c, int bank);
void MoveLeft(FieldCursor& c, int bank);
// Home: the record number. End: comment line 3.
void MoveHome(FieldCursor& c);
void MoveEnd(FieldCursor& c);
// Bank 4 has no section 256: a cursor on column 79 of rows 17-18 goes to 78.
void KeepInBank(FieldCursor& c, int bank);

}  // namespace korven
