// The bisection of DIR.IND. Its bounds follow the index's own record count
// rule (halves to even), so a last partial record is still looked at.
#include "catalog/catalog_records.h"
#include "catalog/pathscan.h"
#include "lib/strings.h"
#include "platform/numbers.h"

namespace korven::pathscan {

bool FindInDirIndex(pc::RecordFile& dirIndex, const std::string& name) {
  const std::string key = Trim(DirName(name));
  int64_t lo = 0;
  auto hi = int64_t(pc::roundHalfEven(double(dirIndex.bytes()) / double(DirIndexRecord::kLength) + 1));
  while (hi - lo != 1) {
    const auto mid = int64_t(pc::roundHalfEven(double(lo + hi) / 2));
    const std::string entry = Trim(DirIndexRecord(dirIndex.get(mid)).FileName());
    if (entry == key) return true;
    if (entry > key)
      hi = mid;
    else
      lo = mid;
  }
  return false;
}

}  // namespace korven::pathscan
