// The intake executable without a terminal.
#include <gtest/gtest.h>

#include "catalog/tests/intake_test_board.h"
#include "testkit/exec.h"

namespace intake_test {
namespace {

TEST(IntakeExecutable, AppendsTheEntriesOfAMask) {
  IntakeBoard b;
  b.board.mkdir("UP");
  b.File("UP/GAME.ZIP", 10, 1999, 12, 31);
  b.File("UP/NOTES.TXT", 5, 2003, 5, 7);
  // The program runs as a process of its own, so drive C is pointed at the board through the
  // environment. The mask is given in lower case and must still find GAME.ZIP while passing over
  // NOTES.TXT.
  const testkit::ExecResult r = testkit::runExecutable("intake", {"up\\*.zip"}, b.board.dir(), "",
                                                       {{"KORVEN_DRIVE_C", b.board.dir()}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(b.Intake(), Lines({"GAME     ZIP      10 12-31-99 ??", kDescription}));
  // There is no screen to read here, so the captured output is searched for each piece.
  EXPECT_NE(r.out.find("[Files Added]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("GAME     ZIP      10 12-31-99 ??"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("No more matching files.  INTAKE completed.  You should now run DIRWEAV N."),
            std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace intake_test
