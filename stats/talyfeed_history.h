#pragma once
// FILEHIST.RND for the two download-history programs, TALYFEED and TALLYFIX:
// finding a file's record by bisection on the padded name, which works
// because the catalogue builder writes the records in the byte order of
// their names.
#include <cstdint>
#include <string>

#include "catalog/catalog_records.h"
#include "platform/files.h"

namespace korven {

// The record (from 1) of records 1..count whose FileName equals key byte
// for byte; 0 when there is none. The midpoint is rounded halves to even,
// names compare as unsigned bytes.
int64_t FindHistoryRecord(pc::RecordFile& history, int64_t count, const std::string& key);

// Record n of the history, from the held copy without a read when it is held.
FileHistRecord HistoryRecord(pc::RecordFile& history, int64_t n);

}  // namespace korven
