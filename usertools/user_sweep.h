#pragma once
// What the batch tools that rewrite users' records share: the pass that reads
// each record whole and writes the changed ones back whole, a run of sections
// changed in both masks alike, the version test of record 1, and the level or
// section a numeric reply names.
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

#include "membmgr/user_record.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace korven {

inline constexpr int kFirstSection = 1, kLastSection = 255;

// The records a sweep reads in one read.
inline constexpr int kSweepBlock = 128;

// Visits records 1..count of users in order. A record that take() accepts
// is taken: show() is given it, and when change() alters a byte of it, it is
// written back whole to its own number. The records are read ahead in
// blocks; one that the change would alter is read again just before it is
// changed and taken or not as it stands then, since a node may have written
// it after its block was read (an unchanged copy written back would undo
// that). Returns how many were taken, written or not. A failed read or write
// throws FileFault.
template <typename Take, typename Show, typename Change>
int64_t RewriteUsers(pc::RecordFile& users, int64_t count, const Take& take, const Show& show,
                     const Change& change) {
  users.readAhead(kSweepBlock);
  int64_t taken = 0;
  std::string bytes;  // kept from record to record: no allocation for each
  for (int64_t n = 1; n <= count; ++n) {
    users.getInto(n, bytes);
    const UserRecord seen(bytes);
    if (!take(seen)) continue;
    UserRecord user = seen;
    change(user);
    if (user == seen) {
      ++taken;
      show(seen);
      continue;
    }
    // As it stands now; the change made already holds while no one wrote it.
    users.getCurrentInto(n, bytes);
    const UserRecord now(bytes);
    if (!(now == seen)) {
      if (!take(now)) continue;
      user = now;
      change(user);
    }
    ++taken;
    show(now);
    if (!(user == now)) users.put(n, user.View());
  }
  return taken;
}

// 32 bytes of section bits, sections 1-255 (bit s - 1 of the string).
using SectionMask = std::array<uint8_t, kSectionMaskBytes>;
// The mask of sections first..last (within 1-255); empty when first > last.
SectionMask SectionRange(int first, int last);
// The mask of the sections a selection holds (bit s: section s, 1-255).
SectionMask SectionsOf(const std::bitset<256>& sections);

// Sets (set) or clears the sections of mask in AllowedSections and in
// SelectedSections.
void ChangeSections(UserRecord& user, const SectionMask& mask, bool set);

// Does record 1 hold the version word of the 5.12 layout? An empty file
// reads as zero bytes, so it does not.
bool HoldsFormat512(pc::RecordFile& users);

// An access level or section typed as a whole number: the reply rounded
// halves to even, when it lies in 1-255.
std::optional<int> LevelFromReply(double reply);

}  // namespace korven
