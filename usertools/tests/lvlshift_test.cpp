/*
 * Types answers into run_lvlshift and compares the USERS file and the screen it leaves. A test
 * writes USERS and, where the mask matters, SECTIONS.ACC, then types up to three answers: the
 * level to change from, the level to change to, and whether the selected sections should follow
 * the new mask. Row and the cursor checks read the latest run, so they come after Run. The last
 * test repeats the job through the real executable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/exec.h"
#include "usertools/tests/sweep_test_kit.h"

int run_lvlshift(pc::Machine&, const std::vector<std::string>&);

namespace {

using sweep_test::Mask;
using sweep_test::User;
using sweep_test::Users;

// SECTIONS.ACC with the mask of level 30 (records 1-29 not configured).
std::string AccessFile(const std::vector<int>& level30) {
  // A level's record is found by position: 29 empty records of 32 bytes put the mask of level 30
  // at byte (30 - 1) * 32 = 928.
  return std::string(29 * 32, '\0') + Mask(level30);
}

class Lvlshift : public sweep_test::ProgramTest {
 protected:
  Lvlshift() : ProgramTest(run_lvlshift, "") {}
};

TEST_F(Lvlshift, ImposesTheNewLevelsMaskOnEveryMovedUser) {
  // BERT stands at level 20 and must come through untouched, as must SYSOP. CARL starts with no
  // sections, so what he ends up with comes from the mask alone.
  const std::vector<User> before = {
      {"SYSOP", 255, {1, 2}, {1}},
      {"ANNA BELL", 10, {1, 2, 50}, {2, 3, 50, 60}},
      {"BERT", 20, {9}, {9}},
      {"CARL", 10, {}, {}},
  };
  const struct {
    // The third answer. ANNA BELL has 2, 3, 50 and 60 selected and the mask allows 1, 2, 3 and 40,
    // so without a yes 2 and 3 remain. A yes counts in lower case and with blanks around it.
    std::string answer;
    std::vector<int> annaSelected, carlSelected;
  } cases[] = {
      // Only what the mask does not allow is dropped.
      {"n", {2, 3}, {}},
      {"", {2, 3}, {}},
      // Every section of the mask, those she had deselected too.
      {" y ", {1, 2, 3, 40}, {1, 2, 3, 40}},
  };
  for (const auto& c : cases) {
    WriteUsers(Users(before));
    board.write("SECTIONS.ACC", AccessFile({1, 2, 3, 40}));
    EXPECT_EQ(Run("10{Enter}30{Enter}" + c.answer + "{Enter}"), 0);
    EXPECT_EQ(UsersFile(), Users({
                               before[0],
                               {"ANNA BELL", 30, {1, 2, 3, 40}, c.annaSelected},
                               before[2],
                               {"CARL", 30, {1, 2, 3, 40}, c.carlSelected},
                           }))
        << c.answer;
    EXPECT_EQ(Row(16), "Enter the ACCESS value to change FROM (1-255, 0=Quit) 10");
    EXPECT_EQ(Row(17), "Enter the ACCESS value to change TO (1-255, 0=Quit) 30");
    EXPECT_EQ(Row(18), "A valid ALLOWED Sections mask was found in SECTIONS.ACC for Access = 30.");
    EXPECT_EQ(Row(20), "");
    EXPECT_EQ(Row(21), "CARL");  // each name on the row of the one before
    EXPECT_EQ(Row(22), "");
    EXPECT_EQ(Row(23), "Done.  2 users were changed.");
    EXPECT_FALSE(testkit::cursor(session->m()).visible);
  }
  EXPECT_EQ(Row(1), std::string(35, ' ') + "LVLSHIFT");
  EXPECT_EQ(Row(3), "LVLSHIFT is a 5.12(+) format utility which allows the SysOp to change all");
  EXPECT_EQ(Row(14), "user's SELECTED sections.");
  EXPECT_EQ(testkit::attrAt(session->m(), 3, 1), 0x17);
  EXPECT_EQ(session->m().con.borderColor(), 0);
}

TEST_F(Lvlshift, WithoutAConfiguredMaskOnlyTheLevelChanges) {
  // The last two cases lack a mask in different ways: record 30 is there but allows nothing, or
  // the file ends after record 29. The 0x7F bytes would pass for a mask if a neighbouring record
  // were read instead.
  const struct {
    bool present;
    std::string acc;
    std::string report;
  } cases[] = {
      {false, "", "The SECTIONS.ACC file was not found."},
      {true, AccessFile({}), "Access = 30 has not been configured with GATEKEEP.EXE."},
      {true, std::string(29 * 32, '\x7f'),
       "Access = 30 has not been configured with GATEKEEP.EXE."},
  };
  for (const auto& c : cases) {
    board.remove("SECTIONS.ACC");
    if (c.present) board.write("SECTIONS.ACC", c.acc);
    WriteUsers(Users({{"SYSOP", 255, {1}, {1}}, {"ANNA", 10, {5, 6}, {6}}}));
    // The Y asks for the selections to follow the mask, but with no mask ANNA must keep her
    // sections as they were.
    EXPECT_EQ(Run("10{Enter}30{Enter}Y{Enter}"), 0);
    EXPECT_EQ(UsersFile(), Users({{"SYSOP", 255, {1}, {1}}, {"ANNA", 30, {5, 6}, {6}}}));
    EXPECT_EQ(Row(18), c.report);
    EXPECT_EQ(Row(23), "Done.  1 users were changed.");
    if (c.present) {
      EXPECT_EQ(board.read("SECTIONS.ACC"), c.acc);
    }
  }
}

TEST_F(Lvlshift, CountsEveryUserOfTheLevel) {
  const std::vector<User> before = {{"SYSOP", 255}, {"ANNA", 10, {4}, {4}}, {"ROOT", 255}};
  // Going from 10 to 10 leaves the file as it was, yet ANNA is counted. The answer 9.6 is rounded
  // to 10 and moves her; cut down to 9 it would match nobody.
  const struct {
    std::string keys;
    int sysop, anna, root;
    std::string done;
  } cases[] = {
      {"10{Enter}10{Enter}{Enter}", 255, 10, 255, "Done.  1 users were changed."},
      {"255{Enter}3{Enter}{Enter}", 3, 10, 3, "Done.  2 users were changed."},
      {"7{Enter}3{Enter}{Enter}", 255, 10, 255, "Done.  0 users were changed."},
      {"9.6{Enter}2{Enter}{Enter}", 255, 2, 255, "Done.  1 users were changed."},
  };
  for (const auto& c : cases) {
    WriteUsers(Users(before));
    EXPECT_EQ(Run(c.keys), 0);
    EXPECT_EQ(UsersFile(),
              Users({{"SYSOP", c.sysop}, {"ANNA", c.anna, {4}, {4}}, {"ROOT", c.root}}))
        << c.keys;
    EXPECT_EQ(Row(23), c.done) << c.keys;
  }
}

TEST_F(Lvlshift, AnAnswerOutsideTheLevelsEndsTheRunSilently) {
  const std::string before = Users({{"SYSOP", 255}, {"ANNA", 10}});
  // An empty answer ends the run just as 0 does. In the last two cases a valid first answer must
  // have no effect once the second is refused.
  for (const std::string keys : {"0{Enter}", "{Enter}", "256{Enter}", "-10{Enter}",
                                 "10{Enter}0{Enter}", "10{Enter}256{Enter}"}) {
    WriteUsers(before);
    EXPECT_EQ(Run(keys), 0) << keys;
    EXPECT_EQ(UsersFile(), before) << keys;
    // A blank cursor row directly below the last prompt shows that no message followed the answer.
    const int row = testkit::cursor(session->m()).row;
    EXPECT_EQ(Row(row), "") << keys;
    EXPECT_NE(Row(row - 1).find("(1-255, 0=Quit)"), std::string::npos) << keys;
  }
}

TEST_F(Lvlshift, RefusesAFileOfAnotherVersion) {
  // The fifth value gives SYSOP's record the other version. ANNA is at level 10, so she would show
  // a change made before the refusal.
  const std::string before = Users({{"SYSOP", 255, {}, {}, 500}, {"ANNA", 10}});
  WriteUsers(before);
  EXPECT_EQ(Run("10{Enter}20{Enter}{Enter}"), 0);
  EXPECT_EQ(UsersFile(), before);
  EXPECT_EQ(Row(3), "This isn't an Tavrin 5.12 format USERS file!");
  EXPECT_EQ(Row(4), "");
  // The two-tone alert before and after the message.
  std::vector<int> tones;
  for (const pc::Tone& t : session->m().speaker.log()) tones.push_back(t.hz);
  EXPECT_EQ(tones, (std::vector<int>{420, 1020, 420, 1020}));
}

TEST_F(Lvlshift, AMissingUsersIsTheStandardStop) {
  EXPECT_EQ(Run("10{Enter}"), 0);
  EXPECT_EQ(Row(12), "File USERS couldn't be found!  LVLSHIFT terminated.");
  EXPECT_FALSE(board.exists("USERS"));
}

TEST_F(Lvlshift, RunsAsAnExecutableWithoutATerminal) {
  WriteUsers(Users({{"SYSOP", 255}, {"ANNA BELL", 7, {7, 8}, {8}}}));
  board.write("SECTIONS.ACC", AccessFile({1, 2}));
  // KORVEN_DRIVE_C makes the separate process work in the board's directory, where the fixture can
  // read its changes back.
  const auto r = testkit::runExecutable("lvlshift", {}, board.dir(), "7\n30\ny\n",
                                        {{"KORVEN_DRIVE_C", board.dir()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(UsersFile(), Users({{"SYSOP", 255}, {"ANNA BELL", 30, {1, 2}, {1, 2}}}));
  EXPECT_NE(r.out.find("\n\nANNA BELL\n\nDone.  1 users were changed.\n"), std::string::npos)
      << r.out;
}

}  // namespace
