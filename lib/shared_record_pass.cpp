#include "lib/shared_record_pass.h"

#include <algorithm>
#include <vector>

namespace korven {

namespace {

constexpr int64_t kBlockBytes = 32768;

// Records first.. of a run read again: each taken is changed, and each run of
// taken neighbours is written whole, then reported.
int64_t ChangeRun(pc::RecordFile& file, int64_t first, int64_t records, const RecordChange& change,
                  const RecordWritten& written) {
  const auto len = std::size_t(file.recordLength());
  const std::string fresh = file.getRecords(first, records);
  std::string changed = fresh;
  int64_t done = 0, from = 0;  // the taken records not written yet: from .. k - 1
  const auto writeOut = [&](int64_t to) {
    if (to == from) return;
    file.putRecords(first + from, std::string_view(changed).substr(std::size_t(from) * len,
                                                                  std::size_t(to - from) * len));
    for (int64_t k = from; k < to; ++k)
      written(first + k, std::string_view(fresh).substr(std::size_t(k) * len, len),
              std::string_view(changed).substr(std::size_t(k) * len, len));
    done += to - from;
  };
  std::string record;
  for (int64_t k = 0; k < records; ++k) {
    record.assign(fresh, std::size_t(k) * len, len);
    if (change(record)) {
      changed.replace(std::size_t(k) * len, len, record);
      continue;
    }
    // Changed meanwhile so that it is no longer taken: it stays as it is.
    writeOut(k);
    from = k + 1;
  }
  writeOut(records);
  return done;
}

}  // namespace

int64_t ChangeSharedRecords(pc::RecordFile& file, int64_t count, const RecordChange& change,
                            const RecordWritten& written) {
  const auto len = std::size_t(file.recordLength());
  const int64_t perBlock = std::max<int64_t>(1, kBlockBytes / file.recordLength());
  int64_t done = 0;
  std::string record;
  for (int64_t first = 1; first <= count; first += perBlock) {
    const int64_t records = std::min(perBlock, count - first + 1);
    const std::string block = file.getRecords(first, records);
    int64_t runFrom = -1;  // the first of the taken neighbours, within the block
    for (int64_t k = 0; k <= records; ++k) {
      bool taken = false;
      if (k < records) {
        record.assign(block, std::size_t(k) * len, len);
        taken = change(record);
      }
      if (taken && runFrom < 0) runFrom = k;
      if (!taken && runFrom >= 0) {
        done += ChangeRun(file, first + runFrom, k - runFrom, change, written);
        runFrom = -1;
      }
    }
  }
  return done;
}

}  // namespace korven
