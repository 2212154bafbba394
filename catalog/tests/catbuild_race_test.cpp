// Two catbuild processes on one board, started at random offsets: one build
// runs at a time, the other stops before it changes anything and says so,
// and no round leaves an output missing, torn or from a mix of builds.
#include <gtest/gtest.h>

#include <cstdio>

#include "catalog/tests/catbuild_test_board.h"
#include "testkit/exec.h"

namespace catbuild_test {
namespace {

// Enough entries for the builds to overlap, few enough for CI.
void Fixture(const testkit::Board& b) {
  auto c = CatbuildBoard::Defaults();
  b.config(c, 145);
  std::string text = "H1\r\nH2\r\n", history;
  char name[16];
  for (int i = 3000; i >= 1; --i) {
    std::snprintf(name, sizeof name, "F%07d ZIP", i);
    text += std::string(name) + "       1 01-01-92 UT\r\n" + "         description\r\n";
  }
  // The history a build keeps as it is (every name, in name order), so one
  // build or two in a row leave the same FILEHIST.RND and FILEHIST.BAK.
  for (int i = 1; i <= 3000; ++i) {
    std::snprintf(name, sizeof name, "F%07d ZIP", i);
    history += HistBytes(name, i % 7, "\x5C\x01\x02");
  }
  b.write("DIRLIST", text);
  b.write("FILEHIST.RND", history);
  b.mkdir("HOST");
}

TEST(CatbuildTwice, OneBuildRunsAtATimeAndTheOtherStopsUntouched) {
  // What one build alone makes; a second build after it makes the same.
  testkit::Board alone;
  Fixture(alone);
  const std::map<std::string, std::string> env = {{"KORVEN_DRIVE_C", alone.dir()}};
  ASSERT_EQ(testkit::runExecutable("catbuild", {}, alone.dir(), "", env).status, 0);
  const auto built = alone.files();
  ASSERT_EQ(testkit::runExecutable("catbuild", {}, alone.dir(), "", env).status, 0);
  ASSERT_EQ(alone.files(), built);

  int refused = 0;
  for (uint32_t round = 1; round <= 8; ++round) {
    testkit::Board b;
    Fixture(b);
    const testkit::ExecRun run{"catbuild", {}, b.dir(), "", {{"KORVEN_DRIVE_C", b.dir()}}};
    const auto results = testkit::runConcurrently({run, run}, round, 60000);
    int completed = 0;
    for (const testkit::ExecResult& r : results) {
      if (r.status == 0 && r.out.find("CATBUILD completed.") != std::string::npos) {
        ++completed;
        continue;
      }
      ++refused;
      EXPECT_NE(r.out.find("CATBUILD terminated."), std::string::npos)
          << "round " << round << ", status " << r.status << ":\n" << r.out << r.err;
    }
    EXPECT_GE(completed, 1) << "round " << round;
    // Two builds one after the other, or one alone: the same files either way.
    EXPECT_EQ(b.files(), built) << "round " << round;
  }
  // Offsets of up to 60 ms against builds that take longer: some rounds overlap.
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace catbuild_test
