#pragma once
// The 512-byte record of USERS: record n is user n, from 1; record 1 holds the
// version word 512. Text getters return the field as stored, padding
// included (the sort, the index and the purge log use all the bytes). Packed
// dates and times are 3-byte strings (lib/dates.h); the masks are byte
// strings in section-bit order (membmgr/section_bits.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/fixed_record.h"

namespace korven {

// The version word of the record layout below (the host's version 5.12).
inline constexpr int16_t kUserFormatVersion = 512;
inline constexpr std::size_t kSectionMaskBytes = 32;  // sections 1-255
inline constexpr std::size_t kOptionFlagBytes = 8;    // flags 1-64
inline constexpr int kCommentLines = 3;
inline constexpr std::size_t kCommentWidth = 78;

class UserRecord : public FixedRecord<512> {
 public:
  using FixedRecord::FixedRecord;

  std::string UserName() const { return std::string(UserNameField()); }
  std::string_view UserNameField() const { return rawView(0, 31); }  // in place
  void SetUserName(std::string_view v) { setText(0, 31, v); }
  std::string Password() const { return raw(31, 15); }
  void SetPassword(std::string_view v) { setText(31, 15, v); }
  std::string City() const { return std::string(CityField()); }
  std::string_view CityField() const { return rawView(46, 24); }  // in place
  void SetCity(std::string_view v) { setText(46, 24, v); }

  std::string FirstLogon() const { return raw(70, 3); }
  void SetFirstLogon(std::string_view packed) { setRaw(70, 3, packed); }
  std::string LastLogon() const { return raw(73, 3); }
  void SetLastLogon(std::string_view packed) { setRaw(73, 3, packed); }
  std::string LastLogonTime() const { return raw(76, 3); }
  void SetLastLogonTime(std::string_view packed) { setRaw(76, 3, packed); }

  int32_t HMP() const { return i32(79); }
  void SetHMP(int32_t v) { setI32(79, v); }
  uint8_t Colors() const { return u8(83); }
  void SetColors(uint8_t v) { setU8(83, v); }
  std::string ListNewDate() const { return raw(84, 3); }
  void SetListNewDate(std::string_view packed) { setRaw(84, 3, packed); }
  char PromptChar() const { return static_cast<char>(u8(87)); }
  void SetPromptChar(char v) { setU8(87, static_cast<uint8_t>(v)); }
  uint8_t LineLength() const { return u8(88); }
  void SetLineLength(uint8_t v) { setU8(88, v); }
  int32_t Logons() const { return i32(89); }
  void SetLogons(int32_t v) { setI32(89, v); }
  // 0-3 Beginner..Terse; kExpertiseDeleted marks a deleted user.
  uint8_t Expertise() const { return u8(93); }
  void SetExpertise(uint8_t v) { setU8(93, v); }
  uint8_t PageLength() const { return u8(94); }
  void SetPageLength(uint8_t v) { setU8(94, v); }

  int32_t UploadCount() const { return i32(95); }
  void SetUploadCount(int32_t v) { setI32(95, v); }
  float UploadKBytes() const { return mbf(99); }
  void SetUploadKBytes(float v) { setMbf(99, v); }
  float UploadHours() const { return mbf(103); }
  void SetUploadHours(float v) { setMbf(103, v); }
  int32_t DownloadCount() const { return i32(107); }
  void SetDownloadCount(int32_t v) { setI32(107, v); }
  float DownloadKBytes() const { return mbf(111); }
  void SetDownloadKBytes(float v) { setMbf(111, v); }
  float DownloadHours() const { return mbf(115); }
  void SetDownloadHours(float v) { setMbf(115, v); }
  int32_t MessagesLeft() const { return i32(119); }
  void SetMessagesLeft(int32_t v) { setI32(119, v); }

  char Protocol() const { return static_cast<char>(u8(123)); }
  void SetProtocol(char v) { setU8(123, static_cast<uint8_t>(v)); }
  // 0 locked out, 1-254 regular, 255 SysOp. The same byte is the HMS.
  uint8_t AccessLevel() const { return u8(124); }
  void SetAccessLevel(uint8_t v) { setU8(124, v); }
  uint8_t HMS() const { return AccessLevel(); }
  void SetHMS(uint8_t v) { SetAccessLevel(v); }
  uint8_t AllowableTime() const { return u8(125); }
  void SetAllowableTime(uint8_t v) { setU8(125, v); }
  int16_t AccumTime() const { return i16(126); }
  void SetAccumTime(int16_t v) { setI16(126, v); }
  std::string SubscriptionEnd() const { return raw(128, 3); }
  void SetSubscriptionEnd(std::string_view packed) { setRaw(128, 3, packed); }

  std::string OptionFlags() const { return raw(131, kOptionFlagBytes); }
  void SetOptionFlags(std::string_view bits) { setRaw(131, kOptionFlagBytes, bits); }
  std::string AllowedSections() const { return raw(139, kSectionMaskBytes); }
  std::string_view AllowedSectionsField() const { return rawView(139, kSectionMaskBytes); }  // in place
  void SetAllowedSections(std::string_view bits) { setRaw(139, kSectionMaskBytes, bits); }
  std::string SelectedSections() const { return raw(171, kSectionMaskBytes); }
  std::string_view SelectedSectionsField() const { return rawView(171, kSectionMaskBytes); }  // in place
  void SetSelectedSections(std::string_view bits) { setRaw(171, kSectionMaskBytes, bits); }

  // Comment lines 1-3; another line number is out_of_range.
  std::string Comments(int line) const { return raw(commentOffset(line), kCommentWidth); }
  void SetComments(int line, std::string_view v) { setText(commentOffset(line), kCommentWidth, v); }

  uint8_t AmLmZmCounter() const { return u8(437); }
  void SetAmLmZmCounter(uint8_t v) { setU8(437, v); }
  uint8_t MinutesBanked() const { return u8(438); }
  void SetMinutesBanked(uint8_t v) { setU8(438, v); }
  std::string UserReserved1() const { return raw(439, 6); }
  void SetUserReserved1(std::string_view v) { setRaw(439, 6, v); }
  // The start-up's version test reads this word alone, before any record.
  static constexpr std::size_t kFormatVersionOffset = 445;
  int16_t FormatVersion() const { return i16(kFormatVersionOffset); }
  void SetFormatVersion(int16_t v) { setI16(kFormatVersionOffset, v); }
  // 0 = use the configuration's level.
  int16_t WarningLevel() const { return i16(447); }
  void SetWarningLevel(int16_t v) { setI16(447, v); }
  int16_t VampireLevel() const { return i16(449); }
  void SetVampireLevel(int16_t v) { setI16(449, v); }
  std::string UserReserved2() const { return raw(451, 61); }
  void SetUserReserved2(std::string_view v) { setRaw(451, 61, v); }

 private:
  static std::size_t commentOffset(int line);
};

inline constexpr uint8_t kExpertiseDeleted = 255;
// Option flag 15, "User is IMMUNE to AutoPURGE": the pack keeps the user.
inline constexpr int kImmuneFlag = 15;

}  // namespace korven
