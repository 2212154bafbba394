#include "usertools/section_defaults.h"

#include <gtest/gtest.h>

namespace korven {
namespace {

TEST(SectionDefaults, AllowedThenSelectedMasksOf32Bytes) {
  std::string bytes(64, '\0');
  bytes[0] = '\x01';    // allowed: section 1
  bytes[31] = '\x40';   // allowed: section 255
  bytes[32] = '\x02';   // selected: section 2
  bytes[63] = '\x80';
  const SectionDefaults r(bytes);
  EXPECT_EQ(r.AllowedSections(), bytes.substr(0, 32));
  EXPECT_EQ(r.SelectedSections(), bytes.substr(32, 32));
  SectionDefaults w;
  w.SetAllowedSections(bytes.substr(0, 32));
  w.SetSelectedSections(bytes.substr(32, 32));
  EXPECT_EQ(w.Bytes(), bytes);
}

}  // namespace
}  // namespace korven
