/*
 * Runs evntclok inside an emulated session and as a real executable. The first argument becomes
 * the date line of EVENTDUE.TIM and the remaining ones, joined and in upper case, the second line;
 * without a time the program shows its usage, still exits with 0 and writes no file.
 */
#include <gtest/gtest.h>

#include "testkit/board.h"
#include "testkit/exec.h"
#include "testkit/screen.h"

int run_evntclok(pc::Machine&, const std::vector<std::string>&);

namespace {

TEST(Evntclok, WritesTheDateAndTheRestOfTheLine) {
  const struct {
    std::vector<std::string> args;
    std::string file;
  } cases[] = {
      {{"12-25-92", "23:30"}, "12-25-92\r\n23:30\r\n"},
      {{"12-25-92", "23:30", "now"}, "12-25-92\r\n23:30 NOW\r\n"},
      {{"  12-25-92  ", "  23:30:15 "}, "12-25-92\r\n23:30:15\r\n"},
  };
  for (const auto& c : cases) {
    testkit::Board board;
    // Longer than the new contents, so a file that is not cut shows up.
    board.write("EVENTDUE.TIM", "an older file that is much longer\r\n");
    testkit::Session s(board);
    EXPECT_EQ(s.run(run_evntclok, c.args), 0);
    EXPECT_EQ(board.read("EVENTDUE.TIM"), c.file);
    EXPECT_EQ(s.m().speaker.beeps(), 0);
  }
}

TEST(Evntclok, WithoutATimeShowsTheUsageAndWritesNothing) {
  for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"12-25-92"}}) {
    testkit::Board board;
    testkit::Session s(board);
    EXPECT_EQ(s.run(run_evntclok, args), 0);
    EXPECT_FALSE(board.exists("EVENTDUE.TIM"));
    EXPECT_EQ(testkit::rowText(s.m(), 1), "Usage:  EVNTCLOK mm-dd-yy hh:mm[:ss]");
    EXPECT_EQ(s.m().speaker.beeps(), 1);
  }
}

TEST(Evntclok, RunsAsAnExecutableWithoutATerminal) {
  testkit::Board board;
  auto r = testkit::runExecutable("evntclok", {"01-02-27", "04:05"}, board.dir());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(board.read("EVENTDUE.TIM"), "01-02-27\r\n04:05\r\n");
  // Without a terminal the 25 screen rows come out as lines without trailing blanks, so an empty
  // screen is 25 line ends and the usage text takes the place of the first empty row.
  EXPECT_EQ(r.out, std::string(25, '\n'));
  r = testkit::runExecutable("evntclok", {}, board.dir());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Usage:  EVNTCLOK mm-dd-yy hh:mm[:ss]\n" + std::string(24, '\n'));
}

}  // namespace
