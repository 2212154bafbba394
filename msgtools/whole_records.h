#pragma once
// The records of a file that are there in full. A torn last record (the file
// ends inside it) is none of them: the tools pass it over, so no rewrite ever
// makes it whole or grows the file.
#include <cstdint>

#include "platform/files.h"

namespace korven {

inline int64_t WholeRecords(const pc::RecordFile& file) {
  return file.bytes() / file.recordLength();
}

}  // namespace korven
