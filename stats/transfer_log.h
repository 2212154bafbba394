#pragma once
// The host's transfer log, one line per file sent or received, and the
// operator's reject list made of such lines: fields separated by commas,
// with no quoting, each trimmed of blanks (bytes 32 and below). A
// well-formed line has eight fields: direction "(D)" or "(U)", user, date
// MM-DD-YYYY, -, file NAME.EXT, -, bytes, characters per second.
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace korven {

class TransferLogRecord {
 public:
  static constexpr int kFields = 8;
  static constexpr int kUserField = 2, kDateField = 3, kFileField = 5;
  static constexpr int kAllFields = INT_MAX;

  TransferLogRecord() = default;
  explicit TransferLogRecord(std::string_view line) { Read(line); }
  // The fields look into the record's own copy of its line.
  TransferLogRecord(const TransferLogRecord&) = delete;
  TransferLogRecord& operator=(const TransferLogRecord&) = delete;

  // Takes line in place of the one held: one record read over a whole log
  // reuses its room and allocates nothing once it has seen the longest line.
  // A reader that needs only the first fields asks for that many: the rest
  // of the line is then not split, and FieldCount is at most that.
  void Read(std::string_view line, int fields = kAllFields);
  // The same for the next line of a log, looked at in the reader's buffer
  // (good until the next read of the log or of the record): false at the
  // end of the log. A reader that looks at the line before it
  // needs its fields asks for none, and splits them when it needs them.
  bool ReadFrom(pc::TextReader& log, int fields = kAllFields);
  void Split(int fields = kAllFields);
  // The line as read; good until the next Read.
  std::string_view Line() const { return view_; }

  // The fields the line splits into; a comma inside a field makes more.
  int FieldCount() const { return int(fields_.size()); }
  bool WellFormed() const { return FieldCount() == kFields; }
  // Field n (from 1) as it comes by position; empty past the line's fields.
  // Good until the next Read.
  std::string_view Field(int n) const {
    return n >= 1 && n <= FieldCount() ? fields_[std::size_t(n - 1)] : std::string_view();
  }

  std::string_view Direction() const { return Field(1); }
  std::string_view User() const { return Field(kUserField); }
  std::string_view Date() const { return Field(kDateField); }
  std::string_view File() const { return Field(kFileField); }
  std::string_view Bytes() const { return Field(7); }
  std::string_view Cps() const { return Field(8); }

  // A download for the ranking: the direction is exactly "(D)"; anything
  // else, lower case included, counts as an upload.
  bool IsDownload() const { return Direction() == "(D)"; }
  // A usable line of the reject list: it starts with "(U)" and has exactly
  // the eight fields, so that every field stands where it belongs.
  bool IsRejectedUpload() const;

 private:
  std::string line_;                      // the line Read took
  std::string_view view_;                 // the line: line_, or in the log's buffer
  std::vector<std::string_view> fields_;  // into view_
};

// The download mark as the download-history update looks for it: the
// line's second character is "D", whatever stands around it.
bool MarksDownload(std::string_view line);

// A transfer date MM-DD-YYYY cut to MM-DD-YY: its first six characters and
// its last two.
std::string ShortTransferDate(std::string_view date);


}  // namespace korven
