#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "testkit/exec.h"
#include "usertools/tests/sweep_test_kit.h"

int run_tierset(pc::Machine&, const std::vector<std::string>&);

namespace {

using sweep_test::Range;
using sweep_test::User;
using sweep_test::Users;
using sweep_test::With;

class Tierset : public sweep_test::ProgramTest {
 protected:
  Tierset() : ProgramTest(run_tierset, "DATA") {}
};

TEST_F(Tierset, MasksFollowTheNewHighestSection) {
  // The version word is not this program's concern: 0 everywhere.
  const struct {
    std::string keys;
    User before, after;
  } cases[] = {
      // Raising: the sections gained are set, nothing above the new level stays.
      {"10,20{Enter}",
       {"ANNA", 10, {1, 10, 25, 255}, {5, 30}, 0},
       {"ANNA", 20, With(Range(11, 20), {1, 10}), With(Range(11, 20), {5}), 0}},
      // Lowering: sections up to the new level are not set where they were clear.
      {"20,10{Enter}", {"ANNA", 20, {1, 5, 11, 20, 200}, {3, 12}, 0}, {"ANNA", 10, {1, 5}, {3}, 0}},
      {"255,254{Enter}", {"ANNA", 255, {1, 255}, {254, 255}, 0}, {"ANNA", 254, {1}, {254}, 0}},
      {"1,255{Enter}", {"ANNA", 1, {}, {}, 0}, {"ANNA", 255, Range(2, 255), Range(2, 255), 0}},
  };
  for (const auto& c : cases) {
    const User other = {"BERT", 7, {1, 30}, {30}, 0};
    WriteUsers(Users({other, c.before}));
    EXPECT_EQ(Run(c.keys), 0) << c.keys;
    EXPECT_EQ(UsersFile(), Users({other, c.after})) << c.keys;
  }
}

TEST_F(Tierset, ShowsTheMovedUsersAndTheCounts) {
  WriteUsers(Users({{"SYSOP", 255}, {"ANNA BELL", 10}, {"BERT", 11}}));
  // Refused pairs are asked for again one row lower each time.
  EXPECT_EQ(Run("0,10{Enter}10,256{Enter}10,20{Enter}"), 0);
  EXPECT_EQ(Row(1), std::string(35, ' ') + "TIERSET");
  // The name went to row 23; the summary scrolled rows 2-25 up three times,
  // the introduction (from row 3) and the prompts (from row 11) with them.
  EXPECT_EQ(Row(2), "by the new value.  Only the users with HMS' matching your beginning value");
  EXPECT_EQ(Row(5), "Enter 0,0 to end.");
  EXPECT_EQ(Row(7), "");
  EXPECT_EQ(Row(8), "Enter Old, New sections 0,10");
  EXPECT_EQ(Row(9), "Enter Old, New sections 10,256");
  EXPECT_EQ(Row(10), "Enter Old, New sections 10,20");
  EXPECT_EQ(Row(20), "ANNA BELL");
  EXPECT_EQ(Row(21), "");
  EXPECT_EQ(Row(22), "Done.  3 records processed, 1 users' HMS changed.");
  EXPECT_EQ(Row(23), "");
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(testkit::attrAt(session->m(), 22, 1), 0x17);
  EXPECT_EQ(testkit::cursor(session->m()).row, 24);
  EXPECT_EQ(testkit::cursor(session->m()).col, 1);
}

TEST_F(Tierset, AnEqualPairEndsWithoutOpeningUsers) {
  const std::string before = Users({{"ANNA", 5}});
  WriteUsers(before);
  // A node holds USERS: an open without sharing would be refused.
  pc::Machine node(board.options());
  pc::RecordFile held(node.dos, "C:\\DATA\\USERS", 512, pc::Share::Shared);
  for (const std::string keys : {"5,5{Enter}", "0,0{Enter}", "{Enter}", "7{Enter}0,0{Enter}"}) {
    EXPECT_EQ(Run(keys), 0) << keys;
    EXPECT_EQ(UsersFile(), before) << keys;
    EXPECT_EQ(testkit::screenText(session->m()).find("terminated"), std::string::npos) << keys;
  }
}

TEST_F(Tierset, AUsersHeldByANodeIsAnOrderlyStop) {
  const std::string before = Users({{"ANNA", 5}});
  WriteUsers(before);
  pc::Machine node(board.options());
  pc::RecordFile held(node.dos, "C:\\DATA\\USERS", 512, pc::Share::Shared);
  EXPECT_EQ(Run("5,6{Enter}"), 1);
  EXPECT_EQ(UsersFile(), before);
  EXPECT_NE(Row(12).find("TIERSET terminated."), std::string::npos) << Row(12);
  EXPECT_EQ(Row(12).rfind("Cannot open C:\\DATA\\USERS", 0), 0u) << Row(12);
  EXPECT_EQ(session->m().speaker.beeps(), 1);
}

TEST_F(Tierset, MissingFilesAreTheStandardStop) {
  EXPECT_EQ(Run("5,6{Enter}"), 0);
  EXPECT_EQ(Row(12), "File C:\\DATA\\USERS couldn't be found!  TIERSET terminated.");
  EXPECT_FALSE(board.exists("DATA/USERS"));
}

TEST_F(Tierset, RunsAsAnExecutableWithoutATerminal) {
  WriteUsers(Users({{"SYSOP", 255}, {"ANNA BELL", 7, {7, 8, 9}, {8, 9}}}));
  const auto r = testkit::runExecutable("tierset", {}, board.dir(), "7,8\n",
                                        {{"KORVEN_DRIVE_C", board.dir()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(UsersFile(), Users({{"SYSOP", 255}, {"ANNA BELL", 8, {7, 8}, {8}}}));
  EXPECT_NE(r.out.find("\nANNA BELL\n\nDone.  2 records processed, 1 users' HMS changed.\n"),
            std::string::npos)
      << r.out;
}

}  // namespace
