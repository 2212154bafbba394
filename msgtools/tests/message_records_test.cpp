/*
 * Checks the message-base and packet-tidy record classes against records written out byte by byte,
 * so that offsets, widths and byte order are held to literal bytes and not to the classes' own
 * code. The layout tests read the fields, and for the two larger message-base records also rewrite
 * them and compare the whole record. A table applies each setter alone. The control file tests
 * hand whole files to Parse, both well formed and damaged, and check the fault it returns and what
 * it leaves in the result.
 */
#include "msgtools/message_records.h"

#include <gtest/gtest.h>

#include "testkit/record_setters.h"

#include <functional>
#include <string>

namespace korven {
namespace {

using namespace std::string_literals;

// Little-endian integers written out byte by byte.
std::string Int16Bytes(uint8_t b0, uint8_t b1) {
  return {static_cast<char>(b0), static_cast<char>(b1)};
}
std::string Int32Bytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  return {static_cast<char>(b0), static_cast<char>(b1), static_cast<char>(b2),
          static_cast<char>(b3)};
}
// Bytes that belong to the host: a pattern that no field setter writes.
std::string HostBytes(std::size_t n, uint8_t seed) {
  std::string s;
  // As 37 is odd, any 256 bytes in a row all differ, so host bytes that move by even one place no
  // longer match.
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(seed + 37 * i);
  return s;
}
// The name may have at most 31 characters: the subtraction is unsigned, and a longer name would
// ask for an enormous run of blanks.
std::string Name31(const std::string& name) { return name + std::string(31 - name.size(), ' '); }

TEST(MessageHeader, LayoutPinnedByHandAndHostBytesSurvive) {
  std::string replies;
  // Entry j holds the number j, so an entry read from the wrong slot gives the wrong value.
  for (uint8_t j = 1; j <= 10; ++j) replies += Int32Bytes(j, 0, 0, 0);
  const std::string raw = Int32Bytes(0x87, 0xD6, 0x12, 0x00)  // 0: MsgNumber 1234567
                          + HostBytes(14, 1)                  // 4
                          + "\xFF"                            // 18: Section 255
                          + HostBytes(2, 2)                   // 19
                          + Name31("JOHN SMITH")              // 21: HeaderName1
                          + Name31("ALL")                     // 52: HeaderName2
                          + HostBytes(37, 3)                  // 83
                          + Int32Bytes(0x7F, 0x96, 0x98, 0x00)  // 120: ReplyTo 9999999
                          + "\x03"                            // 124: ReplyCount
                          + replies;                          // 125: ReplyList
  // 4 + 14 + 1 + 2 + 31 + 31 + 37 + 4 + 1 + 40 = 165. A slip in the bytes above ends the test
  // here, before an accessor is blamed for it.
  ASSERT_EQ(raw.size(), 165u);

  MessageHeader h(raw);
  EXPECT_EQ(h.MsgNumber(), 1234567);
  // Section is an unsigned byte: read as signed, FF would come out as -1.
  EXPECT_EQ(h.Section(), 255);
  EXPECT_EQ(h.HeaderName1(), Name31("JOHN SMITH"));
  EXPECT_EQ(h.HeaderName2(), Name31("ALL"));
  EXPECT_EQ(h.ReplyTo(), 9999999);
  EXPECT_EQ(h.ReplyCount(), 3);
  EXPECT_EQ(h.ReplyEntry(1), 1);
  EXPECT_EQ(h.ReplyEntry(10), 10);

  // Every field rewritten: the host's bytes between them stay as read.
  h.SetMsgNumber(-2);
  h.SetSection(7);
  // The setter cuts this name to its first 31 characters, ending in the C of CHARACTERS. The
  // shorter SYSOP must instead be padded with blanks over the whole old field.
  h.SetHeaderName1("A NAME LONGER THAN THIRTY-ONE CHARACTERS");
  h.SetHeaderName2("SYSOP");
  h.SetReplyTo(0);
  h.SetReplyCount(0);
  h.SetReplyEntry(1, 0x01020304);
  h.SetReplyEntry(10, -1);
  // Only entries 1 and 10 were set. The 32 bytes from offset 4 are entries 2 to 9, which have to
  // stay as they were.
  std::string changedReplies = Int32Bytes(4, 3, 2, 1) + replies.substr(4, 32) +
                               Int32Bytes(0xFF, 0xFF, 0xFF, 0xFF);
  // The s suffix on the zero byte is needed for ReplyCount: as a plain literal it would count as
  // an empty string and leave the expected record one byte short.
  const std::string expected = Int32Bytes(0xFE, 0xFF, 0xFF, 0xFF) + HostBytes(14, 1) + "\x07" +
                               HostBytes(2, 2) + "A NAME LONGER THAN THIRTY-ONE C" +
                               Name31("SYSOP") + HostBytes(37, 3) + Int32Bytes(0, 0, 0, 0) +
                               "\x00"s + changedReplies;
  EXPECT_EQ(h.Bytes(), expected);
}

// Every setter of the message-base records, each applied alone to a record
// of the host's bytes: it writes the bytes given here at its offset and
// nothing else, so the host's bytes and the neighbouring fields survive.
TEST(MessageRecords, EachSetterWritesOnlyItsField) {
  // Each row gives a field's name, the record length, the field's offset, the bytes expected there
  // and a function that applies the setter. Reply entry 10 lies at 125 + 9 * 4 = 161. The BaseDir
  // row expects 5 characters and 517 NULs, the full 522 bytes, so the setter must also clear what
  // the old directory left behind the new one.
  const testkit::SetterCase cases[] = {
      {"MsgNumber", 165, 0, Int32Bytes(0x01, 0x02, 0x03, 0x04),
       [](const std::string& b) { MessageHeader h(b); h.SetMsgNumber(0x04030201); return h.Bytes(); }},
      {"Section", 165, 18, "\x07",
       [](const std::string& b) { MessageHeader h(b); h.SetSection(7); return h.Bytes(); }},
      {"HeaderName1", 165, 21, Name31("JOHN SMITH"),
       [](const std::string& b) { MessageHeader h(b); h.SetHeaderName1("JOHN SMITH"); return h.Bytes(); }},
      {"HeaderName2", 165, 52, Name31("ALL"),
       [](const std::string& b) { MessageHeader h(b); h.SetHeaderName2("ALL"); return h.Bytes(); }},
      {"ReplyTo", 165, 120, Int32Bytes(0, 0, 0, 0),
       [](const std::string& b) { MessageHeader h(b); h.SetReplyTo(0); return h.Bytes(); }},
      {"ReplyCount", 165, 124, "\x02",
       [](const std::string& b) { MessageHeader h(b); h.SetReplyCount(2); return h.Bytes(); }},
      {"ReplyList 1", 165, 125, Int32Bytes(0x10, 0, 0, 0),
       [](const std::string& b) { MessageHeader h(b); h.SetReplyEntry(1, 16); return h.Bytes(); }},
      {"ReplyList 10", 165, 161, Int32Bytes(0xFF, 0xFF, 0xFF, 0xFF),
       [](const std::string& b) { MessageHeader h(b); h.SetReplyEntry(10, -1); return h.Bytes(); }},
      {"CallerCount", 128, 31, Int32Bytes(0x39, 0x30, 0, 0),
       [](const std::string& b) { MsgBaseHeader h(b); h.SetCallerCount(12345); return h.Bytes(); }},
      {"SysopHMP", 128, 35, Int32Bytes(0x2A, 0, 0, 0),
       [](const std::string& b) { MsgBaseHeader h(b); h.SetSysopHMP(42); return h.Bytes(); }},
      {"FormatVersion", 128, 122, Int16Bytes(0x00, 0x02),
       [](const std::string& b) { MsgBaseHeader h(b); h.SetFormatVersion(512); return h.Bytes(); }},
      {"MsgNumberIndex", 4, 0, Int32Bytes(0x87, 0xD6, 0x12, 0x00),
       [](const std::string& b) { MsgNumberIndex x(b); x.SetMsgNumber(1234567); return x.Bytes(); }},
      {"BaseDir", 560, 0, "C:\\B\\" + std::string(517, '\0'),
       [](const std::string& b) { PktTidyEntry e(b); e.SetBaseDir("C:\\B\\"); return e.Bytes(); }},
      {"NewHMP", 560, 522, Int32Bytes(0x09, 0, 0, 0),
       [](const std::string& b) { PktTidyEntry e(b); e.SetNewHMP(9); return e.Bytes(); }},
      {"UserRecNo", 560, 526, Int16Bytes(0xFF, 0xFF),
       [](const std::string& b) { PktTidyEntry e(b); e.SetUserRecNo(-1); return e.Bytes(); }},
  };
  // The starting record is made to each case's own length, because the table mixes records of 165,
  // 128, 4 and 560 bytes.
  for (const auto& c : cases) testkit::ExpectSetterWritesOnlyItsField(c, HostBytes(c.length, 11));
}

TEST(MessageHeader, ReplyListReadsOnlyTheUsedSlots) {
  MessageHeader h;
  // All ten slots are filled before a count is set: writing a slot goes by its number and not by
  // ReplyCount.
  for (int j = 1; j <= 10; ++j) h.SetReplyEntry(j, 100 + j);
  // The stored count is one byte and can exceed the ten slots, so 11 and 255 both give 10 used
  // replies. Loops that run up to UsedReplies depend on this to stay within the list.
  const std::pair<uint8_t, int> cases[] = {{0, 0}, {1, 1}, {10, 10}, {11, 10}, {255, 10}};
  for (auto [stored, used] : cases) {
    h.SetReplyCount(stored);
    EXPECT_EQ(h.UsedReplies(), used) << int(stored);
    EXPECT_EQ(h.ReplyCount(), stored);  // the stored byte itself is kept
  }
  // Slots count from 1. By the layout, slot 0 would start at byte 121, inside ReplyTo, and slot 11
  // at byte 165, just past the record, so both must throw.
  EXPECT_THROW(h.ReplyEntry(0), std::out_of_range);
  EXPECT_THROW(h.ReplyEntry(11), std::out_of_range);
  EXPECT_THROW(h.SetReplyEntry(11, 1), std::out_of_range);
}

TEST(MsgBaseHeader, LayoutPinnedByHandAndHostBytesSurvive) {
  const std::string raw = HostBytes(31, 5)                       // 0
                          + Int32Bytes(0x39, 0x30, 0x00, 0x00)  // 31: CallerCount 12345
                          + Int32Bytes(0x40, 0x42, 0x0F, 0x00)  // 35: SysopHMP 1000000
                          + HostBytes(83, 6)                    // 39
                          + Int16Bytes(0x00, 0x02)              // 122: FormatVersion 512
                          + HostBytes(4, 7);                    // 124
  // 31 + 4 + 4 + 83 + 2 + 4 = 128, the length of the base header record.
  ASSERT_EQ(raw.size(), 128u);
  MsgBaseHeader b(raw);
  EXPECT_EQ(b.CallerCount(), 12345);
  EXPECT_EQ(b.SysopHMP(), 1000000);
  EXPECT_EQ(b.FormatVersion(), MsgBaseHeader::kFormatVersion512);

  b.SetCallerCount(1);
  b.SetSysopHMP(0);
  // A negative version must fill both bytes with FF and leave the host bytes on either side alone.
  b.SetFormatVersion(-1);
  EXPECT_EQ(b.Bytes(), HostBytes(31, 5) + Int32Bytes(1, 0, 0, 0) + Int32Bytes(0, 0, 0, 0) +
                           HostBytes(83, 6) + Int16Bytes(0xFF, 0xFF) + HostBytes(4, 7));
}

TEST(MsgNumberIndex, LayoutPinnedByHand) {
  // The index record can be built from a number or from its four bytes, and both ways are pinned
  // here. In the second, the 80 in the last byte is the sign bit, which makes the value the lowest
  // 32-bit number. A record built from nothing holds 0.
  EXPECT_EQ(MsgNumberIndex(1234567).Bytes(), Int32Bytes(0x87, 0xD6, 0x12, 0x00));
  EXPECT_EQ(MsgNumberIndex(Int32Bytes(0x00, 0x00, 0x00, 0x80)).MsgNumber(), INT32_MIN);
  EXPECT_EQ(MsgNumberIndex().MsgNumber(), 0);
}

// A control file written out byte by byte: head, packet name, entries.
std::string EntryBytes(const std::string& dir, uint8_t hmp0, uint8_t rec0, uint8_t rec1) {
  // An entry is 522 + 4 + 2 + 32 = 560 bytes. The directory may fill its field but not exceed it,
  // or the count of padding NULs would wrap round.
  std::string e = dir + std::string(522 - dir.size(), '\0');     // 0: BaseDir
  e += Int32Bytes(hmp0, 0, 0, 0);                                 // 522: NewHMP
  e += Int16Bytes(rec0, rec1);                                    // 526: UserRecNo
  e += HostBytes(32, 9);                                          // 528: not read
  return e;
}
std::string ControlBytes(int16_t count, int16_t target, const std::string& name,
                         const std::string& entries) {
  // Three 16-bit words, low byte first, come before the name: entry count, target and name length.
  // The name has no terminator, so its length word alone tells where the entries begin. The count
  // is passed apart from the entries, which lets a test announce more of them than it supplies.
  return Int16Bytes(count & 0xFF, (count >> 8) & 0xFF) +
         Int16Bytes(target & 0xFF, (target >> 8) & 0xFF) +
         Int16Bytes(name.size() & 0xFF, name.size() >> 8) + name + entries;
}

TEST(PktTidy, LayoutPinnedByHand) {
  const std::string file =
      ControlBytes(2, 5, "C:\\PKT\\BOARD.QWK",
                   EntryBytes("C:\\UNUSED\\", 0, 0, 0) + EntryBytes("D:\\MAIL\\", 42, 0xFF, 0xFF));
  PktTidyControl c;
  ASSERT_EQ(PktTidyControl::Parse(file, c), PktTidyFault::None);
  EXPECT_EQ(c.PktEntryCount(), 2);
  EXPECT_EQ(c.PktTarget(), 5);
  // Two entries mean the control file is not for the sysop; the single-entry test below expects
  // the opposite.
  EXPECT_FALSE(c.ForSysop());
  EXPECT_EQ(c.PktFileName(), "C:\\PKT\\BOARD.QWK");
  ASSERT_EQ(c.Entries().size(), 2u);
  const PktTidyEntry& e = c.Entries()[1];
  EXPECT_EQ(e.BaseDir(), "D:\\MAIL\\");
  EXPECT_EQ(e.NewHMP(), 42);
  // The record number is a signed 16-bit word, so FF FF reads as -1.
  EXPECT_EQ(e.UserRecNo(), -1);
  EXPECT_EQ(c.Bytes(), file);  // the unread 32 bytes of each entry included

  PktTidyEntry built;
  built.SetBaseDir("D:\\MAIL\\");
  built.SetNewHMP(42);
  built.SetUserRecNo(-1);
  // Only the first 528 bytes are compared, because EntryBytes puts a pattern in the last 32, which
  // an entry built from nothing does not have.
  EXPECT_EQ(built.Bytes().substr(0, 528), EntryBytes("D:\\MAIL\\", 42, 0xFF, 0xFF).substr(0, 528));
}

TEST(PktTidy, ControlFilesOutsideTheFormatAreRefused) {
  const std::string ok = EntryBytes("C:\\BASE\\", 1, 1, 0);
  // 244 characters fit the 522-byte field but are one more than Parse accepts in an entry that
  // gets applied.
  const std::string longDir = EntryBytes(std::string(244, 'X'), 1, 1, 0);
  struct Case {
    const char* what;
    std::string file;
    PktTidyFault fault;
  };
  // The limits are tested from both sides: 24 entries pass and 25 fail, a name of 259 passes and
  // 260 fails, a directory of 243 passes and 244 fails. The cut files stop after 5 of the 6 head
  // bytes, after 2 of 5 name characters, and one byte short of the second entry. The file
  // announcing 25 entries holds none, yet the fault must be the count and not the truncation, so
  // the count is judged first. Entry 0 is never applied, so an overlong directory there is
  // accepted.
  const Case cases[] = {
      {"empty file", "", PktTidyFault::Truncated},
      {"head cut", Int16Bytes(0, 0) + Int16Bytes(0, 0) + "\x00"s, PktTidyFault::Truncated},
      {"name cut", ControlBytes(0, 0, "", "").substr(0, 4) + Int16Bytes(5, 0) + "AB",
       PktTidyFault::Truncated},
      {"entries cut", ControlBytes(2, 0, "P", ok + ok.substr(0, 559)), PktTidyFault::Truncated},
      {"25 entries", ControlBytes(25, 0, "P", ""), PktTidyFault::BadEntryCount},
      {"negative count", ControlBytes(-1, 0, "P", ""), PktTidyFault::BadEntryCount},
      {"name of 260", ControlBytes(0, 0, std::string(260, 'N'), ""), PktTidyFault::BadNameLength},
      {"long BaseDir applied", ControlBytes(2, 0, "P", ok + longDir), PktTidyFault::BaseDirTooLong},
      {"long BaseDir in entry 0", ControlBytes(2, 0, "P", longDir + ok), PktTidyFault::None},
      {"243 characters", ControlBytes(2, 0, "P", ok + EntryBytes(std::string(243, 'X'), 1, 1, 0)),
       PktTidyFault::None},
      {"no entries", ControlBytes(0, 0, "", ""), PktTidyFault::None},
      {"24 entries, name of 259",
       ControlBytes(24, 0, std::string(259, 'N'), [&] {
         std::string all;
         for (int i = 0; i < 24; ++i) all += ok;
         return all;
       }()),
       PktTidyFault::None},
  };
  for (const Case& c : cases) {
    PktTidyControl out;
    // A marker set beforehand: if Parse filled the result before finding the fault, the 77 would
    // be gone.
    out.SetPktTarget(77);
    EXPECT_EQ(PktTidyControl::Parse(c.file, out), c.fault) << c.what;
    if (c.fault != PktTidyFault::None) {
      EXPECT_EQ(out.PktTarget(), 77) << c.what << ": a refused file leaves the result alone";
      // Each fault used in the table needs a text, so that a refusal can be explained to the
      // operator.
      EXPECT_FALSE(PktTidyFaultText(c.fault).empty());
    }
  }
}

TEST(PktTidy, OneEntryAndTrailingBytes) {
  // A single entry is held (and, by the program, never applied); bytes after
  // the announced entries are not part of the file's content.
  const std::string file = ControlBytes(1, 0, "X.QWK", EntryBytes("C:\\B\\", 9, 0, 0));
  PktTidyControl c;
  ASSERT_EQ(PktTidyControl::Parse(file + "junk", c), PktTidyFault::None);
  EXPECT_TRUE(c.ForSysop());
  ASSERT_EQ(c.PktEntryCount(), 1);
  EXPECT_EQ(c.Entries()[0].NewHMP(), 9);
  // Bytes gives back the file without the four extra characters, which shows that Parse did not
  // keep them.
  EXPECT_EQ(c.Bytes(), file);
}

TEST(PktTidy, BaseDirWithoutTerminator) {
  PktTidyEntry e(std::string(560, 'D'));
  // With no NUL anywhere in the record, the directory has no end of its own. Reading must stop at
  // the field's 522 bytes and not run on into NewHMP.
  EXPECT_FALSE(e.BaseDirFits());
  EXPECT_EQ(e.BaseDir(), std::string(522, 'D'));
  e.SetBaseDir(std::string(600, 'E'));  // cut so that the NUL still fits
  EXPECT_EQ(e.BaseDir(), std::string(521, 'E'));
  // The 38 bytes behind the directory, 4 + 2 + 32, still hold the old filler, so the overlong text
  // did not spill out of its field.
  EXPECT_EQ(e.Bytes().substr(522), std::string(38, 'D'));
}

}  // namespace
}  // namespace korven
