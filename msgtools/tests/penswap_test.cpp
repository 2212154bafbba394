/*
 * Runs run_penswap with a search name and a new name typed at its two prompts, then compares
 * MESSAGES.IND with headers built byte by byte. Each test describes the base as Header values,
 * changes a copy to what the tool should leave, and turns both into bytes through the same helper,
 * so the host's bytes are checked along with the names. The screen rows carry the second half of
 * the proof: a line for each changed field, then a count of changed messages. Torn, large, missing
 * and locked bases cover the file handling.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "msgtools/tests/message_header_bytes.h"
#include "testkit/board.h"
#include "testkit/exec.h"
#include "testkit/screen.h"

int run_penswap(pc::Machine&, const std::vector<std::string>&);

namespace {

using msgtest::Header;
using msgtest::Headers;

class Penswap : public ::testing::Test {
 protected:
  // The session outlives the call so that Row, the cursor and the attributes can be read
  // afterwards. The board's files carry over from one run to the next.
  int Run(const std::string& keys) {
    session = std::make_unique<testkit::Session>(board, keys);
    return session->run(run_penswap);
  }
  std::string Row(int row) { return testkit::rowText(session->m(), row); }

  testkit::Board board;
  std::unique_ptr<testkit::Session> session;
};

TEST_F(Penswap, ReplacesWholeFieldsInBothNamesAndCountsEachMessageOnce) {
  // Message 3 matches in both names. Messages 2 and 4 hold near misses, a longer name, a longer
  // word and a leading blank, which a search inside the field would wrongly hit.
  const std::vector<Header> before = {
      {.number = 1, .name1 = "SMITH", .name2 = "ALL", .seed = 1},
      {.number = 2, .name1 = "JOHN SMITH", .name2 = "SMITH", .seed = 2},
      {.number = 3, .name1 = "SMITH", .name2 = "SMITH", .seed = 3},
      {.number = 4, .name1 = "SMITHY", .name2 = " SMITH", .seed = 4},
      {.number = 5, .name1 = "ALL", .name2 = "SYSOP", .seed = 5},
  };
  board.write("MESSAGES.IND", Headers(before));
  // The search is typed in small letters and the new name with blanks around it. The field must
  // receive JOHN DOE, in capitals and without the blanks.
  EXPECT_EQ(Run("smith{Enter}  John Doe  {Enter}"), 0);

  std::vector<Header> after = before;
  after[0].name1 = after[1].name2 = after[2].name1 = after[2].name2 = "JOHN DOE";
  EXPECT_EQ(board.read("MESSAGES.IND"), Headers(after));

  // The list has one line per changed field, so 3 stands twice, while the total counts messages:
  // four fields, 3 messages. The echo keeps the name as typed, leading blanks included.
  const std::vector<std::string> rows = {
      "Old Search Name smith",       "New Name   John Doe", " 1", " 2", " 3", " 3", "",
      "Name changed in 3  messages."};
  for (int r = 1; r <= 11; ++r) EXPECT_EQ(Row(r), "") << r;
  for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(Row(int(r) + 12), rows[r]) << r + 12;
  EXPECT_EQ(testkit::cursor(session->m()).row, 20);
  EXPECT_EQ(testkit::attrAt(session->m(), 1, 1), 0x13);
  EXPECT_EQ(testkit::attrAt(session->m(), 19, 1), 0x13);
}

TEST_F(Penswap, EmptyAndOverlongNames) {
  // 42 characters, of which the field keeps the first 31: "A REPLACEMENT NAME OF MORE THAN".
  const std::string longName = "A REPLACEMENT NAME OF MORE THAN THIRTY-ONE";
  const struct {
    std::string keys;
    std::vector<Header> before, after;
  } cases[] = {
      // An empty search name finds the blank fields.
      {"{Enter}sysop{Enter}",
       {{.number = 7, .name1 = "", .name2 = "ALL"}},
       {{.number = 7, .name1 = "SYSOP", .name2 = "ALL"}}},
      // An empty new name blanks the field.
      {"all{Enter}{Enter}",
       {{.number = 7, .name1 = "BOB", .name2 = "ALL"}},
       {{.number = 7, .name1 = "BOB", .name2 = ""}}},
      {"bob{Enter}" + longName + "{Enter}",
       {{.number = 7, .name1 = "BOB", .name2 = "ALL"}},
       {{.number = 7, .name1 = longName.substr(0, 31), .name2 = "ALL"}}},
  };
  for (const auto& c : cases) {
    board.write("MESSAGES.IND", Headers(c.before));
    EXPECT_EQ(Run(c.keys), 0) << c.keys;
    EXPECT_EQ(board.read("MESSAGES.IND"), Headers(c.after)) << c.keys;
    // With a single changed field the list is one line on row 14, a blank row follows, and the
    // total lands on row 16.
    EXPECT_EQ(Row(14), " 7") << c.keys;
    EXPECT_EQ(Row(16), "Name changed in 1  messages.") << c.keys;
  }
}

TEST_F(Penswap, AMissingMessageBaseIsCreatedEmpty) {
  // No header means no list line, so the total moves up to row 15. The run still succeeds and
  // leaves a file of 0 bytes.
  EXPECT_EQ(Run("smith{Enter}jones{Enter}"), 0);
  EXPECT_TRUE(board.exists("MESSAGES.IND"));
  EXPECT_EQ(board.read("MESSAGES.IND"), "");
  EXPECT_EQ(Row(14), "");
  EXPECT_EQ(Row(15), "Name changed in 0  messages.");
}

TEST_F(Penswap, ATornLastHeaderIsPassedOverAndTheFileKeepsItsLength) {
  // 248 bytes: one whole header and 83 bytes of the next, its first name
  // field whole among them; the record count rounds the file to 2 records.
  const std::string torn =
      msgtest::HeaderBytes({.number = 2, .name1 = "SMITH", .seed = 2}).substr(0, 83);
  // A header is 165 bytes, so 165 + 83 gives 248. The torn part holds a matching SMITH: treating
  // it as a record would change that name, and writing it back whole would stretch the file to 330
  // bytes.
  board.write("MESSAGES.IND", Headers({{.number = 1, .name1 = "SMITH", .seed = 1}}) + torn);
  EXPECT_EQ(Run("smith{Enter}jones{Enter}"), 0);
  EXPECT_EQ(board.read("MESSAGES.IND"),
            Headers({{.number = 1, .name1 = "JONES", .seed = 1}}) + torn);
  EXPECT_EQ(Row(14), " 1");
  EXPECT_EQ(Row(16), "Name changed in 1  messages.");
}

// A base of many blocks of headers read ahead: matches alone, in long runs
// across block boundaries, in the last whole header before a torn one.
TEST_F(Penswap, ALargeBaseChangesAsEachHeaderOnItsOwnWould) {
  std::vector<Header> before, after;
  int changed = 0;
  std::vector<int> listed;
  for (int i = 1; i <= 450; ++i) {
    // Messages 190 to 410 form the long run, multiples of 7 add matches standing alone, and 450
    // puts one in the last whole header.
    const bool first = i % 7 == 0 || (i >= 190 && i <= 410) || i == 450;
    // Multiples of 11 match in the second name. Message 77 is a multiple of both, so 1077 is
    // listed twice and counted once.
    const bool second = i % 11 == 0;
    Header h{.number = 1000 + i, .name1 = first ? "SMITH" : "ANN", .name2 = second ? "SMITH" : "ALL",
             .seed = i};
    // The copy for the old base is taken before the names change below, so the order of these
    // lines matters.
    before.push_back(h);
    // The comma joins both actions under the one condition. The first name is listed before the
    // second, the order expected on the screen.
    if (first) h.name1 = "JONES", listed.push_back(1000 + i);
    if (second) h.name2 = "JONES", listed.push_back(1000 + i);
    after.push_back(h);
    changed += first || second;
  }
  // 60 bytes take in the whole first name, again a match, but just part of the second.
  const std::string torn = msgtest::HeaderBytes({.number = 2000, .name1 = "SMITH"}).substr(0, 60);
  board.write("MESSAGES.IND", Headers(before) + torn);
  EXPECT_EQ(Run("smith{Enter}jones{Enter}"), 0);
  EXPECT_EQ(board.read("MESSAGES.IND"), Headers(after) + torn);
  // The conditions above give 273 changed messages and 295 list lines, so the list has scrolled
  // and the total stands on row 24.
  EXPECT_EQ(Row(24), "Name changed in " + std::to_string(changed) + "  messages.");
  EXPECT_EQ(Row(23), "");
  // The five rows above the blank one show the end of the list, read upwards: 1450, 1448, 1441,
  // 1440, 1434.
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(Row(23 - k), " " + std::to_string(listed[listed.size() - std::size_t(k)])) << k;
}

TEST_F(Penswap, AFileFaultStopsBelowThePromptsNamingTheFile) {
  // Not neighbours, so that each change is a write of its own.
  const std::vector<Header> before = {{.number = 1, .name1 = "SMITH", .seed = 1},
                                      {.number = 2, .seed = 3},
                                      {.number = 3, .name2 = "SMITH", .seed = 2}};
  // Message 1 is changed and message 3 keeps its old name, the state when the second write fails.
  std::vector<Header> firstOnly = before;
  firstOnly[0].name1 = "JONES";
  const struct {
    bool held;
    int failingWrite;
    std::vector<Header> after;
    int stopRow;
    std::string message;
  } cases[] = {
      {true, 0, before, 14, "Cannot open MESSAGES.IND: access was denied.  PENSWAP terminated."},
      {false, 2, firstOnly, 15, "Cannot write MESSAGES.IND: the disk is full.  PENSWAP terminated."},
  };
  for (const auto& c : cases) {
    board.write("MESSAGES.IND", Headers(before));
    // A second session on the same board plays the other program. Its handle is local to the
    // round, so the lock is gone before the next round writes the base.
    testkit::Session other(board);
    std::unique_ptr<pc::DosFile> held;
    int error = 0;
    if (c.held)
      held = other.m().dos.open("MESSAGES.IND", pc::Access::Read, pc::Share::Exclusive, error);
    session = std::make_unique<testkit::Session>(board, "smith{Enter}jones{Enter}");
    session->m().dos.failWriteAfter(c.failingWrite);
    EXPECT_EQ(session->run(run_penswap), 1) << c.message;
    EXPECT_EQ(board.read("MESSAGES.IND"), Headers(c.after)) << c.message;
    EXPECT_EQ(Row(12), "Old Search Name smith");
    EXPECT_EQ(Row(13), "New Name jones");
    EXPECT_EQ(Row(c.stopRow), c.message);
    EXPECT_EQ(Row(c.stopRow + 1), "");
    EXPECT_EQ(session->m().speaker.beeps(), 1);
  }
}

TEST_F(Penswap, RunsAsAnExecutableWithoutATerminal) {
  board.write("MESSAGES.IND", Headers({{.number = 12, .name1 = "ANN", .name2 = "ALL"}}));
  // Both answers come from standard input, one per line, and the output is searched for the whole
  // dialogue, with the echoed names in small letters as typed.
  const auto r = testkit::runExecutable("penswap", {}, board.dir(), "ann\nann lee\n",
                                        {{"KORVEN_DRIVE_C", board.dir()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(board.read("MESSAGES.IND"),
            Headers({{.number = 12, .name1 = "ANN LEE", .name2 = "ALL"}}));
  EXPECT_NE(
      r.out.find("\nOld Search Name ann\nNew Name ann lee\n 12\n\nName changed in 1  messages.\n"),
      std::string::npos)
      << r.out;
}

}  // namespace
