#pragma once
// PURGLIST, list deletion: every file that a purge list names is deleted
// from the first download path that holds it, until the list ends or a key
// is pressed; the end shows how many files went and how many bytes that
// freed. run_purglist (purglist.cpp) runs the steps.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/print_line.h"
#include "lib/standard_stop.h"
#include "platform/machine.h"

namespace korven::purglist {

inline constexpr std::string_view kProgram = "PURGLIST";
// What the program keeps of KORVEN.CFG.
struct Settings {
  int titleFg = 7;                 // line 116
  int titleBg = 0;                 // line 117
  std::vector<std::string> paths;  // lines 25 and 148, as typed
  int textAttr = 0x07;             // ColorAttr(line 14, line 15)
};

Settings ReadSettings(pc::Machine& m);

struct Totals {
  int64_t deleted = 0;
  int64_t freed = 0;  // bytes
  int64_t refused = 0;  // found, but the delete failed
};

// Each name of the open list deleted from the first path that holds it,
// one output line per name, until the end of the list or a key.
Totals PurgeListed(pc::Machine& m, const Settings& s, pc::TextReader& list, PrintLine& out);

}  // namespace korven::purglist
