#include "msgtools/replylnk_index_search.h"

#include "msgtools/message_records.h"

namespace korven {

int64_t FindIndexRecord(pc::RecordFile& index, int64_t count, int32_t key) {
  int64_t lo = 0, hi = count + 1;
  while (hi - lo != 1) {
    const int64_t mid = (hi + lo) / 2;
    const int32_t number = MsgNumberIndex(index.get(mid)).MsgNumber();
    if (number == key) return mid;
    if (key < number) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return 0;
}

}  // namespace korven
