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
#include <thread>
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

// The names found, as TEMPDIR.$$1 holds them.
struct FoundText {
  int64_t count = 0;
  std::string lines;  // the file's bytes: a padded name and CR LF each
};

// Every file of every path into TEMPDIR.$$1 as padded names, each path
// reported on a "Scanning" line.
FoundText CollectFoundNames(pc::Machine& m, const std::vector<std::string>& paths);

// The found names held for the lookups, as TEMPDIR.BIN's records stand.
class HeldNames {
 public:
  HeldNames() = default;
  // Records of 12 bytes each, in the order given.
  explicit HeldNames(std::string_view records);
  explicit HeldNames(std::vector<pc::NameOrder> names);
  std::size_t size() const { return names_.size(); }
  // Is the 12-byte name among them? A bisection on the names, unsigned byte
  // order.
  bool Contains(const pc::NameOrder& key);

 private:
  // On names in order (as the sort leaves them) the bisection finds a name
  // exactly when it is among them: so does a walk from where the last
  // lookup ended, a step or two for names asked in order (DIR.IND's), a
  // bisection of the names before it for a name asked out of order.
  bool Walk(const pc::NameOrder& key);

  std::vector<pc::NameOrder> names_;
  bool inOrder_ = false;
  std::size_t walked_ = 0;  // every name before it is below the last name asked
};

// What the sort will make of the found names, worked out on a thread of its
// own while COLAT runs: the sorted text (as COLAT sorts: unsigned bytes of
// the 12-byte names, every line being one) and its names held. Whatever
// COLAT makes counts: the forecast only stands in for the work on TEMPDIR.$$2
// when that file holds exactly the text foreseen.
class SortForecast {
 public:
  explicit SortForecast(std::string lines);
  ~SortForecast();
  SortForecast(const SortForecast&) = delete;
  SortForecast& operator=(const SortForecast&) = delete;
  // Waits for the thread; false when no forecast could be made (a line that
  // is no padded name).
  bool Ready();
  const std::string& Text() const { return text_; }
  // The names as the file's records, and held; taken once.
  std::string& Records() { return records_; }
  HeldNames& Held() { return held_; }

 private:
  void Work();
  std::string text_, records_;
  HeldNames held_;
  bool made_ = false;
  std::thread thread_;
};

// TEMPDIR.$$1 sorted by COLAT into TEMPDIR.$$2; TEMPDIR.$$1 deleted.
void SortFoundNames(pc::Machine& m);

// The sorted names as 12-byte records, open for the lookups.
class FoundNames {
 public:
  // TEMPDIR.$$2 into a new TEMPDIR.BIN; TEMPDIR.$$2 deleted. A missing
  // TEMPDIR.$$2 (the sort did not run or failed) stops the run. With a
  // forecast that foresaw TEMPDIR.$$2's bytes, its work is taken instead of
  // being done again.
  explicit FoundNames(pc::Machine& m, SortForecast* forecast = nullptr);
  // Is the 12-byte name among the found names? A bisection on the sorted
  // records, unsigned byte order.
  bool Contains(const std::string& fileName);
  // TEMPDIR.BIN closed and deleted.
  void Discard(pc::Machine& m);
  // Was the forecast's work taken?
  bool Foreseen() const { return foreseen_; }

 private:
  std::unique_ptr<pc::RecordFile> file_;
  HeldNames held_;
  bool foreseen_ = false;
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
