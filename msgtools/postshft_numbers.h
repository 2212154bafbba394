#pragma once
// The two number tables of the renumbering: entry k of the old table is the
// number of MESSAGES.IND record k, entry k of the new table the number that
// message gets. Index 0 of both holds 0 and is never written, so a number
// that is not in the base maps to 0 when its lookup is used unchecked.
#include <cstdint>
#include <vector>

namespace korven::postshft {

class NumberTables {
 public:
  // Room for entries 1 to capacity (configuration line 39).
  explicit NumberTables(int capacity = 0);

  int Capacity() const { return capacity_; }
  int Count() const { return count_; }
  // Stores the next old number; the caller keeps Count below Capacity.
  void Add(int32_t oldNumber);
  int32_t OldNumber(int k) const { return old_.at(std::size_t(k)); }
  int32_t NewNumber(int k) const { return new_.at(std::size_t(k)); }

  // The numbers start, start + 1, ... for entries 1 to Count. The old
  // entries are complete then, so their lookups are prepared here.
  void Renumber(int32_t start);

  // The index of key among old entries 1 to Count (which must rise
  // strictly), or 0 when it is not there.
  int FindOldNumber(int32_t key) const;
  // The new number of the message numbered key; 0 when there is none.
  int32_t NewNumberOf(int32_t key) const { return new_[std::size_t(FindOldNumber(key))]; }

 private:
  int capacity_;
  int count_ = 0;
  std::vector<int32_t> old_, new_;
  // Entry k at place old_[k] - old_[1], 0 at the places between: made when
  // the old numbers lie close enough together for it to stay small. Since
  // they rise strictly, it finds what bisecting them finds.
  std::vector<int32_t> byNumber_;
};

}  // namespace korven::postshft
