// The bisection of DIR.IND. Its bounds follow the index's own record count
// rule (halves to even), so a last partial record is still looked at.
#include "catalog/catalog_records.h"
#include "catalog/pathscan.h"
#include "lib/bisection.h"
#include "lib/strings.h"
#include "platform/numbers.h"

namespace korven::pathscan {

bool FindInDirIndex(pc::RecordFile& dirIndex, const std::string& name) {
  const std::string key = Trim(DirName(name));
  const auto hi =
      int64_t(pc::roundHalfEven(double(dirIndex.bytes()) / double(DirIndexRecord::kLength) + 1));
  return Bisect(hi, [&](int64_t n) {
           return Trim(DirIndexRecord(dirIndex.get(n)).FileName()).compare(key);
         }) != 0;
}

}  // namespace korven::pathscan
