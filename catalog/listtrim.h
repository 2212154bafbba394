#pragma once
// LISTTRIM, the catalogue pruning: the entries that a missing-files list
// names are taken out of the catalogue text, each with its continuation
// lines; the removed lines are appended to the text's ".GON" log and the
// pruned text takes the old one's place in one step. run_listtrim
// (listtrim.cpp) calls the steps in order.
#include <string>
#include <string_view>
#include <vector>

#include "catalog/print_line.h"
#include "lib/standard_stop.h"
#include "platform/machine.h"

namespace korven::listtrim {

inline constexpr std::string_view kProgram = "LISTTRIM";
// The catalogue text when line 145 is empty.
inline constexpr std::string_view kDefaultCatalogText = "DIR";
// The names read from the list; the rest of it is not read.
inline constexpr std::size_t kMaxNames = 1000;

// Ends the run with the standard beep and reason at row 12.
[[noreturn]] void StopTrim(pc::Machine& m, const std::string& reason, int exitCode = 0);
// The same once lines are being shown in the output window: the reason
// follows them, after an empty line, so it never overprints a shown line.
[[noreturn]] void StopTrim(pc::Machine& m, PrintLine& out, const std::string& reason,
                           int exitCode = 0);

// The log of removed lines: the text's path + ".GON", or, when the text's
// name has an extension of its own, that extension replaced by GON (a
// second extension would be no DOS name).
std::string RemovedLogName(const std::string& catalogText);

// The first kMaxNames items of the list, each made a padded name.
std::vector<std::string> ReadMissingNames(pc::Machine& m, const std::string& listName);

// Copies the catalogue text without the listed entries and their
// continuation lines, showing each removed line; the removed lines are
// appended to the log, then the pruned text replaces the old one. Returns
// the number of entries removed.
int PruneCatalog(pc::Machine& m, PrintLine& out, const std::string& catalogText,
                 const std::vector<std::string>& names);

}  // namespace korven::listtrim

int run_listtrim(pc::Machine& m, const std::vector<std::string>& args);
