#pragma once
// The entries a directory search collects, in the order it lists them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"

namespace pc {

struct ListedEntry {
  NameOrder key;       // the upper-case name
  uint32_t at;         // where its spelling stands in the spellings
  uint8_t length;      // of the spelling, and so of the name
  unsigned char type;  // the directory's d_type
};

// Every entry of the directory open as dirFd (from its start) whose name a
// search may list (listedUpper), with its spelling and type, in no order
// that means anything: a large directory is read in several ranges at once
// where its read positions allow it. A name may come twice (a search lists
// each once: sorted, the two stand together).
void readListed(int dirFd, std::vector<ListedEntry>& entries, std::string& spellings);
// The same read in as many ranges as asked, where the directory allows it;
// returns how many it was read in (1: in one pass).
int readListedInRanges(int dirFd, int ranges, std::vector<ListedEntry>& entries, std::string& spellings);

// Orders entries by key, and the entries of one key (spellings that differ
// only in case) by their spellings' bytes, unsigned.
void sortListed(std::vector<ListedEntry>& entries, std::string_view spellings);

}  // namespace pc
