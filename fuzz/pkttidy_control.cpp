// PKTTIDY.DAT as PKTTIDY meets it after a transfer, with one message base
// (B\MESSAGES.TXT and B\USERS) that the input may also give.
#include <cstdlib>

#include "fuzz/fixtures.h"
#include "fuzz/fuzz_board.h"
#include "msgtools/message_records.h"

int run_pkttidy(pc::Machine&, const std::vector<std::string>&);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = fuzz::Parts(fuzz::Bytes(data, size), 3);
  const testkit::Board& board = fuzz::FreshBoard();
  board.mkdir("B");
  board.write("PKTTIDY.DAT", parts[0]);
  board.write("B/MESSAGES.TXT", parts.size() > 1 ? parts[1] : std::string(256, '\0'));
  board.write("B/USERS", parts.size() > 2 ? parts[2] : fuzz::ThreeUsers());
  board.write("PKT.QWK", "packet");

  // A control file that parses is one the format can write back as it was read.
  korven::PktTidyControl control;
  if (korven::PktTidyControl::Parse(parts[0], control) == korven::PktTidyFault::None) {
    korven::PktTidyControl again;
    if (korven::PktTidyControl::Parse(control.Bytes(), again) != korven::PktTidyFault::None ||
        again.Bytes() != control.Bytes())
      std::abort();
  }
  const fuzz::Kept kept({}, {"B/MESSAGES.TXT", "B/USERS"});
  fuzz::RunProgram(run_pkttidy, {"SUCCESS"});
  kept.Check();
  return 0;
}
