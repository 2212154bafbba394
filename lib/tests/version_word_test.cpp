/*
 * Checks how the 16-bit word at a byte offset in a file's first record is read, and how absent
 * data is reported.
 */
#include "lib/version_word.h"

#include <gtest/gtest.h>

#include <string>

#include "testkit/board.h"

namespace korven {
namespace {

TEST(FirstRecordWord, LittleEndianWordOfRecordOne) {
  std::string users(1024, '\0');
  users[445] = 0x00;
  users[446] = 0x02;  // 512
  users[512 + 445] = 0x07;  // record 2 is never looked at
  std::string messages(256, '\0');
  messages[122] = char(0xFF);
  messages[123] = char(0xFF);
  testkit::Board board;
  board.write("USERS", users);
  board.write("MESSAGES.TXT", messages);
  board.write("EMPTY", "");
  // The file ends before offset 445, and its 0x01 bytes show that the 0 comes from no stored byte.
  // An empty file gives nullopt instead, and a missing one throws.
  board.write("SHORT", std::string(10, '\x01'));
  testkit::Session s(board);
  EXPECT_EQ(FirstRecordWord(s.m(), "USERS", 512, 445), kFormatVersion);
  EXPECT_EQ(FirstRecordWord(s.m(), "MESSAGES.TXT", 128, 122), -1);
  EXPECT_EQ(FirstRecordWord(s.m(), "EMPTY", 512, 445), std::nullopt);
  EXPECT_EQ(FirstRecordWord(s.m(), "SHORT", 512, 445), 0);
  EXPECT_THROW(FirstRecordWord(s.m(), "MISSING", 512, 445), pc::FileFault);
}

}  // namespace
}  // namespace korven
