/*
 * Converts the PKTTIDY.DAT control file between its bytes and a PktTidyControl, and keeps reply
 * list access inside a message header. The file is a six-byte head, the packet name and then
 * 560-byte entries. Parse checks both counts against their limits before using them, and
 * run_pkttidy acts on the result only when the fault is None. Bytes writes the same layout back.
 */
#include "msgtools/message_records.h"

#include <algorithm>
#include <stdexcept>

namespace korven {

namespace {

constexpr std::size_t kHeadSize = 6;  // PktEntryCount, PktTarget, PktNameLength

// Low byte first. The casts to uint8_t keep a byte of 0x80 or more from sign-extending into the
// other half; FF FF reads as -1, which Parse refuses as a count.
int16_t Word(std::string_view bytes, std::size_t off) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint8_t>(bytes[off]) |
                                                    static_cast<uint8_t>(bytes[off + 1]) << 8));
}

void AppendWord(std::string& out, int16_t v) {
  auto u = static_cast<uint16_t>(v);
  out += static_cast<char>(u & 0xFF);
  out += static_cast<char>(u >> 8);
}

}  // namespace

// A stored count of 200 gives 10.
int MessageHeader::UsedReplies() const { return std::min<int>(ReplyCount(), kReplySlots); }

// Four bytes a slot: j = 1 gives 125 and j = 10 gives 161, whose last byte, 164, ends the record.
std::size_t MessageHeader::ReplyOffset(int j) {
  if (j < 1 || j > kReplySlots) throw std::out_of_range("ReplyList has entries 1 to 10");
  return 125 + 4 * static_cast<std::size_t>(j - 1);
}

std::string PktTidyEntry::BaseDir() const {
  std::string field = raw(0, kBaseDirField);
  return field.substr(0, field.find('\0'));
}

void PktTidyEntry::SetBaseDir(std::string_view dir) {
  setRaw(0, kBaseDirField, dir.substr(0, kBaseDirField - 1));
}

bool PktTidyEntry::BaseDirFits() const {
  return raw(0, kMaxBaseDirLength + 1).find('\0') != std::string::npos;
}

std::string PktTidyFaultText(PktTidyFault fault) {
  switch (fault) {
    case PktTidyFault::None:
      return "";
    case PktTidyFault::Truncated:
      return "PKTTIDY.DAT is shorter than its counts announce";
    case PktTidyFault::BadEntryCount:
      return "PKTTIDY.DAT announces a number of message bases outside 0 to 24";
    case PktTidyFault::BadNameLength:
      return "PKTTIDY.DAT announces a packet name length outside 0 to 259";
    case PktTidyFault::BaseDirTooLong:
      return "PKTTIDY.DAT holds a message base directory longer than 243 characters";
  }
  return "";
}

PktTidyFault PktTidyControl::Parse(std::string_view file, PktTidyControl& out) {
  if (file.size() < kHeadSize) return PktTidyFault::Truncated;
  const int count = Word(file, 0);
  const int nameLength = Word(file, 4);
  // Negative values must be refused here, since the casts to size_t below would make them huge.
  if (count < 0 || count > kMaxEntries) return PktTidyFault::BadEntryCount;
  if (nameLength < 0 || nameLength > kMaxNameLength) return PktTidyFault::BadNameLength;
  const std::size_t entriesAt = kHeadSize + static_cast<std::size_t>(nameLength);
  // With 2 entries and a 12-character name, entriesAt is 18 and the file needs at least 1138
  // bytes.
  if (file.size() < entriesAt + static_cast<std::size_t>(count) * PktTidyEntry::kLength)
    return PktTidyFault::Truncated;

  // Filled apart from out, which is assigned only after the last entry has passed.
  PktTidyControl parsed;
  parsed.target_ = Word(file, 2);
  parsed.fileName_ = std::string(file.substr(kHeadSize, nameLength));
  for (int k = 0; k < count; ++k) {
    PktTidyEntry entry(file.substr(entriesAt + k * PktTidyEntry::kLength, PktTidyEntry::kLength));
    // Entry 0 is never applied, so whatever it holds cannot harm a base.
    if (k > 0 && !entry.BaseDirFits()) return PktTidyFault::BaseDirTooLong;
    parsed.entries_.push_back(entry);
  }
  out = std::move(parsed);
  return PktTidyFault::None;
}

// The count and the name length are taken from the members themselves, so an entry added through
// Entries() is counted.
std::string PktTidyControl::Bytes() const {
  std::string out;
  AppendWord(out, PktEntryCount());
  AppendWord(out, target_);
  AppendWord(out, static_cast<int16_t>(fileName_.size()));
  out += fileName_;
  for (const PktTidyEntry& e : entries_) out += e.Bytes();
  return out;
}

}  // namespace korven
