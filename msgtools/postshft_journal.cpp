/*
 * Turns the pointer changes into one byte string and back. JournalBytes writes a fixed head, the
 * user changes, then a check over all bytes before it. ParseJournal tests length, magic, end mark
 * and check before it decodes a change, so its caller gets the whole list or nothing. Both rely on
 * the same offsets and low-byte-first words.
 */
#include "msgtools/postshft_journal.h"

namespace korven::postshft {

namespace {

constexpr std::string_view kMagic = "PSHFTJ01";
constexpr std::string_view kEndMark = "END.";
// Magic at 0, user count at 8, sysop flag at 12, sysop change at 16, first user change at 28; two
// users make 28 + 24 + 8 = 60 bytes.
constexpr std::size_t kHeadSize = 8 + 4 + 4 + 12, kChangeSize = 12, kTailSize = 4 + 4;

void Put32(char* to, uint32_t v) {
  for (int i = 0; i < 4; ++i, v >>= 8) to[i] = char(v & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
  char bytes[4];
  Put32(bytes, v);
  out.append(bytes, sizeof bytes);
}

uint32_t Get32(std::string_view in, std::size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(in[at + std::size_t(i)]);
  return v;
}

// FNV-1a: enough to tell a journal written whole from one cut or damaged.
uint32_t Check(std::string_view bytes) {
  uint32_t h = 2166136261u;
  for (char c : bytes) h = (h ^ uint8_t(c)) * 16777619u;
  return h;
}

// A journal holds a change for each user with a pointer: each goes on in one append.
void PutChange(std::string& out, const PointerChange& c) {
  char bytes[kChangeSize];
  Put32(bytes, uint32_t(c.record));
  Put32(bytes + 4, uint32_t(c.oldHmp));
  Put32(bytes + 8, uint32_t(c.newHmp));
  out.append(bytes, sizeof bytes);
}

PointerChange GetChange(std::string_view in, std::size_t at) {
  return {int64_t(int32_t(Get32(in, at))), int32_t(Get32(in, at + 4)), int32_t(Get32(in, at + 8))};
}

}  // namespace

std::string JournalBytes(const PointerChanges& changes) {
  std::string out;
  out.reserve(kHeadSize + changes.users.size() * kChangeSize + kTailSize);
  out += kMagic;
  Put32(out, uint32_t(changes.users.size()));
  Put32(out, changes.sysop ? 1 : 0);
  // Without a sysop change zeros fill its place, so user changes start at 28 either way.
  PutChange(out, changes.sysop.value_or(PointerChange{}));
  for (const PointerChange& c : changes.users) PutChange(out, c);
  Put32(out, Check(out));
  out += kEndMark;
  return out;
}

std::optional<PointerChanges> ParseJournal(std::string_view bytes) {
  if (bytes.size() < kHeadSize + kTailSize || bytes.substr(0, kMagic.size()) != kMagic)
    return std::nullopt;
  const uint32_t count = Get32(bytes, 8);
  // Dividing first bounds count by the bytes present, so a damaged count cannot overflow the
  // multiplication where size_t has 32 bits.
  if ((bytes.size() - kHeadSize - kTailSize) / kChangeSize < count ||
      bytes.size() != kHeadSize + std::size_t(count) * kChangeSize + kTailSize)
    return std::nullopt;
  const std::size_t body = bytes.size() - kTailSize;
  if (bytes.substr(body + 4) != kEndMark || Get32(bytes, body) != Check(bytes.substr(0, body)))
    return std::nullopt;
  PointerChanges changes;
  if (Get32(bytes, 12) != 0) changes.sysop = GetChange(bytes, 16);
  for (std::size_t k = 0; k < count; ++k)
    changes.users.push_back(GetChange(bytes, kHeadSize + k * kChangeSize));
  return changes;
}

}  // namespace korven::postshft
