// The transfer log as the ranking and the download-history update read it,
// and each line through the log's own line reader.
#include "fuzz/fixtures.h"
#include "fuzz/fuzz_board.h"
#include "lib/file_names.h"
#include "stats/transfer_log.h"

int run_xferrnk(pc::Machine&, const std::vector<std::string>&);
int run_talyfeed(pc::Machine&, const std::vector<std::string>&);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view log = fuzz::Bytes(data, size);
  const testkit::Board& board = fuzz::FreshBoard();
  board.config(fuzz::ConfigWith({{72, "XFER.LOG"}}));
  board.write("XFER.LOG", log);
  board.write("FILEHIST.RND", fuzz::History());
  const fuzz::Kept kept({"XFER.LOG"}, {"FILEHIST.RND"});
  fuzz::RunProgram(run_xferrnk);
  fuzz::RunProgram(run_talyfeed, {}, "2{Enter}{Enter}");
  kept.Check();
  for (const std::string& line : fuzz::TextLines(log)) {
    const korven::TransferLogRecord record(line);
    korven::ShortTransferDate(record.Date());
    korven::FileNamePart(record.File());
    korven::MarksDownload(line);
  }
  return 0;
}
