// Mode F: one option flag set or cleared in every record.
#include <gtest/gtest.h>

#include "membmgr/tests/membmgr_test_board.h"

namespace membmgr_test {
namespace {

class FlagSetter : public MembmgrBoard {
 protected:
  // GONE has expertise 255, the deleted mark, and must still be changed like the others. ANNA BELL
  // already holds flags 1 and 64, the two ends of the 8-byte mask.
  const std::vector<User> kUsers = {
      {"SYSOP", Date(26, 1, 1), 255, 1, {1, 3}, 1},
      {"ANNA BELL", Date(26, 1, 1), 10, 1, {1, 64}, 2},
      {"GONE", Date(26, 1, 1), 10, 255, {}, 3},
  };
  // Builds the expected USERS: the flag is erased from each copy first, so clearing needs nothing
  // more, and Records gives the other bytes the same pattern as before.
  std::string WithFlag(int flag, bool set) {
    std::vector<User> want = kUsers;
    for (User& u : want) {
      std::erase(u.flags, flag);
      if (set) u.flags.push_back(flag);
    }
    return Records(want);
  }
};

TEST_F(FlagSetter, SetsOrClearsTheFlagInEveryRecord) {
  // "11.9, s" sets flag 11, so a fraction is dropped and a blank before the letter is ignored;
  // numbers outside 1 to 64 must leave the file as it was.
  const struct {
    std::string reply;
    int flag;  // 0: nothing changes
    bool set;
  } cases[] = {
      {"64,s", 64, true},  {"1,C", 1, false},  {"15,S", 15, true}, {"11.9, s", 11, true},
      {"\"3\",c", 3, false}, {"0,s", 0, false}, {"65,s", 0, false}, {"-4,s", 0, false},
      {"11,", 0, false},   {"11,x", 0, false}, {"q,q", 0, false},  {"abc,s", 0, false},
  };
  for (const auto& c : cases) {
    board.write("DATA/USERS", Records(kUsers));
    ASSERT_EQ(Run(c.reply + "{Enter}", {"F"}), 0) << c.reply;
    EXPECT_EQ(Data("USERS"), c.flag ? WithFlag(c.flag, c.set) : Records(kUsers)) << c.reply;
    EXPECT_EQ(testkit::cursor(M()).row, 24);
  }
}

TEST_F(FlagSetter, ListsEachRecordAsItGoes) {
  board.write("DATA/USERS", Records(kUsers));
  ASSERT_EQ(Run("5{Enter}5,s{Enter}", {"F"}), 0);
  EXPECT_EQ(Row(12), "Globally Set or Reset User Flag Bits.");
  EXPECT_EQ(Row(13), "");
  const std::string prompt = "Enter Bitnum(1-64),S)et or C)lear (Ex: 11,c) (q,q to quit) ";
  EXPECT_EQ(Row(14), prompt + "5");
  // The one-item reply is asked again; the listing follows the second.
  int row = 15;
  while (row <= 25 && Row(row) != prompt + "5,s") ++row;
  // Without a match the loop ends at 26, so this also catches a missing prompt; 22 is the last row
  // with three rows left below it on the 25-row screen.
  ASSERT_LE(row, 22) << Screen();
  // The 38 cells are 7 for the number and dash plus the 31 of the name field.
  EXPECT_EQ(testkit::cells(M(), row + 1, 1, 38), "   1 - SYSOP                          ");
  EXPECT_EQ(testkit::cells(M(), row + 2, 1, 38), "   2 - ANNA BELL                      ");
  EXPECT_EQ(testkit::cells(M(), row + 3, 1, 38), "   3 - GONE                           ");
  EXPECT_EQ(Data("USERS"), WithFlag(5, true));
}

// The listing shows each record after reading it; a node that writes the
// record then must keep what it wrote when the flag needs no change there.
TEST_F(FlagSetter, ARecordThatKeepsItsFlagIsNotWrittenBack) {
  board.write("DATA/USERS", Records(kUsers));
  std::string byNode = Record(kUsers[1]);
  byNode.replace(46, 24, "CHANGED BY A NODE       ");
  bool changed = false;
  prepare = [&](pc::Machine& m) {
    m.dos.setIoHook([&] {
      if (changed || !OnScreen("   2 - ANNA BELL")) return;
      std::string all = board.read("DATA/USERS");
      all.replace(512, 512, byNode);
      board.write("DATA/USERS", all);
      changed = true;
    });
  };
  // Flag 1: SYSOP and ANNA BELL have it, GONE gets it.
  ASSERT_EQ(Run("1,s{Enter}", {"F"}), 0);
  ASSERT_TRUE(changed);
  std::vector<User> want = kUsers;
  want[2].flags = {1};
  EXPECT_EQ(Data("USERS"), Record(kUsers[0]) + byNode + Record(want[2]));
}

// A USERS cut inside its last record: that record takes the flag as far as
// the file reaches, and the file keeps its length.
TEST_F(FlagSetter, ATornLastRecordKeepsTheFilesLength) {
  const std::size_t torn = 2 * 512 + 276;  // counts 3 records; the flags at 131 are there
  board.write("DATA/USERS", Records(kUsers).substr(0, torn));
  ASSERT_EQ(Run("5,s{Enter}", {"F"}), 0);
  EXPECT_EQ(Data("USERS"), WithFlag(5, true).substr(0, torn));
  EXPECT_TRUE(OnScreen("   3 - GONE"));
}

TEST_F(FlagSetter, ThePromptShowsTheCursorFromTheMenuAsFromTheCommandLine) {
  board.write("DATA/USERS", Records(kUsers));
  for (const auto& [keys, args] : {std::pair<std::string, std::vector<std::string>>{"Fq,q{Enter}", {}},
                                   {"q,q{Enter}", {"F"}}}) {
    ASSERT_EQ(Run(keys, args), 0) << keys;
    EXPECT_EQ(Row(12), "Globally Set or Reset User Flag Bits.") << keys;
    EXPECT_TRUE(testkit::cursor(M()).visible) << keys;
  }
}

TEST_F(FlagSetter, QuitListsNothing) {
  board.write("DATA/USERS", Records(kUsers));
  ASSERT_EQ(Run("q,q{Enter}", {"F"}), 0);
  EXPECT_FALSE(OnScreen("   1 - "));
}

}  // namespace
}  // namespace membmgr_test
