// COLAT's command line, words as the command interpreter hands them over.
#include "fuzz/fuzz_board.h"
#include "outside/colat/colat_command.h"
#include "outside/colat/sort_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string_view rest = fuzz::Bytes(data, size);
  while (!rest.empty()) {
    const std::size_t blank = rest.find(' ');
    args.emplace_back(rest.substr(0, blank));
    if (blank == std::string_view::npos) break;
    rest.remove_prefix(blank + 1);
  }
  try {
    colat::parseColatCommand(args);
  } catch (const colat::SortError&) {
    // Refused with a message: COLAT's usage stop.
  }
  return 0;
}
