// The call log CALLERS as the download-history update reads it, and its
// lines through the log's own readers.
#include "fuzz/fixtures.h"
#include "fuzz/fuzz_board.h"
#include "stats/host_logs.h"

int run_talyfeed(pc::Machine&, const std::vector<std::string>&);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view log = fuzz::Bytes(data, size);
  const testkit::Board& board = fuzz::FreshBoard();
  board.config(fuzz::ConfigWith({{72, "XFER.LOG"}}));
  board.write("CALLERS", log);
  board.write("FILEHIST.RND", fuzz::History());
  const fuzz::Kept kept({"CALLERS"}, {"FILEHIST.RND"});
  fuzz::RunProgram(run_talyfeed, {}, "1{Enter}{Enter}");
  kept.Check();
  korven::CallLogDownloads downloads;
  for (const std::string& line : fuzz::TextLines(log)) {
    downloads.Take(line);
    korven::NodeDigit(line);
  }
  return 0;
}
