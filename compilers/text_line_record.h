#pragma once
// The 80-byte text line of the help, section-name and prompt-text files: one
// line, left-justified, blank-padded or cut at 80, with no line end.
#include <string>
#include <string_view>

#include "lib/fixed_record.h"

namespace korven {

class TextLineRecord : public FixedRecord<80> {
 public:
  using FixedRecord::FixedRecord;
  static TextLineRecord FromLine(std::string_view line);
  // All 80 bytes, padding included.
  std::string Text() const { return raw(0, kLength); }
  void SetText(std::string_view line) { setText(0, kLength, line); }
};

}  // namespace korven
