// XFERRNK's count of each caller's transfers in one direction.
#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "lib/byte_order.h"
#include "stats/xferrnk.h"

namespace korven::xferrnk {

namespace {
constexpr std::size_t kHead = 16;
constexpr std::size_t kFirstSlots = 1024, kMostFirstSlots = std::size_t(1) << 20;
constexpr uint64_t kMix = 0x9E3779B97F4A7C15;

// The first 16 bytes of name as two words in memory order, zero past its end.
void HeadOf(std::string_view name, uint64_t head[2]) {
  const std::size_t n = name.size();
  head[0] = MemoryWord(name.data(), std::min<std::size_t>(n, 8));
  head[1] = n > 8 ? MemoryWord(name.data() + 8, std::min<std::size_t>(n - 8, 8)) : 0;
}

uint64_t Mixed(uint64_t hash, uint64_t word) {
  hash = (hash ^ word) * kMix;
  return hash ^ (hash >> 29);
}

// The top half of the hash of the head, the size and the bytes past the
// head (of name, which a short name's slot needs not give).
uint32_t TagOf(const uint64_t head[2], std::size_t size, std::string_view name) {
  // Starting from the size tells apart names whose heads agree because one merely has zero bytes
  // after the other's end.
  uint64_t hash = Mixed(Mixed(size, head[0]), head[1]);
  for (std::size_t at = kHead; at < size; at += 8)
    hash = Mixed(hash, MemoryWord(name.data() + at, std::min<std::size_t>(8, size - at)));
  return uint32_t((hash * kMix) >> 32);
}
}  // namespace

// The cap before doubling keeps 2 * expected from overflowing, and both limits are powers of two,
// so rounding up cannot pass them: 3000 expected callers give 6000, then 8192 slots.
TransferTally::TransferTally(std::size_t expected)
    : firstSlots_(std::bit_ceil(std::clamp(2 * std::min(expected, kMostFirstSlots), kFirstSlots, kMostFirstSlots))) {}

// A name waits in the ring while kAhead later ones arrive, which gives its prefetched slot time to
// load. Until Finish has run, the names still waiting are missing from the counts.
void TransferTally::Count(std::string_view name) {
  if (name.size() > UINT32_MAX) throw std::length_error("a caller's name longer than the tally measures");
  // The ring is full when the oldest name waits where the next one goes.
  Pending& next = pending_[next_];
  if (waiting_ == kAhead)
    Settle(next);
  else
    ++waiting_;
  HeadOf(name, next.head);
  next.size = name.size();
  // Up to 16 bytes, head and size together hold the whole name; a longer one is copied, since
  // Settle needs it after this call has returned.
  if (name.size() > kHead)
    next.whole.assign(name);
  else
    next.whole.clear();
  next.tag = TagOf(next.head, next.size, name);
  if (!slots_.empty()) __builtin_prefetch(&slots_[Home(next.tag)]);
  next_ = (next_ + 1) % kAhead;
}

void TransferTally::Settle(const Pending& name) {
  // At most half the slots are filled, so the search below is sure to meet an empty one. With 512
  // entries in 1024 slots, 513 * 2 = 1026 grows the table, even if the name turns out to be known.
  if ((std::size_t(entries_) + 1) * 2 > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = Home(name.tag);; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.entry == 0) {
      if (entries_ == UINT32_MAX) throw std::length_error("more callers than the tally numbers");
      uint32_t rest = 0;
      if (name.size > kHead) {
        rest = uint32_t(long_.size());
        long_.push_back(name.whole);
      }
      if ((entries_ >> kBlockBits) == blocks_.size())
        blocks_.push_back(std::make_unique_for_overwrite<Entry[]>(std::size_t(1) << kBlockBits));
      At(entries_) = {{name.head[0], name.head[1]}, uint32_t(name.size), rest, 1};
      // The slot keeps the entry's number plus one, as 0 marks an empty slot.
      slot = {name.tag, ++entries_};
      return;
    }
    if (slot.tag != name.tag) continue;
    Entry& entry = At(slot.entry - 1);
    if (entry.head[0] == name.head[0] && entry.head[1] == name.head[1] && entry.size == name.size &&
        (name.size <= kHead || long_[entry.rest] == name.whole)) {
      ++entry.count;
      return;
    }
  }
}

void TransferTally::Grow() {
  if (slots_.size() >= (std::size_t(1) << 31)) throw std::length_error("more callers than the tally holds");
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(std::max(firstSlots_, old.size() * 2), Slot{});
  shift_ = 32 - std::countr_zero(slots_.size());
  const std::size_t mask = slots_.size() - 1;
  // The tags are enough to place the slots anew: entries stay where they are, and as no two slots
  // stand for one name, no names are compared.
  for (const Slot& slot : old) {
    if (slot.entry == 0) continue;
    std::size_t at = Home(slot.tag);
    while (slots_[at].entry != 0) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

void TransferTally::Finish() {
  // Begins with the oldest name: in a ring of 8 with next_ at 1 and 3 waiting, (1 + 8 - 3) % 8 =
  // 6, then 7 and 0.
  for (std::size_t at = (next_ + kAhead - waiting_) % kAhead; waiting_ > 0; --waiting_, at = (at + 1) % kAhead)
    Settle(pending_[at]);
}

}  // namespace korven::xferrnk
