// Whether records stand in their keys' order: the sorts' outputs are proven
// by it, and the history merge walks rather than bisects when it holds.
#include <cstring>

#include "catalog/catbuild.h"

namespace korven::catbuild {

bool KeysRise(const LoadedRecords& records, int64_t count, RecordKey key, bool strictly) {
  const auto order = [key](std::string_view a, std::string_view b) {
    const int category =
        key == RecordKey::Name ? 0 : DirIndexRecord::CategoryIn(a).compare(DirIndexRecord::CategoryIn(b));
    return category != 0 ? category : std::memcmp(a.data(), b.data(), kRecordNameWidth);
  };
  for (int64_t r = 2; r <= count; ++r) {
    const int o = order(records.record(r - 1), records.record(r));
    if (o > 0 || (strictly && o == 0)) return false;
  }
  return true;
}

}  // namespace korven::catbuild
