#pragma once
// LINESHAR, the per-node call share: one pass over the call log CALLERS in
// the current directory counts the calls each node took, then the highest
// node, the lines, bytes and calls read and every node's share in per cent
// are printed from the cursor on. Built on the console helper unit; reads no
// configuration and changes no file. run_lineshar (lineshar.cpp) runs it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace korven::lineshar {

// v in decimal with a comma between groups of three digits (ten digit
// places at most), padded on the left with blanks to width.
std::string FormatCountPlain(int64_t value, int width);

// What the pass over the log counts. The counts are 32-bit, so a long log
// does not wrap them.
struct CallShares {
  uint32_t lines = 0;
  uint32_t calls = 0;  // call lines that hold a node mark
  int highestNode = 0;  // 0-9
  std::array<uint32_t, 10> perNode{};  // calls of nodes 1-9 (0 is no node)
};

// The spinner character shown once `lines` lines are read: on every 300th
// line the next of | / - and \ in turn, on the others none.
std::optional<char> SpinnerFor(uint32_t lines);

// The call-line marks that one line of the log adds to the counts.
void CountLine(CallShares& shares, const std::string& line);

}  // namespace korven::lineshar
