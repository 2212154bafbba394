#pragma once
// TAVRIN.SYS, the host's system file: 128-byte records, of which only
// record 1 is read. The host owns every byte but the caller's record number.
#include <cstdint>
#include <string_view>

#include "lib/fixed_record.h"

namespace korven {

inline constexpr std::string_view kSysInfoFileName = "TAVRIN.SYS";

class SysInfoRecord : public FixedRecord<128> {
 public:
  using FixedRecord::FixedRecord;

  // The USERS record of the caller on line; 0 when nobody is on line.
  int16_t CallerRecNo() const { return i16(23); }
  void SetCallerRecNo(int16_t v) { setI16(23, v); }
};

}  // namespace korven
