/*
 * Builds section masks and applies them to a user's allowed and selected fields, and checks typed
 * levels and the record format. A mask is built once, then applied to each record.
 */
#include "usertools/user_sweep.h"

#include <algorithm>

#include "platform/numbers.h"

namespace korven {

SectionMask SectionRange(int first, int last) {
  std::bitset<256> sections;
  // Clamping keeps the bits in range; a first above last, such as 21 to 10, gives an empty mask
  // that changes nothing.
  for (int s = std::max(first, kFirstSection); s <= std::min(last, kLastSection); ++s)
    sections.set(std::size_t(s));
  return SectionsOf(sections);
}

SectionMask SectionsOf(const std::bitset<256>& sections) {
  SectionMask mask{};
  // Section 10 lands in byte 1, bit 1.
  for (int s = kFirstSection; s <= kLastSection; ++s)
    if (sections.test(std::size_t(s))) mask[std::size_t(s - 1) / 8] |= uint8_t(1u << ((s - 1) % 8));
  return mask;
}

namespace {
// The field's bytes with the mask's sections set or cleared, into out.
using MaskBytes = std::array<char, kSectionMaskBytes>;
std::string_view Changed(std::string_view bits, const SectionMask& mask, bool set,
                         MaskBytes& out) {
  const std::size_t n = std::min(bits.size(), out.size());
  // One plain loop for each way, which the compiler does many bytes at a time.
  if (set)
    for (std::size_t i = 0; i < n; ++i) out[i] = char(uint8_t(bits[i]) | mask[i]);
  else
    for (std::size_t i = 0; i < n; ++i) out[i] = char(uint8_t(bits[i]) & uint8_t(~mask[i]));
  return {out.data(), n};
}
}  // namespace

void ChangeSections(UserRecord& user, const SectionMask& mask, bool set) {
  // Both calls share this buffer, so the second overwrites the bytes the first view points to.
  MaskBytes out;
  user.SetAllowedSections(Changed(user.AllowedSectionsField(), mask, set, out));
  user.SetSelectedSections(Changed(user.SelectedSectionsField(), mask, set, out));
}

bool HoldsFormat512(pc::RecordFile& users) {
  // Record 1 alone decides for the whole file.
  return UserRecord(users.get(1)).FormatVersion() == kUserFormatVersion;
}

std::optional<int> LevelFromReply(double reply) {
  // Half rounds to even: 254.5 gives 254, but 255.5 gives 256 and is refused. The range test
  // precedes the cast, so int never overflows.
  const double level = pc::roundHalfEven(reply);
  if (level >= kFirstSection && level <= kLastSection) return int(level);
  return std::nullopt;
}

}  // namespace korven
