// TAVTEXT as PHRASBNK compiles it; the input's first part may also stand in
// for KORVEN.CFG, which PHRASBNK reads with its own line reader.
#include "fuzz/fixtures.h"
#include "fuzz/fuzz_board.h"

int run_phrasbnk(pc::Machine&, const std::vector<std::string>&);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = fuzz::Parts(fuzz::Bytes(data, size), 2);
  const testkit::Board& board = fuzz::FreshBoard();
  board.config(fuzz::ConfigWith({}));
  if (parts.size() > 1) board.write("KORVEN.CFG", parts[0]);
  board.write("TAVTEXT", parts.back());
  const fuzz::Kept kept({"TAVTEXT", "KORVEN.CFG"});
  fuzz::RunProgram(run_phrasbnk);
  kept.Check();
  return 0;
}
