#pragma once
// Reading the test machine's screen: text (code page 437 bytes, or UTF-8
// glyphs), attributes and the cursor, by 1-based row and column.
#include <cstdint>
#include <string>

#include "platform/machine.h"

namespace testkit {

// The bytes of `len` cells from (row, col) of the active page.
std::string cells(const pc::Machine& m, int row, int col, int len);
// A whole row (80 cells) with trailing blanks removed, as bytes.
std::string rowText(const pc::Machine& m, int row);
uint8_t attrAt(const pc::Machine& m, int row, int col);
// The no-terminal final screen: 25 UTF-8 lines, trailing blanks removed.
std::string screenText(const pc::Machine& m);
struct Cursor {
  int row, col;
  bool visible;
};
Cursor cursor(const pc::Machine& m);

}  // namespace testkit
