// USERGRAF.DAT as LOADPLOT reads, scales and draws it.
#include "fuzz/fuzz_board.h"
#include "membmgr/user_log_lines.h"

int run_loadplot(pc::Machine&, const std::vector<std::string>&);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view samples = fuzz::Bytes(data, size);
  fuzz::FreshBoard().write("USERGRAF.DAT", samples);
  const fuzz::Kept kept({"USERGRAF.DAT"});
  fuzz::RunProgram(run_loadplot, {}, "x");
  kept.Check();
  // Each line also goes straight to ParseUsageSample, so odd samples reach it even when
  // run_loadplot ends early. This is outside RunProgram, so an exception here escapes to the
  // fuzzer.
  for (const std::string& line : fuzz::TextLines(samples)) {
    korven::UsageSample sample;
    korven::ParseUsageSample(line, sample);
  }
  return 0;
}
