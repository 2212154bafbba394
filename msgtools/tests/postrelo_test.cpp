/*
 * Runs the POSTRELO program against a prepared message base and checks the resulting file bytes,
 * the screen and the exit status. A test writes MESSAGES.IND to the board first, except where its
 * absence is the point, then starts a session with scripted keys and reads the screen that session
 * leaves behind. Files are compared whole, so a move that touched anything but the section of a
 * header would show up. The last test starts the program as a separate process and looks at its
 * plain output instead of a screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "msgtools/tests/message_header_bytes.h"
#include "testkit/board.h"
#include "testkit/exec.h"
#include "testkit/screen.h"

// Declared by hand, so it has to be kept in step with the definition: a different parameter list
// shows up only when linking.
int run_postrelo(pc::Machine&, const std::vector<std::string>&);

namespace {

using msgtest::Header;
using msgtest::Headers;

const std::string kFromPrompt = "Message section to move FROM (1-255, 0 to end) ";
const std::string kToPrompt = "Message section to move TO (1-255, 0 to end) ";

class Postrelo : public ::testing::Test {
 protected:
  void SetUp() override {
    auto lines = testkit::Board::standardConfig();
    lines[28] = "C:\\DATA\\";
    board.config(lines);
    board.mkdir("DATA");
  }
  // Each call replaces the session, and with it the screen of the run before. Row and CursorRow
  // read through the session pointer, which is null until a session has been made.
  int Run(const std::string& keys) {
    session = std::make_unique<testkit::Session>(board, keys);
    return session->run(run_postrelo);
  }
  std::string Row(int row) { return testkit::rowText(session->m(), row); }
  int CursorRow() { return testkit::cursor(session->m()).row; }

  testkit::Board board;
  std::unique_ptr<testkit::Session> session;
};

TEST_F(Postrelo, MovesEveryMessageOfTheSectionAndListsIt) {
  // Message 103 is already in the target section and must be neither listed nor counted, so the
  // total is 3 although four messages end up in section 255.
  std::vector<Header> before = {
      {.number = 100, .section = 5, .seed = 1},     {.number = 101, .section = 7, .seed = 2},
      {.number = 102, .section = 5, .seed = 3},     {.number = 103, .section = 255, .seed = 4},
      {.number = 9999999, .section = 5, .seed = 5},
  };
  board.write("DATA/MESSAGES.IND", Headers(before));
  EXPECT_EQ(Run("5{Enter}255{Enter}"), 0);

  std::vector<Header> after = before;
  for (Header& h : after)
    if (h.section == 5) h.section = 255;
  EXPECT_EQ(board.read("DATA/MESSAGES.IND"), Headers(after));

  const std::vector<std::string> rows = {
      std::string(35, ' ') + "POSTRELO",
      "",
      "Moves messages from one section to another.",
      "",
      kFromPrompt + "5",
      "",
      kToPrompt + "255",
      "",
      "100 moved ...",
      "102 moved ...",
      "9999999 moved ...",
      "",
      "POSTRELO completed.  3 messages moved.",
      "",
  };
  // The index starts at 0 and screen rows at 1, hence the added 1. The 14 expected rows leave the
  // cursor on row 15.
  for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(Row(int(r) + 1), rows[r]) << r + 1;
  EXPECT_EQ(CursorRow(), 15);
  EXPECT_EQ(testkit::cursor(session->m()).col, 1);
  EXPECT_EQ(testkit::attrAt(session->m(), 9, 1), 0x17);
  EXPECT_EQ(session->m().con.borderColor(), 1);
}

TEST_F(Postrelo, AnswersThatMoveNothing) {
  const std::string base = Headers({{.number = 1, .section = 5}, {.number = 2, .section = 9}});
  // An answer that ends the run at the first prompt leaves row 5 as the last one written, and one
  // at the second prompt row 7. Row gives text without trailing blanks, so the unanswered prompt
  // is expected without its final space.
  const struct {
    std::string keys;
    int lastRow;  // the last row written; the cursor is on the next
    std::string last;
  } cases[] = {
      {"5{Enter}5{Enter}", 10, ""},  // the refusal on row 9, then an empty line
      {"300{Enter}", 5, kFromPrompt + "300"},
      {"0{Enter}", 5, kFromPrompt + "0"},
      {"{Enter}", 5, kFromPrompt.substr(0, kFromPrompt.size() - 1)},
      {"-1{Enter}", 5, kFromPrompt + "-1"},
      {"5{Enter}0{Enter}", 7, kToPrompt + "0"},
      {"5{Enter}256{Enter}", 7, kToPrompt + "256"},
  };
  for (const auto& c : cases) {
    board.write("DATA/MESSAGES.IND", base);
    EXPECT_EQ(Run(c.keys), 0) << c.keys;
    EXPECT_EQ(board.read("DATA/MESSAGES.IND"), base) << c.keys;
    EXPECT_EQ(Row(c.lastRow), c.last) << c.keys;
    EXPECT_EQ(CursorRow(), c.lastRow + 1) << c.keys;
    // Blank rows down to 25 show that neither a further prompt nor the closing line followed.
    for (int r = c.lastRow + 1; r <= 25; ++r) EXPECT_EQ(Row(r), "") << c.keys << " row " << r;
  }
  EXPECT_EQ(Row(9), "");
  // The loop checked only the empty row 10 for equal sections, and later sessions have replaced
  // that screen, so the case runs again for the text on row 9.
  Run("5{Enter}5{Enter}");
  EXPECT_EQ(Row(9), "Huh??  I could move from 5 to 5 , but why bother?");
}

TEST_F(Postrelo, ASectionWithoutMessagesGivesOnlyTheClosingLines) {
  const std::string base = Headers({{.number = 1, .section = 5}});
  board.write("DATA/MESSAGES.IND", base);
  EXPECT_EQ(Run("6{Enter}7{Enter}"), 0);
  EXPECT_EQ(board.read("DATA/MESSAGES.IND"), base);
  EXPECT_EQ(Row(9), "");
  EXPECT_EQ(Row(10), "POSTRELO completed.  0 messages moved.");
  EXPECT_EQ(Row(11), "");
  EXPECT_EQ(CursorRow(), 12);
}

TEST_F(Postrelo, LongListsScrollBelowTheTitleBar) {
  std::vector<Header> before;
  for (int32_t n = 1; n <= 20; ++n) before.push_back({.number = n, .section = 3});
  board.write("DATA/MESSAGES.IND", Headers(before));
  EXPECT_EQ(Run("3{Enter}4{Enter}"), 0);
  // 23 lines from row 9 scroll the window eight times: line k ends on row k.
  EXPECT_EQ(Row(1), std::string(35, ' ') + "POSTRELO");
  // The list, an empty line, the closing line and another empty line make 20 + 3 = 23 lines.
  // Starting on row 9 they would leave the cursor on row 32, and eight scrolls bring it to 24.
  // Message 1 would land on row 1, which the title keeps, so the list now begins with message 2.
  EXPECT_EQ(Row(2), "2 moved ...");
  EXPECT_EQ(Row(20), "20 moved ...");
  EXPECT_EQ(Row(21), "");
  EXPECT_EQ(Row(22), "POSTRELO completed.  20 messages moved.");
  EXPECT_EQ(Row(23), "");
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(CursorRow(), 24);
}

TEST_F(Postrelo, AMissingMessageBaseIsTheStandardStopAfterThePrompts) {
  // A missing base ends with status 0, while a base held elsewhere or a failed write ends with 1.
  EXPECT_EQ(Run("5{Enter}6{Enter}"), 0);
  EXPECT_EQ(Row(7), kToPrompt + "6");
  EXPECT_EQ(Row(12), "File C:\\DATA\\MESSAGES.IND couldn't be found!  POSTRELO terminated.");
  EXPECT_FALSE(board.exists("DATA/MESSAGES.IND"));
}

TEST_F(Postrelo, ABaseHeldByAnotherProgramIsAnOrderlyStop) {
  const std::string base = Headers({{.number = 1, .section = 5}});
  board.write("DATA/MESSAGES.IND", base);
  testkit::Session other(board);
  // The exclusive hold has to last through the run, so it stays a local of the test. It is
  // declared after the session it uses and is therefore released before that session goes. 165 is
  // the length of one header.
  pc::RecordFile held(other.m().dos, "C:\\DATA\\MESSAGES.IND", 165, pc::Share::Exclusive);
  EXPECT_EQ(Run("5{Enter}6{Enter}"), 1);
  EXPECT_NE(Row(12).find("access was denied.  POSTRELO terminated."), std::string::npos) << Row(12);
  EXPECT_EQ(board.read("DATA/MESSAGES.IND"), base);
}

TEST_F(Postrelo, ATornLastHeaderIsPassedOverAndTheFileKeepsItsLength) {
  // 248 bytes: one whole header and 83 of the next, its Section byte among them.
  const std::string torn = msgtest::HeaderBytes({.number = 2, .section = 5, .seed = 2}).substr(0, 83);
  // The torn header carries section 5 as well, so only its missing end keeps it from being moved.
  board.write("DATA/MESSAGES.IND", Headers({{.number = 1, .section = 5}}) + torn);
  EXPECT_EQ(Run("5{Enter}6{Enter}"), 0);
  EXPECT_EQ(board.read("DATA/MESSAGES.IND"), Headers({{.number = 1, .section = 6}}) + torn);
  EXPECT_EQ(Row(9), "1 moved ...");
  EXPECT_EQ(Row(11), "POSTRELO completed.  1 messages moved.");
}

// A base of many blocks of headers read ahead: moves alone, in a long run
// across block boundaries, in the last whole header before a torn one.
TEST_F(Postrelo, ALargeBaseMovesAsEachHeaderOnItsOwnWould) {
  std::vector<Header> before, after;
  std::vector<int> listed;
  for (int i = 1; i <= 450; ++i) {
    // Eleven multiples of 13 lie below 150, the run from 150 to 420 adds 271, and 429, 442 and 450
    // follow, which makes 285 moves.
    const bool moves = i % 13 == 0 || (i >= 150 && i <= 420) || i == 450;
    before.push_back({.number = i, .section = moves ? 5 : 4, .seed = i});
    after.push_back({.number = i, .section = moves ? 6 : 4, .seed = i});
    if (moves) listed.push_back(i);
  }
  const std::string torn = msgtest::HeaderBytes({.number = 2000, .section = 5}).substr(0, 100);
  board.write("DATA/MESSAGES.IND", Headers(before) + torn);
  EXPECT_EQ(Run("5{Enter}6{Enter}"), 0);
  EXPECT_EQ(board.read("DATA/MESSAGES.IND"), Headers(after) + torn);
  EXPECT_EQ(Row(22), "POSTRELO completed.  " + std::to_string(listed.size()) + " messages moved.");
  // With the closing line on row 22 and an empty row above it, the newest entry stands on row 20.
  // Going up from there the rows hold 450, 442, 429, 420 and 419.
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(Row(21 - k), std::to_string(listed[listed.size() - std::size_t(k)]) + " moved ...") << k;
}

TEST_F(Postrelo, AFailedWriteStopsBelowTheListNamingTheFile) {
  // Not neighbours, so that each move is a write of its own.
  const std::vector<Header> before = {{.number = 1, .section = 5, .seed = 1},
                                      {.number = 2, .section = 4, .seed = 3},
                                      {.number = 3, .section = 5, .seed = 2}};
  board.write("DATA/MESSAGES.IND", Headers(before));
  // The session is built here and not by Run because the write fault must be set on its machine
  // before the program starts.
  session = std::make_unique<testkit::Session>(board, "5{Enter}6{Enter}");
  session->m().dos.failWriteAfter(2);
  EXPECT_EQ(session->run(run_postrelo), 1);
  std::vector<Header> after = before;
  // The move made before the failure stays in the file and is not rolled back; message 3 keeps
  // section 5 and gets no line in the list.
  after[0].section = 6;
  EXPECT_EQ(board.read("DATA/MESSAGES.IND"), Headers(after));
  EXPECT_EQ(Row(9), "1 moved ...");
  EXPECT_EQ(Row(10), "");
  EXPECT_EQ(Row(11), "Cannot write C:\\DATA\\MESSAGES.IND: the disk is full.  POSTRELO terminated.");
  EXPECT_EQ(CursorRow(), 12);
}

TEST_F(Postrelo, RunsAsAnExecutableWithoutATerminal) {
  board.write("DATA/MESSAGES.IND", Headers({{.number = 42, .section = 5}}));
  const auto r = testkit::runExecutable("postrelo", {}, board.dir(), "5\n6\n",
                                        {{"KORVEN_DRIVE_C", board.dir()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(board.read("DATA/MESSAGES.IND"), Headers({{.number = 42, .section = 6}}));
  // The typed 6 is expected right after the prompt, so answers read from piped input must be
  // echoed to the output.
  EXPECT_NE(r.out.find(kToPrompt + "6\n\n42 moved ...\n\nPOSTRELO completed.  1 messages moved.\n"),
            std::string::npos)
      << r.out;
}

}  // namespace
