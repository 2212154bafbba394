#pragma once
// LISTVRFY, the catalogue checker: the names of every file in every download
// path, sorted by COLAT into TEMPDIR.BIN, and then each DIR.IND entry looked
// up there; the entries whose files exist nowhere are listed on the screen
// and, as the operator chooses, on the printer or in a missing-files list.
// The steps live in files of their own; run_listvrfy (listvrfy.cpp) calls
// them in order.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"
#include "platform/machine.h"

namespace korven::listvrfy {

inline constexpr std::string_view kProgram = "LISTVRFY";

inline constexpr std::string_view kFoundTextName = "TEMPDIR.$$1";
inline constexpr std::string_view kSortedTextName = "TEMPDIR.$$2";
inline constexpr std::string_view kFoundBinName = "TEMPDIR.BIN";

// The missing entries the run keeps for its list; further ones are counted.
inline constexpr std::size_t kMaxListed = 1000;

// What the checker keeps of KORVEN.CFG.
struct Settings {
  int CfgTextFg = 7, CfgTextBg = 0;        // lines 14, 15
  int CfgTitleFg = 7, CfgTitleBg = 0;      // lines 116, 117
  std::string CfgDirFilesPath;             // line 32
  std::vector<std::string> downloadPaths;  // line 25, then the line-148 file
  int textAttr = 0x07;
};

enum class Output { Screen, Printer, File };

// Ends the run with the standard beep and reason at row 12, exit status 1:
// a file could not be opened, read or written.
[[noreturn]] void StopCheck(pc::Machine& m, const std::string& reason);
// The same while the progress lines are on the screen: the reason ends the
// line at the cursor and follows it, so that no progress line is hidden.
[[noreturn]] void StopCheckHere(pc::Machine& m, const std::string& reason);

// Every file of every path into TEMPDIR.$$1 as padded names, each path
// reported on a "Scanning" line. Returns the number of names written.
int64_t CollectFoundNames(pc::Machine& m, const std::vector<std::string>& paths);

// TEMPDIR.$$1 sorted by COLAT into TEMPDIR.$$2; TEMPDIR.$$1 deleted.
void SortFoundNames(pc::Machine& m);

// The sorted names as 12-byte records, open for the lookups.
class FoundNames {
 public:
  // TEMPDIR.$$2 into a new TEMPDIR.BIN; TEMPDIR.$$2 deleted. A missing
  // TEMPDIR.$$2 (the sort did not run or failed) stops the run.
  explicit FoundNames(pc::Machine& m);
  // Is the 12-byte name among the found names? A bisection on the sorted
  // records, unsigned byte order.
  bool Contains(const std::string& fileName);
  // TEMPDIR.BIN closed and deleted.
  void Discard(pc::Machine& m);

 private:
  // On records in name order (as the sort leaves them) the bisection finds
  // a name exactly when it is among them: a table of the names answers the
  // same, in a probe or two. Records out of order keep the bisection.
  void BuildTable();
  bool InTable(const pc::NameOrder& key) const;

  std::unique_ptr<pc::RecordFile> file_;
  std::vector<pc::NameOrder> names_;  // the records as written, for the bisection
  std::vector<pc::NameOrder> table_;  // open addressing, all zero = free; empty: no table
  bool tableHasZero_ = false;         // the all-zero name, which no slot can hold
};

// The halt line on row 25, in the title bar's colours.
void DrawHaltLine(pc::Machine& m, int titleFg, int titleBg);

struct CheckResult {
  int64_t tested = 0;
  int64_t missing = 0;
  std::vector<std::string> listed;  // the first kMaxListed missing FileNames, in DIR.IND order
};

// Each DIR.IND entry of line 32's directory looked up among the found
// names, one output line each, until the end or a key.
CheckResult CheckCatalogue(pc::Machine& m, const Settings& s, FoundNames& found);

// The summary line at the foot of the screen, then the missing names on
// the screen, the printer or into the list file.
void ReportMissing(pc::Machine& m, const CheckResult& r, Output output,
                   const std::string& listName);

}  // namespace korven::listvrfy

int run_listvrfy(pc::Machine& m, const std::vector<std::string>& args);
