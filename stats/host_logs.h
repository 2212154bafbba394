#pragma once
// The host's call log CALLERS: a block of lines per call, in the order the
// calls were made. A call's first line (any first character but a blank)
// names its date and node; the lines after it start with a blank, and among
// them a download line (the right half block in column 3) names a file sent
// in that call. Everything else in the lines is the host's own and is not read.
#include <optional>
#include <string>
#include <string_view>

namespace korven {

// Opened by its bare name, in the reader's current directory.
inline constexpr std::string_view kCallLogName = "CALLERS";
inline constexpr char kDownloadMark = '\xDE';
// The operator's list of uploads to take back, by default in the current directory.
inline constexpr std::string_view kRejectListName = "REJECT";

// A line whose first character is not a blank. An empty line is none (it
// carries nothing that any reader takes).
bool IsCallLine(std::string_view line);

// The date of a call line: the eight characters before its first " @ ",
// with a leading blank (a month written " 1") made "0". None when the line is
// no call line, holds no " @ ", or its first " @ " begins before column 9.
std::optional<std::string> CallDate(std::string_view line);

// The node of a call line: the one character after its first "Node " (case
// counts), read as a decimal digit; a character that is not a digit, or none
// at all, gives 0. None when the line is no call line or has no "Node ".
std::optional<int> NodeDigit(std::string_view line);

// The file of a download line: from column 6 up to the first blank after it.
// None when column 3 is not the download mark, or when the name is empty or
// runs to the end of the line with no blank after it.
std::optional<std::string> DownloadedFile(std::string_view line);

// One download that the log records, on the date of its call (MM-DD-YY;
// empty when no call line before it gave a date).
struct LoggedDownload {
  std::string file;
  std::string date;
};

// CALLERS read line by line, in order: a call line that gives a date puts it
// in force for the lines after it, until the next call line that gives one.
class CallLogDownloads {
 public:
  // The download that line records, if any. A line may be both a call line
  // and a download line; its own date is then in force for it.
  std::optional<LoggedDownload> Take(std::string_view line);
  const std::string& DateInForce() const { return date_; }

 private:
  std::string date_;
};

}  // namespace korven
