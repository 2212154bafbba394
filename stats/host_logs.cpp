/*
 * Picks single facts out of lines of the host's call log by fixed columns and by marks. The
 * functions that read a line keep no state; CallLogDownloads combines them and carries the date of
 * a call down to its download lines, so it must be given the lines in file order.
 */
#include "stats/host_logs.h"

namespace korven {

namespace {
constexpr std::string_view kDateMark = " @ ";
constexpr std::string_view kNodeMark = "Node ";
constexpr std::size_t kDateWidth = 8;
// Columns count from 1, so the code subtracts one to index the line.
constexpr std::size_t kMarkColumn = 3, kNameColumn = 6;
}  // namespace

bool IsCallLine(std::string_view line) { return !line.empty() && line[0] != ' '; }

std::optional<std::string> CallDate(std::string_view line) {
  if (!IsCallLine(line)) return std::nullopt;
  const std::size_t at = line.find(kDateMark);
  // A mark in column 9 or later leaves room for the whole date before it.
  if (at == std::string_view::npos || at < kDateWidth) return std::nullopt;
  std::string date(line.substr(at - kDateWidth, kDateWidth));
  // A line starting "1 1-05-95 @ " gives "01-05-95".
  if (date[0] == ' ') date[0] = '0';
  return date;
}

std::optional<int> NodeDigit(std::string_view line) {
  if (!IsCallLine(line)) return std::nullopt;
  const std::size_t at = line.find(kNodeMark);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t digit = at + kNodeMark.size();
  // Just one character is read, so "Node 12" gives 1.
  if (digit >= line.size() || line[digit] < '0' || line[digit] > '9') return 0;
  return line[digit] - '0';
}

std::optional<std::string> DownloadedFile(std::string_view line) {
  if (line.size() < kMarkColumn || line[kMarkColumn - 1] != kDownloadMark) return std::nullopt;
  const std::string_view rest = line.size() >= kNameColumn ? line.substr(kNameColumn - 1) : "";
  const std::size_t blank = rest.find(' ');
  if (blank == std::string_view::npos || blank == 0) return std::nullopt;
  return std::string(rest.substr(0, blank));
}

std::optional<LoggedDownload> CallLogDownloads::Take(std::string_view line) {
  // Done before the file is looked for, so that a line's own date applies to its download; a line
  // without a date leaves the earlier one in force.
  if (std::optional<std::string> date = CallDate(line)) date_ = std::move(*date);
  std::optional<std::string> file = DownloadedFile(line);
  if (!file) return std::nullopt;
  return LoggedDownload{std::move(*file), date_};
}

}  // namespace korven
