#pragma once
// TALYFEED, the download history update: every download that the call log
// CALLERS or the transfer log records, of a file that FILEHIST.RND lists,
// adds one to the file's count and moves its last-download date forward.
// The counted names scroll by in a narrow window at the left of the screen.
// Nothing records which lines were counted: a second run counts them again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_records.h"
#include "catalog/print_line.h"
#include "platform/machine.h"
#include "stats/talyfeed_history.h"

namespace korven::talyfeed {

inline constexpr std::string_view kProgram = "TALYFEED";
inline constexpr std::string_view kQuitPrompt = "Enter to Quit ";
inline constexpr int kMenuRow = 3, kLastRow = 24;

// The menu's first line, naming the transfer log by its file name.
std::string MenuLine(const std::string& logName);

// One download of the file on date (MM-DD-YY): the count goes up by one and
// stays at 65535 once it is there; the date replaces the stored one when its
// YYMMDD key is later as text (an empty date never is).
void CountInto(FileHistRecord& record, std::string date);

// The history being updated and the window that shows the counted names.
// The history is held unshared, so its names are looked up through an index
// made once.
struct Tally {
  // count: the records in the history, taken when it was opened.
  Tally(pc::Machine& machine, pc::RecordFile& file, int64_t count, PrintLine& line)
      : m(machine), history(file), names(file, count), shown(line) {}
  pc::Machine& m;
  pc::RecordFile& history;
  HistoryIndex names;
  PrintLine& shown;
};

// A download of the file whose padded name is key: counted into its record
// and shown when the history lists it, passed over silently otherwise.
void CountDownload(Tally& t, const std::string& key, const std::string& date);

// One pass over a log, counting every download it records.
void TallyCallLog(Tally& t);
void TallyTransferLog(Tally& t, const std::string& logName);

}  // namespace korven::talyfeed

int run_talyfeed(pc::Machine& m, const std::vector<std::string>& args);
