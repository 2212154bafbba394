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

// Set (to anything but empty) by a program that starts the sort and flushes
// whatever it keeps of the output itself: the output is then put in place
// without a flush of its own. Run by hand, the sort flushes its output
// before it puts it in place, as a program that ends with its file on disk.
inline constexpr const char* CallerFlushesSetting = "KORVEN_SORT_CALLER_FLUSHES";

inline constexpr const char* UsageText =
    "usage: COLAT input output [/Ln] [/+c,w | /-c,w ...] [/Q]";

}  // namespace colat
