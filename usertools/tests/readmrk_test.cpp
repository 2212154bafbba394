/*
 * Checks that run_readmrk stores one typed number in bytes 79 to 82 of every 512-byte USERS record
 * and changes no other byte. Each test builds its records with userBytes, types through a
 * testkit::Session, then reads the file and the screen back. The refusals, for a file of another
 * version, an absent one or one held elsewhere, must leave the file as it was or still absent.
 */
#include <gtest/gtest.h>

#include "membmgr/user_record.h"
#include "platform/files.h"
#include "testkit/board.h"
#include "testkit/screen.h"

// Declared outside the unnamed namespace: inside it, this would name another function that nothing
// defines.
int run_readmrk(pc::Machine&, const std::vector<std::string>&);

namespace {

// The version is stored low byte first: 512 puts 0 at 445 and 2 at 446. A name is filled or cut to
// 31 bytes.
std::string userBytes(const std::string& name, int16_t version, char filler) {
  std::string rec(512, filler);
  const std::string padded = (name + std::string(31, ' ')).substr(0, 31);
  rec.replace(0, 31, padded);
  rec[445] = char(version & 0xFF);
  rec[446] = char((version >> 8) & 0xFF);
  return rec;
}

// n counts from 1. The bytes are joined unsigned and only then turned signed, so FB FF FF FF reads
// as -5.
int32_t hmpOf(const std::string& file, int n) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(file.data()) + (n - 1) * 512 + 79;
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

TEST(Readmrk, SetsEveryPointerAndKeepsEveryOtherByte) {
  testkit::Board board;
  // Versions 0 and 7 in the later records are accepted, so only the first record's version counts.
  // The differing fillers would show bytes moved between records.
  const std::string before =
      userBytes("SYSOP", 512, 'a') + userBytes("ANNA BELL", 0, 'b') + userBytes("CARL", 7, 'c');
  board.write("users", before);  // found whatever the case of its name
  testkit::Session s(board, "-5{Enter}");
  EXPECT_EQ(s.run(run_readmrk), 0);

  const std::string after = board.read("users");
  ASSERT_EQ(after.size(), before.size());
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(hmpOf(after, n), -5);  // out of the prompt's range: kept
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (i % 512 >= 79 && i % 512 < 83) continue;
    ASSERT_EQ(after[i], before[i]) << "byte " << i;
  }
  EXPECT_EQ(testkit::rowText(s.m(), 12), "New HMP (0-9,999,999) -5");
  EXPECT_EQ(testkit::rowText(s.m(), 13), "SYSOP");
  EXPECT_EQ(testkit::rowText(s.m(), 14), "ANNA BELL");
  EXPECT_EQ(testkit::rowText(s.m(), 15), "CARL");
  EXPECT_EQ(testkit::cursor(s.m()).row, 17);
  EXPECT_EQ(testkit::attrAt(s.m(), 1, 1), 0x13);
  EXPECT_EQ(s.m().con.borderColor(), 1);
}

TEST(Readmrk, RefusesAFileOfAnotherVersion) {
  testkit::Board board;
  const std::string before = userBytes("SYSOP", 511, ' ');
  board.write("USERS", before);
  testkit::Session s(board, "100{Enter}");
  EXPECT_EQ(s.run(run_readmrk), 0);
  EXPECT_EQ(board.read("USERS"), before);
  EXPECT_EQ(testkit::rowText(s.m(), 13), "This isn't a version 5.12 USERS file!");
  EXPECT_EQ(s.m().speaker.beeps(), 1);
}

TEST(Readmrk, AMissingUsersIsTheStandardStopAndIsNeverCreated) {
  testkit::Board board;
  testkit::Session s(board, "0{Enter}");
  EXPECT_EQ(s.run(run_readmrk), 0);
  EXPECT_FALSE(board.exists("USERS"));
  EXPECT_EQ(testkit::rowText(s.m(), 12), "File USERS couldn't be found!  READMRK terminated.");
  EXPECT_EQ(testkit::rowText(s.m(), 13), "");  // no value was asked for
  EXPECT_EQ(testkit::attrAt(s.m(), 12, 1), 0x13);
}

TEST(Readmrk, AUsersHeldByANodeIsRefusedWithStatus1) {
  testkit::Board board;
  const std::string before = userBytes("SYSOP", 512, 'a');
  board.write("USERS", before);
  pc::Machine node(board.options());
  // This handle has to stay open through the run, as it is what brings status 1.
  pc::RecordFile held(node.dos, "USERS", 512, pc::Share::Shared);
  testkit::Session s(board, "9{Enter}");
  EXPECT_EQ(s.run(run_readmrk), 1);
  EXPECT_EQ(board.read("USERS"), before);
  EXPECT_EQ(testkit::rowText(s.m(), 12), "New HMP (0-9,999,999) 9");
  EXPECT_EQ(testkit::rowText(s.m(), 13).rfind("Cannot open USERS", 0), 0u)
      << testkit::rowText(s.m(), 13);
  EXPECT_NE(testkit::screenText(s.m()).find("READMRK terminated."), std::string::npos);
  EXPECT_EQ(s.m().speaker.beeps(), 1);
}

}  // namespace
