#pragma once
// The small records beside USERS: the name-index entry of USERS.IND and
// NEWUSERS.IND, and the per-level section mask of SECTIONS.ACC.
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/fixed_record.h"
#include "membmgr/user_record.h"

namespace korven {

// USERS.IND holds entry i = name of record i right after a sort, so readers
// bisect it on IndexName in unsigned byte order; NEWUSERS.IND is unsorted.
class UserIndexEntry : public FixedRecord<33> {
 public:
  using FixedRecord::FixedRecord;
  UserIndexEntry(std::string_view name, int16_t recordNumber) {
    SetIndexName(name);
    SetRecordNumber(recordNumber);
  }

  std::string IndexName() const { return raw(0, 31); }
  void SetIndexName(std::string_view v) { setText(0, 31, v); }
  int16_t RecordNumber() const { return i16(31); }
  void SetRecordNumber(int16_t v) { setI16(31, v); }
};

// Record n of SECTIONS.ACC: the sections allowed at access level n (1-255).
class SectionAccessRecord : public FixedRecord<kSectionMaskBytes> {
 public:
  using FixedRecord::FixedRecord;

  std::string Mask() const { return raw(0, kSectionMaskBytes); }
  void SetMask(std::string_view bits) { setRaw(0, kSectionMaskBytes, bits); }
  // All zero bytes (which a record past the end of the file reads as): the
  // level is not configured.
  bool IsConfigured() const { return Mask().find_first_not_of('\0') != std::string::npos; }
};

}  // namespace korven
