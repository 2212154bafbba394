#pragma once
// The host's transfer log, one line per file sent or received, and the
// operator's reject list made of such lines: fields separated by commas,
// with no quoting, each trimmed of blanks (bytes 32 and below). A
// well-formed line has eight fields: direction "(D)" or "(U)", user, date
// MM-DD-YYYY, -, file NAME.EXT, -, bytes, characters per second.
#include <string>
#include <string_view>
#include <vector>

namespace korven {

class TransferLogRecord {
 public:
  static constexpr int kFields = 8;
  static constexpr int kDateField = 3, kFileField = 5;

  explicit TransferLogRecord(const std::string& line);

  // The fields the line splits into; a comma inside a field makes more.
  int FieldCount() const { return count_; }
  bool WellFormed() const { return count_ == kFields; }
  // Field n (from 1) as it comes by position; empty past the line's fields.
  const std::string& Field(int n) const;

  const std::string& Direction() const { return Field(1); }
  const std::string& User() const { return Field(2); }
  const std::string& Date() const { return Field(kDateField); }
  const std::string& File() const { return Field(kFileField); }
  const std::string& Bytes() const { return Field(7); }
  const std::string& Cps() const { return Field(8); }

  // A download for the ranking: the direction is exactly "(D)"; anything
  // else, lower case included, counts as an upload.
  bool IsDownload() const { return Direction() == "(D)"; }
  // A usable line of the reject list: it starts with "(U)" and has exactly
  // the eight fields, so that every field stands where it belongs.
  bool IsRejectedUpload() const;

 private:
  std::string line_;
  std::vector<std::string> fields_;
  int count_ = 0;
};

// The download mark as the download-history update looks for it: the
// line's second character is "D", whatever stands around it.
bool MarksDownload(std::string_view line);

// A transfer date MM-DD-YYYY cut to MM-DD-YY: its first six characters and
// its last two.
std::string ShortTransferDate(const std::string& date);


}  // namespace korven
