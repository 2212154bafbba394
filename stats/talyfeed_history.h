#pragma once
// FILEHIST.RND for the two download-history programs, TALYFEED and TALLYFIX:
// finding a file's record by bisection on the padded name, which works
// because the catalogue builder writes the records in the byte order of
// their names.
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/catalog_records.h"
#include "platform/files.h"

namespace korven {

// The record (from 1) of records 1..count whose FileName equals key byte
// for byte; 0 when there is none. The midpoint is rounded halves to even,
// names compare as unsigned bytes.
int64_t FindHistoryRecord(pc::RecordFile& history, int64_t count, const std::string& key);

// The lookups of one pass over a history that no one else may write and
// whose names the pass leaves as they are (it changes counts and dates).
// Where the names strictly ascend, as the catalogue builder writes them, the
// bisection finds a key exactly where it stands and nothing else, so a hash
// of the names answers as it would, in a probe or two instead of a chain of
// dependent reads; a history out of order, or a key that is not a padded
// name, is bisected.
class HistoryIndex {
 public:
  HistoryIndex(pc::RecordFile& history, int64_t count);
  // FindHistoryRecord(history, count, key).
  int64_t Find(const std::string& key) const;

 private:
  struct Name {
    uint64_t high, low;  // bytes 0-7 and 8-11 as order words
    bool operator==(const Name&) const = default;
  };
  static Name NameOf(const char* bytes);
  static std::size_t Hash(const Name& name);
  pc::RecordFile& history_;
  int64_t count_;
  std::vector<Name> names_;      // of records 1..count; empty when they do not ascend
  std::vector<uint32_t> slots_;  // record numbers, 0 for none; a power of two of them
};

// Record n of the history, from the held copy without a read when it is held.
FileHistRecord HistoryRecord(pc::RecordFile& history, int64_t n);

}  // namespace korven
