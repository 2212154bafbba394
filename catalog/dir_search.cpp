/*
 * Runs a DOS file search and unpacks the entry it stands on into text and numbers. FindFirst
 * stores a new search in the caller's DirSearch, FindNext moves that same search on, and the
 * readers fetch the current entry through one helper, which gives null until a search has
 * succeeded. The two attribute functions at the end work on a named file and need no search.
 */
#include "catalog/dir_search.h"

namespace korven {

namespace {
const pc::FindData* entry(const DirSearch& dta) {
  return dta.found ? &dta.search.found() : nullptr;
}
}  // namespace

void FindFirst(pc::Machine& m, DirSearch& dta, const std::string& mask, int attr, int& result) {
  if (mask.empty()) {
    result = -1;
    return;
  }
  pc::Search next;
  result = m.dos.findFirst(mask, uint8_t(attr), next);
  if (result == 0) {
    // A failed search never gets here, so the previous entry stays readable and callers must test
    // result.
    dta.search = std::move(next);
    dta.found = true;
  }
}

void FindNext(pc::Machine& m, DirSearch& dta, int& result) {
  if (!dta.found) {
    result = pc::doserr::NoMoreFiles;
    return;
  }
  result = m.dos.findNext(dta.search);
}

void FoundName(const DirSearch& dta, std::string& buf, int& length) {
  if (buf.size() < 12) {
    length = -1;
    return;
  }
  const pc::FindData* e = entry(dta);
  const std::string name = e ? e->name.substr(0, 12) : std::string();
  buf.replace(0, name.size(), name);
  length = int(name.size());
}

void FoundSizeLong(const DirSearch& dta, int32_t& size) {
  const pc::FindData* e = entry(dta);
  size = e ? int32_t(e->size) : 0;
}

void FoundDate(const DirSearch& dta, int& month, int& day, int& year) {
  const pc::FindData* e = entry(dta);
  const uint16_t d = e ? e->stamp.date : 0;
  // Day is bits 0-4, month 5-8, years since 1980 above: 0x5A2F is 15 January 2025. Without an
  // entry this gives 0, 0, 1980.
  month = (d >> 5) & 15;
  day = d & 31;
  year = 1980 + (d >> 9);
}

void FoundAttr(const DirSearch& dta, int& attr) {
  const pc::FindData* e = entry(dta);
  attr = e ? e->attr : 0;
}

void FoundSize(const DirSearch& dta, int& low, int& high) {
  const pc::FindData* e = entry(dta);
  const uint32_t s = e ? e->size : 0;
  // Each half is a signed 16-bit value: size 40000 gives low -25536, high 0.
  low = int16_t(s & 0xFFFF);
  high = int16_t(s >> 16);
}

void FoundTime(const DirSearch& dta, int& hour, int& minute, int& second) {
  const pc::FindData* e = entry(dta);
  const uint16_t t = e ? e->stamp.time : 0;
  hour = t >> 11;
  minute = (t >> 5) & 63;
  second = (t & 31) * 2;
}

void GetFileAttr(pc::Machine& m, const std::string& name, int& attr) {
  uint8_t a = 0;
  attr = (!name.empty() && m.dos.getAttributes(name, a) == 0) ? a : 0;
}

void SetFileAttr(pc::Machine& m, const std::string& name, int attr) {
  if (!name.empty()) m.dos.setAttributes(name, uint8_t(attr));
}

}  // namespace korven
