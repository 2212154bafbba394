// The download-history executables without a terminal.
#include <gtest/gtest.h>

#include "stats/tests/history_test_files.h"
#include "testkit/board.h"
#include "testkit/exec.h"

namespace stats_test {
namespace {

// A board with a history of two records: GAME.ZIP with count 4 (0x8004), dated 12-31-91, and
// NOTES.TXT with count 0 and no date. The tests compare the whole file with this start, so a stray
// change to the other record fails too.
struct ExecBoard {
  ExecBoard() {
    board.config(testkit::Board::standardConfig());
    board.write("FILEHIST.RND", Joined({HistRecord("GAME     ZIP", 0x8004, 91, 12, 31),
                                        HistRecord("NOTES    TXT", 0x8000)}));
  }
  testkit::ExecResult Run(const std::string& name, const std::string& input) {
    return testkit::runExecutable(name, {}, board.dir(), input, {{"KORVEN_DRIVE_C", board.dir()}});
  }
  testkit::Board board;
};

TEST(HistoryExecutables, TalyfeedCountsTheCallLog) {
  ExecBoard b;
  b.board.write("CALLERS", TextLines({"JOHN DOE   01-05-92 @ 10:15 Node 1", "  \xDE  GAME.ZIP 1k"}));
  const testkit::ExecResult r = b.Run("talyfeed", "1\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The logged download takes GAME.ZIP from 4 to 5, and the date of the call line before it
  // replaces the old one.
  EXPECT_EQ(b.board.read("FILEHIST.RND"), Joined({HistRecord("GAME     ZIP", 0x8005, 92, 1, 5),
                                                  HistRecord("NOTES    TXT", 0x8000)}));
  EXPECT_NE(r.out.find("\nGAME     ZIP\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Enter to Quit 1"), std::string::npos) << r.out;
}

TEST(HistoryExecutables, TallyfixSetsACount) {
  ExecBoard b;
  const testkit::ExecResult r = b.Run("tallyfix", "notes.txt\nN65535\n\n\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // 65535 - 32768 = 32767, stored as 0x7FFF. The name typed in lower case still finds its record,
  // whose date stays zero.
  EXPECT_EQ(b.board.read("FILEHIST.RND"), Joined({HistRecord("GAME     ZIP", 0x8004, 91, 12, 31),
                                                  HistRecord("NOTES    TXT", 0x7FFF)}));
  EXPECT_NE(r.out.find("Press Enter to Quit, otherwise enter a file to edit"), std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace stats_test
