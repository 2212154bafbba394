#pragma once
// One topic of a compiled help file's index (base.IND): its key and the
// range of its lines in base.RND. The index is kept sorted on the key bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/fixed_record.h"

namespace korven {

class HelpIndexRecord : public FixedRecord<24> {
 public:
  using FixedRecord::FixedRecord;
  static constexpr std::size_t kKeyWidth = 20;

  // Upper case, blank-padded, cut at 20.
  std::string TopicKey() const { return raw(0, kKeyWidth); }
  void SetTopicKey(std::string_view v) { setText(0, kKeyWidth, v); }
  // The topic's first and last TextLineRecord in base.RND (inclusive).
  int16_t FirstLine() const { return i16(20); }
  void SetFirstLine(int16_t v) { setI16(20, v); }
  int16_t LastLine() const { return i16(22); }
  void SetLastLine(int16_t v) { setI16(22, v); }
};

}  // namespace korven
