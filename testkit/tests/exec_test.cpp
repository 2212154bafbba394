// Several executables started at once: each gets its own input and its own
// result, in the order of the runs, however their starts fall.
#include "testkit/exec.h"

#include <gtest/gtest.h>

#include "testkit/board.h"

namespace {

TEST(RunConcurrently, EveryRunGetsItsOwnInputAndResult) {
  testkit::Board first, waiting, second;
  std::string user(512, '\0');  // READMRK asks for its pointer only with a USERS of version 512
  user[445] = '\0';
  user[446] = '\2';
  waiting.write("USERS", user);
  const std::vector<testkit::ExecRun> runs = {
      {"evntclok", {"12-25-92", "23:30"}, first.dir(), "", {}},
      // Waits for a key: it ends only when its own input does, which no
      // other child may keep open.
      {"penswap", {}, waiting.dir(), "", {}},
      {"evntclok", {"01-01-93", "00:00"}, second.dir(), "", {}},
  };
  for (uint32_t seed : {1u, 2u, 3u}) {
    const auto results = testkit::runConcurrently(runs, seed);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].status, 0) << seed;
    EXPECT_EQ(results[1].status, 3) << seed;
    EXPECT_NE(results[1].err.find("The input ended"), std::string::npos) << seed;
    EXPECT_EQ(results[2].status, 0) << seed;
    EXPECT_EQ(first.read("EVENTDUE.TIM"), "12-25-92\r\n23:30\r\n");
    EXPECT_EQ(second.read("EVENTDUE.TIM"), "01-01-93\r\n00:00\r\n");
  }
}

}  // namespace
