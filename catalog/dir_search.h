#pragma once
// Directory search and file attributes for the catalogue tools: a search for
// a mask with wildcards, the entry it found (name, size, date, time,
// attribute), and the attributes of a named file. One search is under way at
// a time per DirSearch; the accessors only read what the last step found.
#include <cstdint>
#include <string>

#include "platform/machine.h"

namespace korven {

struct DirSearch {
  pc::Search search;
  bool found = false;
};

// result = 0 when an entry was found, else the DOS error code (2 file not
// found, 3 path not found, 18 no more files); an empty mask gives -1 and
// leaves the last entry as it was. attr 0 = plain files (read-only and
// archive included).
void FindFirst(pc::Machine& m, DirSearch& dta, const std::string& mask, int attr, int& result);
void FindNext(pc::Machine& m, DirSearch& dta, int& result);

// Copies the found NAME.EXT into the front of buf when buf holds at least 12
// characters and sets length; otherwise length = -1 and buf is unchanged.
void FoundName(const DirSearch& dta, std::string& buf, int& length);
void FoundSizeLong(const DirSearch& dta, int32_t& size);
void FoundDate(const DirSearch& dta, int& month, int& day, int& year);
void FoundAttr(const DirSearch& dta, int& attr);
void FoundSize(const DirSearch& dta, int& low, int& high);
void FoundTime(const DirSearch& dta, int& hour, int& minute, int& second);

// The file's DOS attributes; 0 when name is empty or DOS reports an error.
void GetFileAttr(pc::Machine& m, const std::string& name, int& attr);
// Errors are ignored.
void SetFileAttr(pc::Machine& m, const std::string& name, int attr);

}  // namespace korven
