// A help source compiled as GUIDEPAK compiles it, line kinds, topic keys and
// all (the sort by COLAT that follows is the colat targets' part).
#include "compilers/guidepak.h"
#include "fuzz/fuzz_board.h"

namespace {

int Compile(pc::Machine& m, const std::vector<std::string>&) {
  korven::PrintLine out{korven::print_line::kStandard, 3, 0x07};
  korven::guidepak::CompileHelp(m, korven::guidepak::HelpNamesFor("HELP.TXT"), out);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshBoard().write("HELP.TXT", fuzz::Bytes(data, size));
  const fuzz::Kept kept({"HELP.TXT"});
  fuzz::RunProgram(Compile);
  kept.Check();
  return 0;
}
