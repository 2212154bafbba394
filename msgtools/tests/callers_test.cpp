/*
 * Drives run_callers on a test board with typed keys, then compares MESSAGES.TXT byte for byte and
 * the screen row by row. MessagesTxt builds both the base before a run and the one expected after
 * it, so a changed byte outside the count fails the comparison. The fixture's Run leaves its
 * session open for Row to read, so a Run has to come before the first Row. Two tests build
 * sessions themselves, to change the base during input or to make a write fail, and the last one
 * runs the executable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "testkit/board.h"
#include "testkit/exec.h"
#include "testkit/keys_script.h"
#include "testkit/screen.h"

int run_callers(pc::Machine&, const std::vector<std::string>&);

namespace {

std::string Le32(int32_t v) {
  const auto u = uint32_t(v);
  return {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
}
// The step of 31 is odd, so no two bytes within 256 positions are equal and a shifted field shows
// up. Another seed moves every byte by a multiple of 7, which tells two fillings apart.
std::string Pattern(std::size_t n, int seed) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += char(seed * 7 + 31 * int(i));
  return s;
}
// The base header with CallerCount at offset 31, then a record of text.
std::string MessagesTxt(int32_t callers, int seed = 1) {
  // 31 + 4 + 93 bytes make the 128-byte header, and the text record brings the file to 256. The
  // default seed gives the same filling for each count, so two calls differ in the four count
  // bytes alone.
  return Pattern(31, seed) + Le32(callers) + Pattern(93, seed + 1) + Pattern(128, 9);
}

class Callers : public ::testing::Test {
 protected:
  void SetUp() override {
    auto lines = testkit::Board::standardConfig();
    // The directory in this config line is where the program looks for its base. Board paths such
    // as DATA/MESSAGES.TXT name the same place.
    lines[28] = "C:\\DATA\\";
    board.config(lines);
  }
  // A new session replaces the last one, so screen and beeper start afresh while the board's files
  // stay.
  int Run(const std::string& keys) {
    session = std::make_unique<testkit::Session>(board, keys);
    return session->run(run_callers);
  }
  std::string Row(int row) { return testkit::rowText(session->m(), row); }

  testkit::Board board;
  std::unique_ptr<testkit::Session> session;
};

TEST_F(Callers, ReplacesTheCountAndNothingElse) {
  const struct {
    std::string keys;
    int32_t stored;
    std::string report;
  } cases[] = {
      {"{Enter}", 0, "Record changed to 0."},
      {"-5{Enter}", -5, "Record changed to-5."},
      {"2147483647{Enter}", 2147483647, "Record changed to 2147483647."},
      // Not whole numbers, or beyond 32 bits: asked for again.
      {"1.5{Enter}x{Enter}2147483648{Enter}77{Enter}", 77, "Record changed to 77."},
  };
  for (const auto& c : cases) {
    board.write("DATA/MESSAGES.TXT", MessagesTxt(1234));
    EXPECT_EQ(Run(c.keys), 0) << c.keys;
    EXPECT_EQ(board.read("DATA/MESSAGES.TXT"), MessagesTxt(c.stored)) << c.keys;
    EXPECT_EQ(Row(1), std::string(35, ' ') + "CALLERS");
    EXPECT_EQ(Row(12), "The current #callers is 1234.");
    EXPECT_EQ(Row(13), "");
    EXPECT_EQ(testkit::cells(session->m(), 14, 1, 10), "New value ");
    // The report is found from the cursor, which rests on the row below it, because refused
    // answers push it further down: the last case asks four times before 77 is taken.
    const int reportRow = testkit::cursor(session->m()).row - 1;
    EXPECT_EQ(Row(reportRow), c.report) << c.keys;
    EXPECT_EQ(Row(reportRow - 1), "") << c.keys;
  }
}

TEST_F(Callers, KeepsWhatTheHostWroteMeanwhileInTheOtherFields) {
  board.write("DATA/MESSAGES.TXT", MessagesTxt(1234));
  testkit::Session s(board);
  // The host counts a caller while the operator is typing.
  s.m().setKeys(testkit::keysAfter(
      [&] { board.write("DATA/MESSAGES.TXT", MessagesTxt(1235, 5)); }, "500{Enter}"));
  EXPECT_EQ(s.run(run_callers), 0);
  EXPECT_EQ(testkit::rowText(s.m(), 12), "The current #callers is 1234.");
  // Seed 5 and the count 500 together show that the host's later bytes survived and just the count
  // was replaced. A header kept from before the question and written back whole would bring seed 1
  // back.
  EXPECT_EQ(board.read("DATA/MESSAGES.TXT"), MessagesTxt(500, 5));
}

TEST_F(Callers, AMissingBaseIsTheStandardStop) {
  // A missing base ends with status 0, unlike the faults below, which end with 1, and the base
  // must not be created.
  EXPECT_EQ(Run("1{Enter}"), 0);
  EXPECT_EQ(Row(12), "File C:\\DATA\\MESSAGES.TXT couldn't be found!  CALLERS terminated.");
  EXPECT_FALSE(board.exists("DATA/MESSAGES.TXT"));
}

TEST_F(Callers, RefusesABaseTooShortForItsHeader) {
  // 127 bytes is the longest file that still lacks a whole header, one below the limit of 128 that
  // passes further down.
  for (const std::string& base : {std::string(), Pattern(10, 3), Pattern(127, 3)}) {
    board.write("DATA/MESSAGES.TXT", base);
    EXPECT_EQ(Run("5{Enter}"), 1) << base.size();
    EXPECT_EQ(board.read("DATA/MESSAGES.TXT"), base) << base.size();
    EXPECT_EQ(Row(12), "C:\\DATA\\MESSAGES.TXT holds no whole base header.  CALLERS terminated.");
    EXPECT_EQ(Row(14), "") << base.size();  // nothing asked
    EXPECT_EQ(session->m().speaker.beeps(), 1);
  }
  // A header and nothing after it is a whole base header.
  board.write("DATA/MESSAGES.TXT", MessagesTxt(9).substr(0, 128));
  EXPECT_EQ(Run("5{Enter}"), 0);
  EXPECT_EQ(board.read("DATA/MESSAGES.TXT"), MessagesTxt(5).substr(0, 128));
}

TEST_F(Callers, AFailedWriteStopsBelowTheAnswerNamingTheFile) {
  board.write("DATA/MESSAGES.TXT", MessagesTxt(1234));
  session = std::make_unique<testkit::Session>(board, "77{Enter}");
  // The first write is the one that fails, and the base must come out with its old count.
  session->m().dos.failWriteAfter(1);
  EXPECT_EQ(session->run(run_callers), 1);
  EXPECT_EQ(board.read("DATA/MESSAGES.TXT"), MessagesTxt(1234));
  EXPECT_EQ(Row(12), "The current #callers is 1234.");
  EXPECT_EQ(Row(14), "New value 77");
  EXPECT_EQ(Row(15), "Cannot write C:\\DATA\\MESSAGES.TXT: the disk is full.  CALLERS terminated.");
  EXPECT_EQ(session->m().speaker.beeps(), 1);
}

TEST_F(Callers, RunsAsAnExecutableWithoutATerminal) {
  board.write("DATA/MESSAGES.TXT", MessagesTxt(1234));
  const auto r = testkit::runExecutable("callers", {}, board.dir(), "-5\n",
                                        {{"KORVEN_DRIVE_C", board.dir()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(board.read("DATA/MESSAGES.TXT"), MessagesTxt(-5));
  EXPECT_NE(r.out.find("\nThe current #callers is 1234.\n\nNew value -5\n\nRecord changed to-5.\n"),
            std::string::npos)
      << r.out;
}

}  // namespace
