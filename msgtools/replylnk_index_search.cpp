/*
 * Bisects the number index on file, passing count + 1 as the bound so that the last record can be
 * found too.
 */
#include "msgtools/replylnk_index_search.h"

#include "lib/bisection.h"
#include "msgtools/message_records.h"

namespace korven {

int64_t FindIndexRecord(pc::RecordFile& index, int64_t count, int32_t key) {
  return Bisect(
      count + 1,
      [&](int64_t n) {
        const int32_t number = MsgNumberIndex(index.get(n)).MsgNumber();
        return number == key ? 0 : (key < number ? 1 : -1);
      },
      Midpoint::Truncate);
}

}  // namespace korven
