#pragma once
// XFERRNK, the transfer ranking report: every caller that the transfer log
// names, with the files each downloaded and uploaded, in two ranked lists
// written to a text report, two callers to a line. No host file is changed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/machine.h"

namespace korven::xferrnk {

inline constexpr std::string_view kProgram = "XFERRNK";
inline constexpr std::string_view kDefaultReport = "XFERRNK.TXT";

// One caller's transfers in one direction; the name is a view into what
// holds the names (the tally).
struct TransferCount {
  std::string_view name;
  int64_t count = 0;
};
// Callers whose names are held elsewhere, ranked as a tally is.
using TransferTable = std::vector<TransferCount>;

// The callers of one direction with their counts. A log names a caller on
// every line: the names are found through an open-addressed table of eight-
// byte slots (a tag of the name's hash and its entry), and each entry holds
// the name's first 16 bytes, its length and its count (a longer name is
// kept whole aside), so a line costs a slot and an entry; the slot is
// fetched while the few names counted before it are settled. The entries
// sit in blocks that never move, so that no copy is made as they grow.
class TransferTally {
 public:
  // With the number of callers to expect (a guess, 0 for none), the table
  // starts with room for them, so that it grows less often.
  explicit TransferTally(std::size_t expected = 0);
  void Count(std::string_view name);
  // Counts the names still on their way in; then the callers are there to
  // be read, in the order they first appear, their names good while the
  // tally lives and counts no more.
  void Finish();
  std::size_t size() const { return entries_; }
  bool empty() const { return entries_ == 0; }
  TransferCount operator[](std::size_t caller) const {
    const Entry& entry = At(uint32_t(caller));
    // A short name is the bytes of its head's words, which hold it in memory order.
    return {entry.size > sizeof entry.head ? std::string_view(long_[entry.rest])
                                           : std::string_view(reinterpret_cast<const char*>(entry.head), entry.size),
            int64_t(entry.count)};
  }

 private:
  struct Entry {
    uint64_t head[2];  // the name's first 16 bytes, zero past its end
    uint32_t size;
    uint32_t rest;     // a name longer than the head: its place in long_, which holds it whole
    uint64_t count;
  };
  struct Slot {
    uint32_t tag;    // the top half of the name's hash
    uint32_t entry;  // the entry's number plus 1; 0 for an empty slot
  };
  // A name on its way in, its slot fetched ahead.
  struct Pending {
    uint64_t head[2];
    uint32_t tag;
    std::size_t size;
    std::string whole;  // a name longer than the head
  };
  static constexpr std::size_t kAhead = 16;
  static constexpr int kBlockBits = 12;
  Entry& At(uint32_t entry) { return blocks_[entry >> kBlockBits][entry & ((1u << kBlockBits) - 1)]; }
  const Entry& At(uint32_t entry) const { return blocks_[entry >> kBlockBits][entry & ((1u << kBlockBits) - 1)]; }
  std::size_t Home(uint32_t tag) const { return std::size_t(tag >> shift_); }
  void Settle(const Pending& name);
  void Grow();
  std::size_t firstSlots_;   // the table's size once it is made
  std::vector<Slot> slots_;  // a power of two, at most half of them taken
  std::vector<std::unique_ptr<Entry[]>> blocks_;
  std::vector<std::string> long_;  // the names longer than the head
  uint32_t entries_ = 0;
  int shift_ = 31;                 // 32 less the bits of a slot's number
  Pending pending_[kAhead];
  std::size_t next_ = 0, waiting_ = 0;  // the ring of pending_: next to fill, and how many wait
};

// The table's entries (their places in it) in the ranked order: more
// transfers first, equal counts by name in ascending byte order. Prints one
// "." for every pass of a Shell sort with halving gaps and one for the gap
// reaching 0, as the host's own sort shows them.
// The table is a finished TransferTally, or a TransferTable (the plain
// table the tests rank the tally against).
using RankOrder = std::vector<uint32_t>;
template <class Table>
RankOrder RankTable(pc::Machine& m, const Table& table);
extern template RankOrder RankTable(pc::Machine&, const TransferTable&);
extern template RankOrder RankTable(pc::Machine&, const TransferTally&);

// 36 characters: the name padded or cut to 30, the count right-justified in
// 3, three blanks. A count of more digits takes its room from the name, so
// the entry keeps its width and the count still ends in column 33.
std::string EntryText(const TransferCount& entry);

// The report, with its line ends, handed to write a piece at a time, each
// ending at a line end, so that no copy of the whole report is built: the
// sections in turn (the downloaders' always, the uploaders' only when there
// are any), then Finish for the last piece.
using ReportSink = std::function<void(std::string_view)>;
class ReportText {
 public:
  explicit ReportText(ReportSink write) : write_(std::move(write)) {}
  void Section(std::string_view title, const TransferTally& tally, const RankOrder& order);
  void Finish() { Flush(); }

 private:
  static constexpr std::size_t kPiece = 64 * 1024;
  void EndLine();
  void Line(std::string_view line);
  void Flush();
  ReportSink write_;
  std::string text_;
};

}  // namespace korven::xferrnk

int run_xferrnk(pc::Machine& m, const std::vector<std::string>& args);
