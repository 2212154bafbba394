// SECTIONS.TXT as AREABILD compiles it.
#include "fuzz/fixtures.h"
#include "fuzz/fuzz_board.h"

int run_areabild(pc::Machine&, const std::vector<std::string>&);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const testkit::Board& board = fuzz::FreshBoard();
  board.config(fuzz::ConfigWith({}));
  // The whole input is the source, marks included, since no second file is cut from it; only this
  // file is compared after the run.
  board.write("SECTIONS.TXT", fuzz::Bytes(data, size));
  const fuzz::Kept kept({"SECTIONS.TXT"});
  fuzz::RunProgram(run_areabild);
  kept.Check();
  return 0;
}
