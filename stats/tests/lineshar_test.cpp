/*
 * Checks how the calls in CALLERS are divided among the nodes, from number formatting up to the
 * finished screen. The in-process runs set up a board first, then open a session on it, run the
 * program and compare screen rows counted from 1. The last test starts the executable instead and
 * reads the screen from its standard output. Spinner, formatting and large counts are tested by
 * direct calls, without a log of that length.
 */
#include "stats/lineshar.h"

#include <gtest/gtest.h>

#include <sstream>

#include "testkit/board.h"
#include "testkit/exec.h"
#include "testkit/screen.h"

int run_lineshar(pc::Machine&, const std::vector<std::string>&);

namespace {

using korven::lineshar::FormatCountPlain;
using korven::lineshar::SpinnerFor;

// Every entry adds its length plus two bytes for CR LF, which the byte totals in the reports
// include; an empty entry still makes a line.
std::string Log(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

std::vector<std::string> Rows(pc::Machine& m, int from, int to) {
  std::vector<std::string> rows;
  for (int r = from; r <= to; ++r) rows.push_back(testkit::rowText(m, r));
  return rows;
}

TEST(Lineshar, FormatCountPlainGroupsThreesWithoutLeadingMarks) {
  const struct {
    int64_t v;
    int width;
    std::string out;
  } cases[] = {
      {0, 0, "0"},          {999, 0, "999"},           {1234, 0, "1,234"},
      {1234567, 0, "1,234,567"}, {4294967295, 0, "4,294,967,295"}, {5, 4, "   5"},
      {1000, 12, "       1,000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatCountPlain(c.v, c.width), c.out) << c.v;
}

// Turn n = lines / 300 takes character (n - 1) mod 4 of | / - \, so 1500 lines, turn 5, are back
// at '|'. Between multiples of 300 there is no character at all.
TEST(Lineshar, TheSpinnerTurnsEveryThreeHundredLines) {
  const std::pair<uint32_t, std::optional<char>> cases[] = {
      {1, std::nullopt}, {299, std::nullopt}, {300, '|'},  {301, std::nullopt},
      {600, '/'},        {900, '-'},          {1200, '\\'}, {1500, '|'},
  };
  for (const auto& [lines, spin] : cases) EXPECT_EQ(SpinnerFor(lines), spin) << lines;
}

TEST(Lineshar, CountsTheCallsOfEachNodeAndPrintsTheirShares) {
  testkit::Board board;
  // The mark in the LONG line starts at column 266; if it were seen, there would be a seventh call
  // and a line for node 4. The closing empty entry is the tenth line.
  const std::string log = Log({
      "JOHN DOE      01-05-92 @ 10:00  Node 1",
      "   Node 5 in a line of the call's block is no call",
      "MARY SMITH    01-05-92 @ 11:00  Node 3",
      "BOB           Node 12",  // one character: node 1
      "ANN           Node 0",
      "SUE           Node x",
      "TIM           Node ",
      "joe           node 2",  // the mark is case-sensitive
      "LONG " + std::string(260, '.') + "Node 4",  // beyond column 255
      "",
  });
  board.write("CALLERS", log);
  testkit::Session s(board);
  s.m().con.cursorShape(6, 7);
  bool hiddenWhileReading = false;
  // Each I/O call overwrites the flag, so it ends up holding the cursor state at the last one.
  s.m().dos.setIoHook([&] { hiddenWhileReading = s.m().bios.cursorHidden(); });
  EXPECT_EQ(s.run(run_lineshar), 0);
  EXPECT_TRUE(hiddenWhileReading);
  // The marks 0, x and the missing character count as calls but get no share line: nodes 1 and 3
  // have 2/6 and 1/6, and the shares shown add up to only 50%. Node 2 had no call, yet is listed
  // because the list runs up to node 3.
  const std::vector<std::string> expected{
      "",
      "3 nodes were found in 10 lines (" + std::to_string(log.size()) + " bytes) in CALLERS.",
      "",
      "Out of 6 calls:",
      "",
      "33.33% were to Node 1.",
      "0.00% were to Node 2.",
      "16.67% were to Node 3.",
      "",
      "",
  };
  EXPECT_EQ(Rows(s.m(), 1, 10), expected);
  const testkit::Cursor c = testkit::cursor(s.m());
  EXPECT_EQ(c.row, 10);
  EXPECT_TRUE(c.visible);
  EXPECT_EQ(s.m().bios.cursor(0).startLine, 6);
  EXPECT_EQ(s.m().bios.cursor(0).endLine, 7);
}

TEST(Lineshar, ALogWithoutCallsGivesNoShareLines) {
  testkit::Board board;
  board.write("CALLERS", Log({" detail", "  another"}));
  testkit::Session s(board);
  s.m().con.locate(4, 1);  // the output starts where the cursor is
  EXPECT_EQ(s.run(run_lineshar), 0);
  const std::vector<std::string> expected{
      "", "0 nodes were found in 2 lines (20 bytes) in CALLERS.", "", "Out of 0 calls:", "", "", "",
  };
  EXPECT_EQ(Rows(s.m(), 4, 10), expected);
}

TEST(Lineshar, AMissingLogStopsWithExitCodeOne) {
  testkit::Board board;
  testkit::Session s(board);
  EXPECT_EQ(s.run(run_lineshar), 1);
  EXPECT_EQ(testkit::rowText(s.m(), 12), "File CALLERS wasn't found!  LINESHAR terminated.");
  EXPECT_EQ(s.m().speaker.log().size(), 3u);
  EXPECT_EQ(testkit::rowText(s.m(), 1), "");
}

TEST(Lineshar, ALogThatCannotBeReadIsAnOrderlyStop) {
  testkit::Board board;
  // A directory of that name exists but cannot be opened as a file, so the run gets past the
  // missing-file stop and fails after the reading message.
  board.mkdir("CALLERS");
  testkit::Session s(board);
  s.m().con.cursorShape(6, 7);
  EXPECT_EQ(s.run(run_lineshar), 1);
  EXPECT_EQ(testkit::rowText(s.m(), 2), "Reading CALLERS ...");
  EXPECT_EQ(testkit::rowText(s.m(), 3),
            "Cannot open CALLERS: access was denied.  LINESHAR terminated.");
  EXPECT_TRUE(testkit::cursor(s.m()).visible);
}

TEST(Lineshar, CountsPastSixteenBits) {
  korven::lineshar::CallShares shares;
  shares.calls = 65535;
  shares.perNode[2] = 65535;
  korven::lineshar::CountLine(shares, "A Node 2");
  EXPECT_EQ(shares.calls, 65536u);
  EXPECT_EQ(shares.perNode[2], 65536u);
  // 65700 cut to 16 bits would be 164, no multiple of 300, and give no character.
  EXPECT_EQ(korven::lineshar::SpinnerFor(65700), '-');  // the 219th turn
  EXPECT_EQ(korven::lineshar::FormatCountPlain(65536, 12), "      65,536");
}

TEST(Lineshar, RunsAsAnExecutableWithoutATerminal) {
  testkit::Board board;
  board.write("CALLERS", Log({"A Node 1", "B Node 2", "C Node 2"}));
  const auto r = testkit::runExecutable("lineshar", {}, board.dir());
  EXPECT_EQ(r.status, 0) << r.err;
  std::istringstream screen(r.out);
  std::vector<std::string> rows;
  for (std::string row; std::getline(screen, row);) rows.push_back(row);
  ASSERT_EQ(rows.size(), 25u);
  // The vector counts from 0, so rows[1] is screen row 2.
  EXPECT_EQ(rows[1], "2 nodes were found in 3 lines (30 bytes) in CALLERS.");
  EXPECT_EQ(rows[5], "33.33% were to Node 1.");
  EXPECT_EQ(rows[6], "66.67% were to Node 2.");
}

}  // namespace
