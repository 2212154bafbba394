#pragma once
// Byte layouts of the message base: the headers of MESSAGES.IND, the base
// header in record 1 of MESSAGES.TXT, the number index MSGINDEX.IND, and the
// control file PKTTIDY.DAT that the host leaves after an offline-mail
// transfer. Layouts only: the record files do the reading and writing. The
// tools rewrite named fields of existing records, so every byte the host
// keeps for itself comes back as it was read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/fixed_record.h"

namespace korven {

inline constexpr std::string_view kMessagesIndName = "MESSAGES.IND";
inline constexpr std::string_view kMessagesTxtName = "MESSAGES.TXT";
inline constexpr std::string_view kMsgIndexIndName = "MSGINDEX.IND";
inline constexpr std::string_view kPktTidyName = "PKTTIDY.DAT";

// Record numbers and counts are 16-bit signed, so no file of the message
// base holds more records than this.
inline constexpr int kMaxMessageRecords = 32767;
inline constexpr int32_t kMaxMsgNumber = 9999999;

// MESSAGES.IND: one header per message, in ascending MsgNumber order.
class MessageHeader : public FixedRecord<165> {
 public:
  static constexpr int kReplySlots = 10;

  using FixedRecord::FixedRecord;
  int32_t MsgNumber() const { return i32(0); }
  void SetMsgNumber(int32_t v) { setI32(0, v); }
  uint8_t Section() const { return u8(18); }
  void SetSection(uint8_t v) { setU8(18, v); }
  // The two names of the header, upper case and blank-padded to 31.
  std::string_view HeaderName1() const { return View().substr(21, 31); }
  void SetHeaderName1(std::string_view v) { setText(21, 31, v); }
  std::string_view HeaderName2() const { return View().substr(52, 31); }
  void SetHeaderName2(std::string_view v) { setText(52, 31, v); }
  // The message this one answers; 0 = none.
  int32_t ReplyTo() const { return i32(120); }
  void SetReplyTo(int32_t v) { setI32(120, v); }
  // The stored count byte, whatever it holds.
  uint8_t ReplyCount() const { return u8(124); }
  void SetReplyCount(uint8_t v) { setU8(124, v); }
  // The entries of ReplyList to read: ReplyCount, but never more than the
  // list's ten slots, so a damaged count cannot reach past the record.
  int UsedReplies() const;
  // Entry j (1-10) of ReplyList; another j is std::out_of_range.
  int32_t ReplyEntry(int j) const { return i32(ReplyOffset(j)); }
  void SetReplyEntry(int j, int32_t v) { setI32(ReplyOffset(j), v); }

 private:
  static std::size_t ReplyOffset(int j);
};

// Record 1 of MESSAGES.TXT (128-byte records; the later ones hold the text).
class MsgBaseHeader : public FixedRecord<128> {
 public:
  static constexpr int16_t kFormatVersion512 = 512;

  using FixedRecord::FixedRecord;
  int32_t CallerCount() const { return i32(31); }
  void SetCallerCount(int32_t v) { setI32(31, v); }
  // The system operator's own high message pointer.
  // PKTTIDY writes these four bytes alone while the host may hold the file.
  static constexpr std::size_t kSysopHMPOffset = 35;
  int32_t SysopHMP() const { return i32(kSysopHMPOffset); }
  void SetSysopHMP(int32_t v) { setI32(kSysopHMPOffset, v); }
  int16_t FormatVersion() const { return i16(122); }
  void SetFormatVersion(int16_t v) { setI16(122, v); }
};

// MSGINDEX.IND: the MsgNumber of the MESSAGES.IND record of the same number.
class MsgNumberIndex : public FixedRecord<4> {
 public:
  using FixedRecord::FixedRecord;
  MsgNumberIndex() = default;
  explicit MsgNumberIndex(int32_t msgNumber) { SetMsgNumber(msgNumber); }
  int32_t MsgNumber() const { return i32(0); }
  void SetMsgNumber(int32_t v) { setI32(0, v); }
};

// ---- PKTTIDY.DAT ------------------------------------------------------------

// One message base of the control file.
class PktTidyEntry : public FixedRecord<560> {
 public:
  static constexpr std::size_t kBaseDirField = 522;
  static constexpr std::size_t kMaxBaseDirLength = 243;

  using FixedRecord::FixedRecord;
  // The directory prefix before its NUL (the whole field when it has none).
  std::string BaseDir() const;
  // Stored with its NUL and zeros after it; cut to leave room for the NUL.
  void SetBaseDir(std::string_view dir);
  // A NUL within the first kMaxBaseDirLength + 1 bytes.
  bool BaseDirFits() const;
  // The pointer to store in that base; 0 = leave it unchanged.
  int32_t NewHMP() const { return i32(522); }
  void SetNewHMP(int32_t v) { setI32(522, v); }
  // The caller's USERS record there (from 1); -1 = no record in that base.
  int16_t UserRecNo() const { return i16(526); }
  void SetUserRecNo(int16_t v) { setI16(526, v); }
};

// Why a control file is refused: it lies outside the format, so nothing of it
// may be applied.
enum class PktTidyFault { None, Truncated, BadEntryCount, BadNameLength, BaseDirTooLong };

// The operator's wording of a refusal.
std::string PktTidyFaultText(PktTidyFault fault);

// The whole control file: its head and its entries.
class PktTidyControl {
 public:
  static constexpr int kMaxEntries = 24;
  static constexpr int kMaxNameLength = 259;

  // Reads the file's bytes. Entry 0 is never applied, so only entries 1 to
  // N - 1 must have a BaseDir within the limit. Bytes after the last entry
  // are not read. On a fault out is left unchanged.
  static PktTidyFault Parse(std::string_view file, PktTidyControl& out);
  // The bytes of the file, PktEntryCount being the number of entries.
  std::string Bytes() const;

  int16_t PktEntryCount() const { return static_cast<int16_t>(entries_.size()); }
  // 0: the entries set the operator's SysopHMP; any other value: a caller's HMP.
  int16_t PktTarget() const { return target_; }
  void SetPktTarget(int16_t v) { target_ = v; }
  bool ForSysop() const { return target_ == 0; }
  // The packet file, as a DOS name or path.
  const std::string& PktFileName() const { return fileName_; }
  void SetPktFileName(std::string name) { fileName_ = std::move(name); }
  const std::vector<PktTidyEntry>& Entries() const { return entries_; }
  std::vector<PktTidyEntry>& Entries() { return entries_; }

 private:
  int16_t target_ = 0;
  std::string fileName_;
  std::vector<PktTidyEntry> entries_;
};

}  // namespace korven
