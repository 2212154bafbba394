// GUIDEPAK and AREABILD as executables without a terminal.
#include <gtest/gtest.h>

#include "testkit/board.h"
#include "testkit/exec.h"

namespace {

std::map<std::string, std::string> DriveC(const testkit::Board& board) {
  return {{"KORVEN_DRIVE_C", board.dir()}};
}

TEST(TextCompilersExecutable, GuidepakCompilesSortsAndCopies) {
  testkit::Board board;
  auto lines = testkit::Board::standardConfig();
  lines[28] = "C:\\";
  lines[110] = "C:\\HOST\\";
  board.config(lines);
  board.mkdir("HOST");
  board.write("HELP.TXT",
              "\xE0ZED\r\nz\xEA\r\n\xE0"
              "ALPHA\r\na\xEA\r\n");
  // No command line: the name comes from the prompt.
  const auto r = testkit::runExecutable("guidepak", {}, board.dir(), "help\r", DriveC(board));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Enter the Help File to be Compiled [.TXT] help\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\xCE\xB1ZED\n"), std::string::npos) << r.out;  // the mark as its glyph
  EXPECT_NE(r.out.find("Sorting ... Done.\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("help.IND copied to C:\\HOST\\help.IND.\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("GUIDEPAK completed.\n"), std::string::npos) << r.out;
  const std::string index = board.read("help.IND");
  // Each entry is a 20-byte key and two little-endian 16-bit line numbers, 24 bytes, so two make
  // 48. The length is given because the literal contains zero bytes, which would end it early.
  EXPECT_EQ(
      index,
      std::string("ALPHA               \x02\x00\x02\x00ZED                 \x01\x00\x01\x00", 48));
  EXPECT_EQ(board.read("HOST/help.IND"), index);
  EXPECT_EQ(board.read("HOST/help.RND"), board.read("help.RND"));
  // Two text lines of 80 bytes; the topic lines are not stored.
  EXPECT_EQ(board.read("help.RND").size(), 160u);
}

TEST(TextCompilersExecutable, AreabildConvertsAndCopies) {
  testkit::Board board;
  board.config(testkit::Board::standardConfig());
  board.mkdir("HUBHOME");
  std::string text;
  // The lengths add up to the 912 bytes reported below: 9 names of 2 bytes, 90 of 3 and 156 of 4,
  // which is 18 + 270 + 624.
  for (int i = 1; i <= 255; ++i) text += "S" + std::to_string(i) + "\r\n";
  board.write("SECTIONS.TXT", text);
  const auto r = testkit::runExecutable("areabild", {}, board.dir(), "", DriveC(board));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("AREABILD                               255\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("S255\n\n\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n912 bytes in 255 lines converted.\n\n"
                       "SECTIONS.RND copied to C:\\HUBHOME\\SECTIONS.RND\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(board.read("SECTIONS.RND").size(), 255u * 80);
  EXPECT_EQ(board.read("SECTIONS.RND").substr(0, 80), "S1" + std::string(78, ' '));
  EXPECT_EQ(board.read("HUBHOME/SECTIONS.RND"), board.read("SECTIONS.RND"));
}

}  // namespace
