/*
 * Checks against raw bytes that a 64-byte record holds the allowed mask in its first 32 bytes and
 * the selected mask in the rest, for reading and for writing.
 */
#include "usertools/section_defaults.h"

#include <gtest/gtest.h>

namespace korven {
namespace {

TEST(SectionDefaults, AllowedThenSelectedMasksOf32Bytes) {
  std::string bytes(64, '\0');
  bytes[0] = '\x01';    // allowed: section 1
  bytes[31] = '\x40';   // allowed: section 255
  bytes[32] = '\x02';   // selected: section 2
  // Bit 7 of a mask's last byte would be section 256, one past 255; it must still survive the
  // round trip.
  bytes[63] = '\x80';
  const SectionDefaults r(bytes);
  EXPECT_EQ(r.AllowedSections(), bytes.substr(0, 32));
  EXPECT_EQ(r.SelectedSections(), bytes.substr(32, 32));
  SectionDefaults w;
  w.SetAllowedSections(bytes.substr(0, 32));
  w.SetSelectedSections(bytes.substr(32, 32));
  EXPECT_EQ(w.Bytes(), bytes);
}

TEST(SectionDefaults, EachSetterWritesOnlyItsMask) {
  // The halves have different fills, so a write that strays into the other mask shows.
  const std::string before = std::string(32, '\x11') + std::string(32, '\x22');
  const std::string mask = "\x05" + std::string(30, '\0') + "\x40";
  SectionDefaults allowed(before);
  allowed.SetAllowedSections(mask);
  EXPECT_EQ(allowed.Bytes(), mask + before.substr(32));
  SectionDefaults selected(before);
  selected.SetSelectedSections("\x03");  // a short mask is padded with clear bits
  EXPECT_EQ(selected.Bytes(), before.substr(0, 32) + "\x03" + std::string(31, '\0'));
}

}  // namespace
}  // namespace korven
