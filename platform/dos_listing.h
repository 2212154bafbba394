#pragma once
// The entries a directory search collects, in the order it lists them.
#include <cstdint>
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

// Orders entries by key, and the entries of one key (spellings that differ
// only in case) by their spellings' bytes, unsigned.
void sortListed(std::vector<ListedEntry>& entries, std::string_view spellings);

}  // namespace pc
