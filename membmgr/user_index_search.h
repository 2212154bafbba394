#pragma once
// Finding a caller's record number by name in the name indexes: USERS.IND
// by bisection (the editor writes it in unsigned byte order of the names),
// NEWUSERS.IND (unsorted, appended by the host) by a scan.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/files.h"

namespace korven {

// Bisection between the exclusive bounds 0 and hi (the entry count plus 1;
// callers compute it by their own rounding rule); mid = (lo + hi) / 2
// rounded halves to even. The record number of the entry whose IndexName
// equals key byte for byte.
std::optional<int16_t> BisectUserIndex(pc::RecordFile& index, int64_t hi, const std::string& key);
// Entries 1..count in order: the first whose IndexName equals key.
std::optional<int16_t> ScanUserIndex(pc::RecordFile& index, int64_t count, const std::string& key);

}  // namespace korven
