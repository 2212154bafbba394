#pragma once
// The command line "COLAT input output options":
//   /Ln      fixed-length records of n bytes, no line ends (else CR LF text lines)
//   /+c,w    ascending key of w bytes from the 1-based column c
//   /-c,w    descending key; /+c or /-c alone runs to the end of the record
//   /Q       quiet
// Keys come most significant first. Options may be glued to one another or
// to a name ("/+1,12/Q"); option letters are taken in either case.
#include <string>
#include <vector>

#include "outside/colat/sort_spec.h"

namespace colat {

struct ColatCommand {
  std::string input, output;  // DOS names as given
  SortSpec spec;
  bool quiet = false;
};

// Throws SortError naming what is wrong.
ColatCommand parseColatCommand(const std::vector<std::string>& args);

inline constexpr const char* UsageText =
    "usage: COLAT input output [/Ln] [/+c,w | /-c,w ...] [/Q]";

}  // namespace colat
