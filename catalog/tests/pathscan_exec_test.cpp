// The pathscan executable without a terminal: keys on standard input.
#include <gtest/gtest.h>

#include "testkit/board.h"
#include "testkit/exec.h"

namespace {

TEST(PathscanExecutable, DeletesTheOneUnlistedFileOfTheChosenPath) {
  testkit::Board board;
  board.write("DIR.IND", "");
  board.mkdir("DL");
  board.write("DL/NEW.ZIP", "twelve bytes");
  auto lines = testkit::Board::standardConfig();
  lines[25] = "C:\\OTHER\\;C:\\DL";
  board.config(lines, 148);
  // Path 2, no printer, delete: yes, another path: no. One file, so no key is
  // taken by the scan's test for a waiting key.
  const testkit::ExecResult r = testkit::runExecutable("pathscan", {}, board.dir(), "2\rnyn",
                                                       {{"KORVEN_DRIVE_C", board.dir()}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\n1 files were checked.\n 1 wasn't found in your DIR file.\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Delete this file (y/N) ? Yes\nC:\\DL\\NEW.ZIP deleted.\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Check another path (Y/n) ? No"), std::string::npos) << r.out;
  EXPECT_FALSE(board.exists("DL/NEW.ZIP"));
}

}  // namespace
