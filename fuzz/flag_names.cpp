// FLAG5764.TXT and SECTIONS.RND as the member manager's start-up reads them.
#include "fuzz/fuzz_board.h"
#include "membmgr/membmgr_startup.h"
#include "membmgr/membmgr_state.h"

namespace {

int LoadNames(pc::Machine& m, const std::vector<std::string>&) {
  korven::MembmgrState s;
  korven::LoadFlagNames(m, s);
  korven::LoadSectionNames(m, s, {""});
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = fuzz::Parts(fuzz::Bytes(data, size), 2);
  const testkit::Board& board = fuzz::FreshBoard();
  board.write("FLAG5764.TXT", parts[0]);
  // An input with no mark leaves SECTIONS.RND off the board, so LoadSectionNames can also meet a
  // missing file. With a mark, everything after the first one goes here, later marks included.
  if (parts.size() > 1) board.write("SECTIONS.RND", parts[1]);
  fuzz::RunProgram(LoadNames);
  return 0;
}
