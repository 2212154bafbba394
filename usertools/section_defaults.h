#pragma once
// SECTIONS.DEF, optional in the target board's data directory: record 1 holds
// the section masks that a user copied in from another board starts with.
#include <string>
#include <string_view>

#include "lib/fixed_record.h"
#include "membmgr/user_record.h"

namespace korven {

inline constexpr std::string_view kSectionDefaultsFileName = "SECTIONS.DEF";

class SectionDefaults : public FixedRecord<2 * kSectionMaskBytes> {
 public:
  using FixedRecord::FixedRecord;

  std::string AllowedSections() const { return raw(0, kSectionMaskBytes); }
  void SetAllowedSections(std::string_view bits) { setRaw(0, kSectionMaskBytes, bits); }
  std::string SelectedSections() const { return raw(kSectionMaskBytes, kSectionMaskBytes); }
  void SetSelectedSections(std::string_view bits) {
    setRaw(kSectionMaskBytes, kSectionMaskBytes, bits);
  }
};

}  // namespace korven
