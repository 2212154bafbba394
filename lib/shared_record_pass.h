#pragma once
// A pass over the records of a file that live nodes may write meanwhile
// (opened shared), changing some of them in place. The records are read
// ahead in blocks only to find the ones to change; those are read again just
// before they are changed, a run of neighbours in one read, and each run of
// changed records goes back in one write. So every record written is the
// file's record of a moment before with the change made to it, and no record
// that does not change is written.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace korven {

// Alters a record (recordLength bytes) and says whether it is to be written
// back, altered or not. It is asked twice for a record it takes, of the
// block's copy and of the record read again, so it must only look at the
// record it is given.
using RecordChange = std::function<bool(std::string& record)>;
// Each record written, in record order once its run is written: the record
// as read again and as written.
using RecordWritten =
    std::function<void(int64_t n, std::string_view before, std::string_view after)>;

// Records 1 to count of file (count no more than its whole records). Returns
// how many were written. A failed read or write throws FileFault; the runs
// written before it stay written, and only they were reported.
int64_t ChangeSharedRecords(pc::RecordFile& file, int64_t count, const RecordChange& change,
                            const RecordWritten& written);

}  // namespace korven
