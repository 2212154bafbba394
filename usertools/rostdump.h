#pragma once
// ROSTDUMP, the user listing: USERS of the current directory as a text
// report of three header lines and one line per user, in record order, with
// each user's rating. The password column never shows a password.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/config.h"
#include "lib/job_thread.h"
#include "membmgr/rating_weights_config.h"
#include "membmgr/user_rating.h"
#include "membmgr/user_record.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace korven::rostdump {

inline constexpr std::string_view kProgram = "ROSTDUMP";
// Every header line, and every data line whose numbers fit their fields.
inline constexpr std::size_t kLineWidth = 182;

// The three header lines: upper words, lower words, a run of "-" under each
// column.
std::array<std::string, 3> ReportHeader();
// One user's line, without its line end, appended to out.
void AppendReportLine(std::string& out, const UserRecord& user, float rating);

// The report: its header, written at once, and its user lines, formatted on
// a thread of their own a batch of kReportBatch users at a time while the
// listing goes on; the text goes out in record order, one write a batch.
// finish() writes out every user rated. A device shows the text as it is
// written, so one gets the header and lines formatted as they are rated, in
// pieces of 64 KB, the rest by finish(): the moments a report always reached
// the screen among the names.
inline constexpr std::size_t kReportBatch = 256;
class ReportBatches {
 public:
  ReportBatches(pc::ReplacingWriter& report, std::string header, bool toDevice);
  // The next user, from its record's bytes, kept for its line: the listing
  // shows and rates it from here, and then gives its rating.
  const UserRecord& add(std::string_view record);
  void rate(float rating);
  void finish();

 private:
  struct Batch {
    std::vector<UserRecord> users;
    std::vector<float> ratings;
    std::string text;
  };
  static void AppendLine(Batch& b, std::size_t i);
  void handOver();
  void writeOut();

  pc::ReplacingWriter& report_;
  const bool toDevice_;
  std::array<Batch, 4> batches_;
  std::size_t handed_ = 0, written_ = 0;  // batches handed to the thread, and written out
  JobThread formatter_;  // last: gone first, its job waited for
};

// The Xpr column: " B", " N", " E", " T" for expertise 0-3, " D" for a user
// marked deleted, " ?" for any other value.
std::string_view ExpertiseColumn(uint8_t expertise);
// A packed date as MM-DD-YY (put in room), or unsetText when it has no month.
std::string_view DateColumn(std::string_view packed, std::string_view unsetText,
                            std::array<char, 8>& room);

}  // namespace korven::rostdump

int run_rostdump(pc::Machine& m, const std::vector<std::string>& args);
