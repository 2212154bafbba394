/*
 * Checks the 512-byte user record against a copy put together byte by byte, without its accessors.
 * The getters must read the known values from that copy, and the setters must build the same bytes
 * from a zero record. A second check runs each setter on random bytes and compares everything
 * outside its field. The last tests cover padding, cutting, and buffers or comment numbers out of
 * range.
 */
#include "membmgr/user_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace korven {
namespace {

// Writes raw bytes at a literal offset of a hand-built record.
void Put(std::string& rec, std::size_t off, const std::string& bytes) { rec.replace(off, bytes.size(), bytes); }
// Bytes are added one at a time, so zeros are kept; a plain text literal would end at the first
// one.
std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}
// The text must not be longer than the width: the unsigned subtraction would wrap to a huge count
// and the string constructor would throw.
std::string Pad(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); }

// Every field of the layout at the host's offsets, built without the accessors.
std::string HandBuiltRecord() {
  // Each Put replaces as many bytes as it writes, so the length stays 512 and later offsets hold.
  std::string r(512, '\0');
  Put(r, 0, Pad("JOHN Q PUBLIC", 31));
  Put(r, 31, Pad("SECRET", 15));
  Put(r, 46, Pad("Springfield, IL", 24));
  // Dates are three bytes: year, month, day.
  Put(r, 70, B({91, 2, 3}));
  Put(r, 73, B({99, 12, 31}));
  Put(r, 76, B({23, 59, 58}));
  // Whole numbers are stored low byte first, so this reads as 0x12345678.
  Put(r, 79, B({0x78, 0x56, 0x34, 0x12}));
  Put(r, 83, B({0x1F}));
  Put(r, 84, B({5, 6, 7}));
  Put(r, 87, ">");
  Put(r, 88, B({79}));
  Put(r, 89, B({0xFF, 0xFF, 0xFF, 0xFF}));
  Put(r, 93, B({2}));
  Put(r, 94, B({24}));
  Put(r, 95, B({0x10, 0x27, 0, 0}));
  // Reals are in the Microsoft binary format, not IEEE. The last byte is the exponent, where 0x81
  // means 2^0, and the top bit of the byte before it is the sign. The leading 1 of the mantissa is
  // not stored.
  Put(r, 99, B({0, 0, 0, 0x81}));      // 1.0
  Put(r, 103, B({0, 0, 0x80, 0x81}));  // -1.0
  Put(r, 107, B({0x00, 0x00, 0x01, 0x00}));
  Put(r, 111, B({0, 0, 0, 0x80}));       // 0.5
  // Exponent 0x8B means 2^10. The mantissa bits 0x401800 over 2^23 are about 0.50073, and 1.50073
  // * 1024 = 1536.75.
  Put(r, 115, B({0, 0x18, 0x40, 0x8B}));  // 1536.75
  // Only the sign bit is set, the smallest 32-bit number.
  Put(r, 119, B({0x00, 0x00, 0x00, 0x80}));
  Put(r, 123, "Z");
  Put(r, 124, B({200}));
  Put(r, 125, B({90}));
  Put(r, 126, B({0x34, 0x12}));
  Put(r, 128, B({94, 1, 15}));
  // Flags 1, 15 and 64, with the lowest bit of each byte first.
  Put(r, 131, B({1, 0x40, 0, 0, 0, 0, 0, 0x80}));
  Put(r, 139, B({0xAA}) + std::string(30, '\0') + B({0x40}));
  Put(r, 171, B({0x55}) + std::string(30, '\x01') + B({0x7F}));
  Put(r, 203, Pad("first comment", 78));
  Put(r, 281, Pad("second comment", 78));
  Put(r, 359, Pad("third comment", 78));
  Put(r, 437, B({17}));
  Put(r, 438, B({250}));
  Put(r, 439, B({1, 2, 3, 4, 5, 6}));
  Put(r, 445, B({0x00, 0x02}));
  Put(r, 447, B({0xFE, 0xFF}));
  Put(r, 449, B({0xFF, 0x7F}));
  std::string reserved2;
  // The 61 bytes differ from each other, 0xA0 to 0xDC, and fill the record exactly: 451 + 61 =
  // 512.
  for (int i = 0; i < 61; ++i) reserved2 += static_cast<char>(0xA0 + i);
  Put(r, 451, reserved2);
  return r;
}

