// USERS on disk through the platform's record file: the record count and a
// partial last record, which is read zero-padded and written back only as far
// as the file reaches, so the file keeps its length.
#include <gtest/gtest.h>

#include <string>

#include "membmgr/user_record.h"
#include "platform/files.h"
#include "testkit/board.h"

namespace korven {
namespace {

TEST(UsersFile, RecordCountRoundsHalvesToEven) {
  struct Case {
    int64_t bytes, records;
  };
  const Case cases[] = {{0, 0}, {255, 0}, {256, 0}, {257, 1}, {768, 2}, {1280, 2}, {1792, 4}, {2048, 4}};
  for (const Case& c : cases)
    EXPECT_EQ(pc::recordCount(c.bytes, int(UserRecord::kLength)), c.records) << c.bytes;
}

TEST(UsersFile, PartialLastRecordIsReadZeroPaddedAndNeverWrittenBackWhole) {
  testkit::Board board;
  std::string bytes;
  for (int i = 0; i < 1792; ++i) bytes += static_cast<char>(i * 7 + 1);
  board.write("USERS", bytes);
  testkit::Session session(board);
  {
    pc::RecordFile users(session.m().dos, "USERS", int(UserRecord::kLength), pc::Share::Shared);
    ASSERT_EQ(users.count(), 4);
    UserRecord last(users.get(4));
    EXPECT_EQ(last.Bytes(), bytes.substr(1536) + std::string(256, '\0'));
    last.SetHMP(77);
    users.put(4, last.Bytes());
    users.flush();
  }
  const std::string after = board.read("USERS");
  ASSERT_EQ(after.size(), 1792u);
  std::string expected = bytes;
  expected.replace(1536 + 79, 4, std::string("\x4D\0\0\0", 4));
  EXPECT_EQ(after, expected);
}

}  // namespace
}  // namespace korven
