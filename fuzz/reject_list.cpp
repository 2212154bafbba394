// The operator's reject list as FILEVETO takes back the credit of each
// line, on a small USERS, or on one that comes after the list in the input.
#include "fuzz/fixtures.h"
#include "fuzz/fuzz_board.h"

int run_fileveto(pc::Machine&, const std::vector<std::string>&);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = fuzz::Parts(fuzz::Bytes(data, size), 2);
  const testkit::Board& board = fuzz::FreshBoard();
  board.config(fuzz::ConfigWith({{28, "DATA\\"}}));
  board.mkdir("DATA");
  board.write("DATA/USERS", parts.size() > 1 ? parts[1] : fuzz::ThreeUsers());
  board.write("DATA/USERS.IND", fuzz::UsersIndex());
  board.write("DATA/NEWUSERS.IND", fuzz::NewUsersIndex());
  board.write("REJECT", parts[0]);
  const fuzz::Kept kept({"DATA/USERS.IND", "DATA/NEWUSERS.IND"}, {"DATA/USERS"});
  fuzz::RunProgram(run_fileveto, {}, "{Enter}N{Enter}");
  kept.Check();
  return 0;
}
