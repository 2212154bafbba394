#pragma once
// What every fuzz target shares: one board for the whole fuzzing process,
// emptied before each input, programs run on it in-process, and the ways an
// input is cut into the parts a program meets.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "testkit/board.h"

namespace fuzz {

// The board, with no file of an earlier input left on it.
const testkit::Board& FreshBoard();

// Runs a program on the board with scripted keys; its exit status. The
// orderly ways out (a stop, the end of the keys, a file fault) return here;
// anything else escapes to the fuzzer as a fault.
int RunProgram(pc::ProgramFn fn, const std::vector<std::string>& args = {},
               std::string_view keys = "");

// The lines of a text file holding bytes, as the programs' text reader
// gives them.
std::vector<std::string> TextLines(std::string_view bytes);

// The input cut at every kPartMark, into at most `most` parts (the last one
// keeps any later marks).
inline constexpr std::string_view kPartMark = "\n--8<--\n";
std::vector<std::string> Parts(std::string_view data, std::size_t most);

// The input as bytes.
inline std::string_view Bytes(const uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
