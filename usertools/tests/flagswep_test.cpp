#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"

#include "testkit/exec.h"
#include "usertools/flagswep_selection.h"
#include "usertools/tests/sweep_test_kit.h"

// Declared outside the unnamed namespace so that it links to the program's own entry point.
int run_flagswep(pc::Machine&, const std::vector<std::string>&);

namespace {

using sweep_test::User;
using sweep_test::Users;

// The range test comes before the fraction is cut: 255.5 is refused although its whole part is
// 255, while 12.7 gives 12. 0.5 gives 0, which is no section. Repeats collapse, "7x" counts as 7
// and "1e2" as 100.
TEST(FlagswepSelection, TakesTheWholePartOfEachFieldInRange) {
  const struct {
    std::string reply;
    std::vector<int> sections;
  } cases[] = {
      {"3 3 300 -2 abc 255", {3, 255}},
      {"12.7 0.5 255.5 1", {1, 12}},
      {"  4   5  ", {4, 5}},
      {"7x 1e2 0", {7, 100}},
      {"", {}},
  };
  for (const auto& c : cases) {
    korven::SectionSelection want;
    for (int s : c.sections) want.set(std::size_t(s));
    EXPECT_EQ(korven::SelectSections(c.reply), want) << c.reply;
  }
  // More fields than sections: none is dropped.
  std::string many(400, ' ');
  // The 9 stands behind 400 separators, more than there are sections.
  EXPECT_EQ(korven::SelectSections(many + "9"), korven::SectionSelection().set(9));
}

// Hands the shared fixture the program to run and the directory that holds USERS.
class Flagswep : public sweep_test::ProgramTest {
 protected:
  Flagswep() : ProgramTest(run_flagswep, "DATA") {}
};

// Access level 255 marks a SysOp, whose record must come back untouched; level 0 is changed like
// any other.
TEST_F(Flagswep, SetsAndClearsBothMasksOfEveryoneButTheSysops) {
  WriteUsers(Users({
      {"SYSOP", 255, {1, 2}, {1}},
      {"ANNA BELL", 10, {1, 2, 40}, {2}},
      {"LOCKED OUT", 0, {}, {}},
  }));
  // The second pass clears 2 and 40; the sections of the first pass are not
  // taken again.
  EXPECT_EQ(Run("s3 3 300 -2 abc 255 40{Enter}C2 40{Enter}q"), 0);
  // ANNA BELL's allowed sections go from 1, 2, 40 to 1, 2, 3, 40, 255 in the first pass and to 1,
  // 3, 255 in the second. The 300, -2 and abc of the reply leave no trace.
  EXPECT_EQ(UsersFile(), Users({
                             {"SYSOP", 255, {1, 2}, {1}},
                             {"ANNA BELL", 10, {1, 3, 255}, {3, 255}},
                             {"LOCKED OUT", 0, {3, 255}, {3, 255}},
                         }));
}

TEST_F(Flagswep, ShowsThePassesOnItsScreen) {
  const std::string before = Users({
      {"SYSOP", 255},
      {"ANNA BELL", 10, {5}, {}},
      {"CARL", 20},
  });
  // Both keys must end the run with the same screen, including the echoed word Quit.
  for (const std::string quit : {"Q", "{Esc}"}) {
    WriteUsers(before);
    // A wrong key asks again on the same row; an empty reply selects nothing.
    EXPECT_EQ(Run("xC{Enter}" + quit), 0);
    // Every non-SysOp record is written back unchanged and counted.
    EXPECT_EQ(UsersFile(), before);

    EXPECT_EQ(Row(1), std::string(35, ' ') + "FLAGSWEP");
    EXPECT_EQ(Row(3),
              "FLAGSWEP allows you to globally set or clear any of the 255 section flags in");
    EXPECT_EQ(Row(8), "more spaces in any order:    3 12 137 241 5 21  15  8    etc.");
    EXPECT_EQ(Row(9), "");
    EXPECT_EQ(Row(10), "Set, Clear, or Quit ? Clear");
    EXPECT_EQ(Row(11), "");
    EXPECT_EQ(Row(12), "Enter section number(s) to be CLEARED");
    EXPECT_EQ(Row(13), "ANNA BELL");
    EXPECT_EQ(Row(14), "CARL");
    EXPECT_EQ(Row(15), "");
    EXPECT_EQ(Row(16), "");
    // Two of three: the SysOp is not counted, and records whose flags did not change are.
    EXPECT_EQ(Row(17), "FLAGSWEP: 2 user records modified.");
    EXPECT_EQ(Row(22), "Set, Clear, or Quit ? Quit");
    EXPECT_EQ(Row(23), "");

    pc::Machine& m = session->m();
    // 0x97 is 0x17 with the blink bit 0x80 added. Columns 1, 6 and 16 are where the three key
    // letters stand in the prompt.
    EXPECT_EQ(testkit::attrAt(m, 10, 1), 0x97);  // S, C and Q blink
    EXPECT_EQ(testkit::attrAt(m, 10, 2), 0x17);
    EXPECT_EQ(testkit::attrAt(m, 10, 6), 0x97);
    EXPECT_EQ(testkit::attrAt(m, 10, 16), 0x97);
    EXPECT_EQ(testkit::attrAt(m, 10, 17), 0x17);
    EXPECT_EQ(testkit::attrAt(m, 10, 23), 0x17);  // the echo
    EXPECT_EQ(testkit::attrAt(m, 13, 1), 0x17);
    EXPECT_EQ(m.con.borderColor(), 1);
  }
}

// Twelve users are enough to make the second pass scroll the first one away.
TEST_F(Flagswep, LaterPassesStartOnRow22AndScrollBelowTheTitle) {
  std::vector<User> users;
  for (int i = 1; i <= 12; ++i) users.push_back({"USER " + std::to_string(i), 1});
  WriteUsers(Users(users));
  EXPECT_EQ(Run("S1{Enter}S2{Enter}Q"), 0);
  // The second pass's reply ends on row 24, the window's last row; its names
  // scroll rows 2-24 only, and none is left behind on row 25.
  EXPECT_EQ(Row(1), std::string(35, ' ') + "FLAGSWEP");
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(Row(4), "Enter section number(s) to be SET 2");
  EXPECT_EQ(Row(5), "USER 1");
  // Twelve names from row 5 on end at row 16, so none was lost in scrolling.
  EXPECT_EQ(Row(16), "USER 12");
  EXPECT_EQ(Row(19), "FLAGSWEP: 12 user records modified.");
  EXPECT_EQ(Row(22), "Set, Clear, or Quit ? Quit");
  // The second pass adds section 2 to what the first one set, in both masks.
  for (auto& u : users) u.allowed = u.selected = {1, 2};
  EXPECT_EQ(UsersFile(), Users(users));
}

// The two cases are a first record with version 511 and an empty file, which has no first record.
// Both must be refused with one beep, before the introduction appears on row 3, and left byte for
// byte as they were.
TEST_F(Flagswep, RefusesAFileOfAnotherVersion) {
  for (const std::string& before :
       {Users({{"SYSOP", 255, {}, {}, 511}, {"ANNA", 1}}), std::string()}) {
    WriteUsers(before);
    EXPECT_EQ(Run("S1{Enter}Q"), 0);
    EXPECT_EQ(UsersFile(), before);
    EXPECT_EQ(Row(12), "This is not a version 5.12 USERS file.");
    EXPECT_EQ(Row(3), "");
    EXPECT_EQ(session->m().speaker.beeps(), 1);
  }
}

TEST_F(Flagswep, AMissingUsersIsTheStandardStop) {
  EXPECT_EQ(Run("Q"), 0);
  EXPECT_EQ(Row(12), "File C:\\DATA\\USERS couldn't be found!  FLAGSWEP terminated.");
  // Looking for USERS must not create it.
  EXPECT_FALSE(board.exists("DATA/USERS"));
}

TEST_F(Flagswep, AShortConfigurationIsReadToItsEnd) {
  // No line 28: USERS of the current directory; no line 117: no title bar.
  board.config(testkit::Board::standardConfig(), 50);
  // Written through the board because the file lies in its top directory here, not in DATA where
  // WriteUsers puts it.
  board.write("USERS", Users({{"ANNA", 1}}));
  EXPECT_EQ(Run("S9{Enter}Q"), 0);
  EXPECT_EQ(board.read("USERS"), Users({{"ANNA", 1, {9}, {9}}}));
  EXPECT_EQ(Row(1), "");
}

TEST_F(Flagswep, RunsAsAnExecutableWithoutATerminal) {
  WriteUsers(Users({{"SYSOP", 255}, {"ANNA BELL", 7, {7, 8}, {8}}}));
  // Line feeds stand in for the Enter key, and the variable maps drive C to the test board's
  // directory.
  const auto r = testkit::runExecutable("flagswep", {}, board.dir(), "c8\nq",
                                        {{"KORVEN_DRIVE_C", board.dir()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(UsersFile(), Users({{"SYSOP", 255}, {"ANNA BELL", 7, {7}, {}}}));
  // Without a terminal the screen text arrives as plain lines, so the reply, the name and the
  // count are looked for as one run of output.
  EXPECT_NE(r.out.find("\nEnter section number(s) to be CLEARED 8\nANNA BELL\n\n\n"
                       "FLAGSWEP: 1 user records modified.\n"),
            std::string::npos)
      << r.out;
}

}  // namespace

namespace {

// A host node, as a process of its own: sets the high message pointer of
// each record but the first once, in a random order, spread over the time
// the sweep's passes take.
pid_t StartNode(const testkit::Board& board, int records, unsigned seed) {
  std::vector<int> order;
  for (int n = 2; n <= records; ++n) order.push_back(n);
  std::shuffle(order.begin(), order.end(), std::mt19937(seed));
  const pid_t pid = fork();
  if (pid != 0) return pid;
  pc::Machine node(board.options());
  pc::RecordFile users(node.dos, "C:\\DATA\\USERS", 512, pc::Share::Shared);
  ::usleep(10000);  // the sweep's program starting up
  for (const int n : order) {
    std::string record = users.get(n);
    record.replace(79, 4, std::string{char(n), char(n >> 8), 1, 0});
    users.put(n, record);
    ::usleep(500);
  }
  _exit(0);
}

}  // namespace

// Records that the sweep leaves as they were are never written back, so what
// a node wrote into them meanwhile stays.
TEST_F(Flagswep, ANodeWritingDuringTheSweepKeepsEveryChange) {
  constexpr int kRecords = 40;
  std::vector<User> users = {{"SYSOP", 255}};
  for (int n = 2; n <= kRecords; ++n) users.push_back({"USER " + std::to_string(n), 10, {5}, {5}});
  std::string expected = Users(users);
  for (int n = 2; n <= kRecords; ++n)
    expected.replace(std::size_t(n - 1) * 512 + 79, 4, std::string{char(n), char(n >> 8), 1, 0});
  std::string passes;
  for (int i = 0; i < 3000; ++i) passes += "c200\n";  // a section nobody has
  for (unsigned round = 0; round < 4; ++round) {
    WriteUsers(Users(users));
    const pid_t node = StartNode(board, kRecords, round);
    const auto r = testkit::runExecutable("flagswep", {}, board.dir(), passes + "q",
                                          {{"KORVEN_DRIVE_C", board.dir()}});
    int status = 0;
    ::waitpid(node, &status, 0);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(UsersFile() == expected) << "round " << round;
  }
}
