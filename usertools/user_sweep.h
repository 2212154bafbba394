#pragma once
// What the batch tools that rewrite users' records share: the pass that reads
// each record whole and writes the changed ones back whole, a run of sections
// changed in both masks alike, the version test of record 1, and the level or
// section a numeric reply names.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "membmgr/user_record.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace korven {

inline constexpr int kFirstSection = 1, kLastSection = 255;

// Visits records 1..count of users in order; a record for which change
// returns true is taken, and written back whole to its own number when the
// change altered a byte of it. Returns how many were taken, written or not.
// A failed read or write throws FileFault.
int64_t RewriteUsers(pc::RecordFile& users, int64_t count,
                     const std::function<bool(UserRecord&)>& change);

// Sets (set) or clears sections first..last in AllowedSections and in
// SelectedSections; first above last changes nothing.
void ChangeSections(UserRecord& user, int first, int last, bool set);

// Does record 1 hold the version word of the 5.12 layout? An empty file
// reads as zero bytes, so it does not.
bool HoldsFormat512(pc::RecordFile& users);

// An access level or section typed as a whole number: the reply rounded
// halves to even, when it lies in 1-255.
std::optional<int> LevelFromReply(double reply);

}  // namespace korven
