#pragma once
// Number-to-record lookup in MSGINDEX.IND, which holds the MsgNumber of each
// MESSAGES.IND record under the same record number.
#include <cstdint>

#include "platform/files.h"

namespace korven {

// Binary search over records 1 to count of the open index, which must be
// ascending; each probe reads the file, so a host writing meanwhile is seen.
// The record number that holds key, or 0 when none does.
int64_t FindIndexRecord(pc::RecordFile& index, int64_t count, int32_t key);

}  // namespace korven