TEST(UserRecordLayout, EveryFieldAtItsOffset) {
  const std::string bytes = HandBuiltRecord();
  const UserRecord r(bytes);
  EXPECT_EQ(r.UserName(), Pad("JOHN Q PUBLIC", 31));
  EXPECT_EQ(r.Password(), Pad("SECRET", 15));
  EXPECT_EQ(r.City(), Pad("Springfield, IL", 24));
  EXPECT_EQ(r.FirstLogon(), B({91, 2, 3}));
  EXPECT_EQ(r.LastLogon(), B({99, 12, 31}));
  EXPECT_EQ(r.LastLogonTime(), B({23, 59, 58}));
  EXPECT_EQ(r.HMP(), 0x12345678);
  EXPECT_EQ(r.Colors(), 0x1F);
  EXPECT_EQ(r.ListNewDate(), B({5, 6, 7}));
  EXPECT_EQ(r.PromptChar(), '>');
  EXPECT_EQ(r.LineLength(), 79);
  EXPECT_EQ(r.Logons(), -1);
  EXPECT_EQ(r.Expertise(), 2);
  EXPECT_EQ(r.PageLength(), 24);
  EXPECT_EQ(r.UploadCount(), 10000);
  EXPECT_EQ(r.UploadKBytes(), 1.0f);
  EXPECT_EQ(r.UploadHours(), -1.0f);
  EXPECT_EQ(r.DownloadCount(), 65536);
  EXPECT_EQ(r.DownloadKBytes(), 0.5f);
  EXPECT_EQ(r.DownloadHours(), 1536.75f);
  EXPECT_EQ(r.MessagesLeft(), INT32_MIN);
  EXPECT_EQ(r.Protocol(), 'Z');
  EXPECT_EQ(r.AccessLevel(), 200);
  // HMS and AccessLevel are two names for the same byte at offset 124.
  EXPECT_EQ(r.HMS(), 200);
  EXPECT_EQ(r.AllowableTime(), 90);
  EXPECT_EQ(r.AccumTime(), 0x1234);
  EXPECT_EQ(r.SubscriptionEnd(), B({94, 1, 15}));
  EXPECT_EQ(r.OptionFlags(), bytes.substr(131, 8));
  EXPECT_EQ(r.AllowedSections(), bytes.substr(139, 32));
  EXPECT_EQ(r.SelectedSections(), bytes.substr(171, 32));
  // Comments are numbered from 1 and lie 78 bytes apart, at 203, 281 and 359.
  EXPECT_EQ(r.Comments(1), Pad("first comment", 78));
  EXPECT_EQ(r.Comments(2), Pad("second comment", 78));
  EXPECT_EQ(r.Comments(3), Pad("third comment", 78));
  EXPECT_EQ(r.AmLmZmCounter(), 17);
  EXPECT_EQ(r.MinutesBanked(), 250);
  EXPECT_EQ(r.UserReserved1(), B({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(r.FormatVersion(), 512);
  EXPECT_EQ(r.WarningLevel(), -2);
  EXPECT_EQ(r.VampireLevel(), 32767);
  EXPECT_EQ(r.UserReserved2(), bytes.substr(451, 61));

  // The setters write the same bytes, and nothing else, into a zero record.
  UserRecord w;
  // Texts are given without padding here; the setters have to add the blanks that the hand-built
  // record holds.
  w.SetUserName("JOHN Q PUBLIC");
  w.SetPassword("SECRET");
  w.SetCity("Springfield, IL");
  w.SetFirstLogon(B({91, 2, 3}));
  w.SetLastLogon(B({99, 12, 31}));
  w.SetLastLogonTime(B({23, 59, 58}));
  w.SetHMP(0x12345678);
  w.SetColors(0x1F);
  w.SetListNewDate(B({5, 6, 7}));
  w.SetPromptChar('>');
  w.SetLineLength(79);
  w.SetLogons(-1);
  w.SetExpertise(2);
  w.SetPageLength(24);
  w.SetUploadCount(10000);
  w.SetUploadKBytes(1.0f);
  w.SetUploadHours(-1.0f);
  w.SetDownloadCount(65536);
  w.SetDownloadKBytes(0.5f);
  w.SetDownloadHours(1536.75f);
  w.SetMessagesLeft(INT32_MIN);
  w.SetProtocol('Z');
  // This also sets the access level, so SetAccessLevel is not called in this list.
  w.SetHMS(200);
  w.SetAllowableTime(90);
  w.SetAccumTime(0x1234);
  w.SetSubscriptionEnd(B({94, 1, 15}));
  w.SetOptionFlags(bytes.substr(131, 8));
  w.SetAllowedSections(bytes.substr(139, 32));
  w.SetSelectedSections(bytes.substr(171, 32));
  w.SetComments(1, "first comment");
  w.SetComments(2, "second comment");
  w.SetComments(3, "third comment");
  w.SetAmLmZmCounter(17);
  w.SetMinutesBanked(250);
  w.SetUserReserved1(B({1, 2, 3, 4, 5, 6}));
  w.SetFormatVersion(512);
  w.SetWarningLevel(-2);
  w.SetVampireLevel(32767);
  w.SetUserReserved2(bytes.substr(451, 61));
  // One comparison of all 512 bytes covers both a wrong value and a write outside a field.
  EXPECT_EQ(w.Bytes(), bytes);
}

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes in every
// run.
std::string RandomRecordBytes(unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(512, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

// Each setter changes only its own bytes: a record read whole, changed and
// written back whole keeps everything else as it was.
TEST(UserRecordLayout, SetterTouchesOnlyItsField) {
  // The offset and width name the bytes the change may touch. AccessLevel and HMS share one
  // entry's place, byte 124.
  struct Case {
    const char* field;
    std::size_t offset, width;
    std::function<void(UserRecord&)> change;
  };
  const std::vector<Case> cases = {
      {"UserName", 0, 31, [](UserRecord& r) { r.SetUserName("X"); }},
      {"Password", 31, 15, [](UserRecord& r) { r.SetPassword("X"); }},
      {"City", 46, 24, [](UserRecord& r) { r.SetCity("X"); }},
      {"FirstLogon", 70, 3, [](UserRecord& r) { r.SetFirstLogon(""); }},
      {"LastLogon", 73, 3, [](UserRecord& r) { r.SetLastLogon(""); }},
      {"LastLogonTime", 76, 3, [](UserRecord& r) { r.SetLastLogonTime(""); }},
      {"HMP", 79, 4, [](UserRecord& r) { r.SetHMP(0); }},
      {"Colors", 83, 1, [](UserRecord& r) { r.SetColors(0x4F); }},
      {"ListNewDate", 84, 3, [](UserRecord& r) { r.SetListNewDate(""); }},
      {"PromptChar", 87, 1, [](UserRecord& r) { r.SetPromptChar('>'); }},
      {"LineLength", 88, 1, [](UserRecord& r) { r.SetLineLength(79); }},
      {"Logons", 89, 4, [](UserRecord& r) { r.SetLogons(0); }},
      {"Expertise", 93, 1, [](UserRecord& r) { r.SetExpertise(3); }},
      {"PageLength", 94, 1, [](UserRecord& r) { r.SetPageLength(23); }},
      {"UploadCount", 95, 4, [](UserRecord& r) { r.SetUploadCount(0); }},
      {"UploadKBytes", 99, 4, [](UserRecord& r) { r.SetUploadKBytes(0); }},
      {"UploadHours", 103, 4, [](UserRecord& r) { r.SetUploadHours(0); }},
      {"DownloadCount", 107, 4, [](UserRecord& r) { r.SetDownloadCount(0); }},
      {"DownloadKBytes", 111, 4, [](UserRecord& r) { r.SetDownloadKBytes(0); }},
      {"DownloadHours", 115, 4, [](UserRecord& r) { r.SetDownloadHours(0); }},
      {"MessagesLeft", 119, 4, [](UserRecord& r) { r.SetMessagesLeft(0); }},
      {"Protocol", 123, 1, [](UserRecord& r) { r.SetProtocol('Z'); }},
      {"AccessLevel", 124, 1, [](UserRecord& r) { r.SetAccessLevel(10); }},
      {"HMS", 124, 1, [](UserRecord& r) { r.SetHMS(11); }},
      {"AllowableTime", 125, 1, [](UserRecord& r) { r.SetAllowableTime(60); }},
      {"AccumTime", 126, 2, [](UserRecord& r) { r.SetAccumTime(0); }},
      {"SubscriptionEnd", 128, 3, [](UserRecord& r) { r.SetSubscriptionEnd(""); }},
      {"OptionFlags", 131, 8, [](UserRecord& r) { r.SetOptionFlags(""); }},
      {"AllowedSections", 139, 32, [](UserRecord& r) { r.SetAllowedSections(""); }},
      {"SelectedSections", 171, 32, [](UserRecord& r) { r.SetSelectedSections(""); }},
      {"Comments 1", 203, 78, [](UserRecord& r) { r.SetComments(1, ""); }},
      {"Comments 2", 281, 78, [](UserRecord& r) { r.SetComments(2, ""); }},
      {"Comments 3", 359, 78, [](UserRecord& r) { r.SetComments(3, ""); }},
      {"AmLmZmCounter", 437, 1, [](UserRecord& r) { r.SetAmLmZmCounter(1); }},
      {"MinutesBanked", 438, 1, [](UserRecord& r) { r.SetMinutesBanked(2); }},
      {"UserReserved1", 439, 6, [](UserRecord& r) { r.SetUserReserved1(""); }},
      {"FormatVersion", 445, 2, [](UserRecord& r) { r.SetFormatVersion(0); }},
      {"WarningLevel", 447, 2, [](UserRecord& r) { r.SetWarningLevel(0); }},
      {"VampireLevel", 449, 2, [](UserRecord& r) { r.SetVampireLevel(0); }},
      {"UserReserved2", 451, 61, [](UserRecord& r) { r.SetUserReserved2(""); }},
  };
  // Each change has to differ from what these bytes already hold in its field. With another seed,
  // a one-byte field could by chance hold the new value already, and the last check of the loop
  // would fail.
  const std::string before = RandomRecordBytes(7);
  for (const Case& c : cases) {
    // Each case starts from a fresh record, so a stray write is blamed on the right setter.
    UserRecord r(before);
    c.change(r);
    const std::string after = r.Bytes();
    // The length is checked first because the loop below indexes all 512 bytes.
    ASSERT_EQ(after.size(), 512u);
    for (std::size_t i = 0; i < 512; ++i) {
      // Skips the field's own bytes: for Colors, offset 83 and width 1, only byte 83.
      if (i >= c.offset && i < c.offset + c.width) continue;
      ASSERT_EQ(after[i], before[i]) << c.field << " changed byte " << i;
    }
    // Without this, a setter that does nothing would pass.
    EXPECT_NE(after.substr(c.offset, c.width), before.substr(c.offset, c.width)) << c.field;
  }
}

TEST(UserRecordLayout, TextIsBlankPaddedAndCut) {
  UserRecord r;
  // The city field holds 24 characters, so the text ends after the "th" of "that".
  r.SetCity("A very long city name that does not fit");
  EXPECT_EQ(r.City(), "A very long city name th");
  r.SetPassword("PW");
  EXPECT_EQ(r.Password(), "PW" + std::string(13, ' '));
  // Offset 70 = 46 + 24 is the first byte after the city. Zeros there show that the cut text did
  // not run into the first logon date.
  EXPECT_EQ(r.Bytes().substr(70, 3), std::string(3, '\0'));  // neighbour untouched
}

TEST(UserRecordLayout, ShortBufferIsZeroPaddedLongOneRefused) {
  const UserRecord partial(std::string(256, 'A'));
  // The missing half is filled with zero bytes, not with the blanks used for short texts.
  EXPECT_EQ(partial.Bytes(), std::string(256, 'A') + std::string(256, '\0'));
  // One byte too many throws instead of being cut off.
  EXPECT_THROW(UserRecord(std::string(513, 'A')), std::invalid_argument);
  // Only 1 to 3 are comment numbers; the values on either side throw rather than reading a
  // neighbouring field.
  EXPECT_THROW(partial.Comments(0), std::out_of_range);
  EXPECT_THROW(partial.Comments(4), std::out_of_range);
}

}  // namespace
}  // namespace korven
