/*
 * Runs the DOS-style file search against scratch boards. A first call with a mask fills a search
 * record, later calls walk on from that same record, and name, size and date are read out of it
 * until the next call replaces them. The result must be checked before anything is read, since
 * only 0 means that a file was found.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "catalog/dir_search.h"
#include "testkit/board.h"

namespace {

TEST(DirSearch, FindsPlainFilesInNameOrderWithTheirData) {
  testkit::Board board;
  board.mkdir("DL");
  board.write("DL/b.zip", "12345");
  board.write("DL/a.txt", "x");
  board.mkdir("DL/SUB");
  // Neither the directory nor this name, which does not fit 8.3, may turn up in the walk.
  board.write("DL/not-an-8.3-name.text", "x");
  testkit::Session s(board);
  korven::DirSearch dta;
  int result = -9;
  korven::FindFirst(s.m(), dta, "DL\\*.*", 0, result);
  ASSERT_EQ(result, 0);
  std::string buf(12, ' ');
  int len = 0;
  korven::FoundName(dta, buf, len);
  EXPECT_EQ(buf.substr(0, len), "A.TXT");
  korven::FindNext(s.m(), dta, result);
  ASSERT_EQ(result, 0);
  korven::FoundName(dta, buf, len);
  EXPECT_EQ(buf.substr(0, len), "B.ZIP");
  int32_t size = 0;
  korven::FoundSizeLong(dta, size);
  EXPECT_EQ(size, 5);
  int month, day, year;
  korven::FoundDate(dta, month, day, year);
  EXPECT_GE(year, 1980);
  EXPECT_TRUE(month >= 1 && month <= 12);
  korven::FindNext(s.m(), dta, result);
  // Both plain files are used up; 18 is DOS's code for no more files.
  EXPECT_EQ(result, 18);
}

TEST(DirSearch, EdgeCases) {
  testkit::Board board;
  testkit::Session s(board);
  korven::DirSearch dta;
  int result = 0;
  korven::FindFirst(s.m(), dta, "", 0, result);
  EXPECT_EQ(result, -1);
  korven::FindFirst(s.m(), dta, "NOWHERE\\*.*", 0, result);
  EXPECT_EQ(result, 3);
  std::string small(11, ' ');
  int len = 0;
  korven::FoundName(dta, small, len);
  EXPECT_EQ(len, -1);
  EXPECT_EQ(small, std::string(11, ' '));
}

TEST(DirSearch, Attributes) {
  testkit::Board board;
  board.write("RO.TXT", "x");
  board.write("RW.TXT", "x");
  chmod(board.path("RO.TXT").c_str(), 0444);
  testkit::Session s(board);
  int attr = -1;
  korven::GetFileAttr(s.m(), "RO.TXT", attr);
  EXPECT_EQ(attr & 1, 1);
  korven::GetFileAttr(s.m(), "RW.TXT", attr);
  EXPECT_TRUE(attr == 0 || attr == 32);
  korven::GetFileAttr(s.m(), "", attr);
  EXPECT_EQ(attr, 0);
  korven::GetFileAttr(s.m(), "MISSING", attr);
  // The same 0 as a file without attributes, so attr alone cannot tell that a file is missing.
  EXPECT_EQ(attr, 0);
}

}  // namespace
