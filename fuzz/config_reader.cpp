// KORVEN.CFG under each stop rule, every line of the table then taken in its
// form; then the common start-up of one program (chosen by the input), which
// acts on its lines as it reads them.
#include "fuzz/fuzz_board.h"
#include "lib/config_reader.h"
#include "lib/startup.h"

namespace {

korven::StopRule gRule = korven::FixedCount(117);
const korven::StartupRow* gRow = nullptr;

int ReadEveryLine(pc::Machine& m, const std::vector<std::string>&) {
  using korven::LineForm;
  const korven::Config cfg =
      korven::ReadConfig(m, "KORVEN.CFG", "MEMBMGR", pc::Share::Shared, gRule);
  for (const korven::ConfigLine& line : korven::ConfigLineTable()) {
    const int n = line.number;
    switch (line.form) {
      case LineForm::Integer: cfg.Integer(n); break;
      case LineForm::Real: cfg.Real(n); break;
      case LineForm::Flag: cfg.Flag(n); break;
      case LineForm::ExactT: cfg.ExactT(n); break;
      case LineForm::ExactF: cfg.ExactF(n); break;
      case LineForm::Prefix: cfg.Prefix(n); break;
      case LineForm::Path: cfg.Path(n); break;
      case LineForm::List: cfg.List(n); break;
      case LineForm::FirstChar: cfg.FirstChar(n); break;
      case LineForm::Text: cfg.Text(n); break;
    }
  }
  return 0;
}

int StartUp(pc::Machine& m, const std::vector<std::string>&) {
  korven::RunStartup(m, *gRow);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the rule and its line.
  const int line = 1 + data[1] % 160;
  switch (data[0] % 3) {
    case 0: gRule = korven::FixedCount(line); break;
    case 1: gRule = korven::ToEofStopAfter(line); break;
    default: gRule = korven::ToEofStopAt148(); break;
  }
  fuzz::FreshBoard().write("KORVEN.CFG", fuzz::Bytes(data + 2, size - 2));
  fuzz::RunProgram(ReadEveryLine);
  const auto rows = korven::StartupRows();
  gRow = &rows[(data[0] / 3) % rows.size()];
  fuzz::RunProgram(StartUp);
  return 0;
}
