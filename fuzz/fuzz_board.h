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

// What the host's files must look like after a run, whatever their bytes:
// a program that only reads leaves a file as it was, and no program changes
// the length of a record file that it rewrites in place. A breach aborts
// with the file's name, so the fuzzer reports it as a fault.
class Kept {
 public:
  // The board's files as they are now.
  explicit Kept(std::vector<std::string> sameBytes, std::vector<std::string> sameLength = {});
  void Check() const;

 private:
  struct File {
    std::string name, bytes;
    bool wholeFile;
  };
  std::vector<File> files_;
};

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
