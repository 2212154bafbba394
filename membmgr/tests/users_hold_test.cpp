// USERS held from the sort to the end of the pack: other programs' writes,
// deletes and replacements are refused meanwhile and readers go on; a
// program that has USERS open refuses the sort and the pack in turn; the
// record editor stays shared; and what a killed run left is cleared by the
// next run while a live run's files are left alone. The other program is a
// second DOS on the same board, as a second process would be.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "membmgr/tests/membmgr_test_board.h"

namespace membmgr_test {
namespace {

using korven::MembmgrState;

class UsersHold : public MembmgrBoard {
 protected:
  void SetUp() override {
    MembmgrBoard::SetUp();
    board.write("DATA/USERS", Records(kUsers));
  }
  // Another program of the suite on the same board.
  pc::Dos& Other() {
    if (!other) other = std::make_unique<pc::Dos>(board.options().dos);
    return *other;
  }
  std::unique_ptr<pc::DosFile> OtherOpens(pc::Access access, pc::Share share,
                                          const std::string& name = "C:\\DATA\\USERS") {
    int error = 0;
    return Other().open(name, access, share, error);
  }
  const std::vector<User> kUsers = {
      {"ZED", Date(26, 12, 20), 10, 1, {}, 1},
      {"AMY", Date(26, 12, 20), 10, 1, {}, 2},
  };
  std::unique_ptr<pc::Dos> other;
};

// What another program may do with USERS while the pack has it: each seen
// from inside the pass, when the new USERS is being written.
TEST_F(UsersHold, ThePackKeepsOtherWritersOutAndLetsReadersIn) {
  board.write("DATA/SPARE", "x");
  struct Try {
    const char* what;
    std::function<bool()> allowed;
    bool expected;
  };
  const Try tries[] = {
      {"read", [this] { return OtherOpens(pc::Access::Read, pc::Share::Shared) != nullptr; }, true},
      {"write", [this] { return OtherOpens(pc::Access::ReadWrite, pc::Share::Shared) != nullptr; }, false},
      {"hold it as a second pack would",
       [this] { return OtherOpens(pc::Access::ReadWrite, pc::Share::DenyWrite) != nullptr; }, false},
      {"delete", [this] { return Other().remove("C:\\DATA\\USERS") == 0; }, false},
      {"rename", [this] { return Other().rename("C:\\DATA\\USERS", "C:\\DATA\\MOVED") == 0; }, false},
      {"replace", [this] { return Other().replace("C:\\DATA\\SPARE", "C:\\DATA\\USERS") == 0; }, false},
  };
  std::vector<std::string> seen;
  prepare = [&](pc::Machine& m) {
    m.dos.setIoHook([&] {
      if (!seen.empty() || !OnScreen("Copied Users")) return;
      for (const Try& t : tries)
        seen.push_back(std::string(t.what) + (t.allowed() ? " allowed" : " refused"));
    });
  };
  ASSERT_EQ(Run("", {"P"}), 0);
  ASSERT_EQ(seen.size(), std::size(tries));
  for (std::size_t i = 0; i < seen.size(); ++i)
    EXPECT_EQ(seen[i], std::string(tries[i].what) + (tries[i].expected ? " allowed" : " refused"));
  EXPECT_EQ(Data("USERS"), Records({kUsers[1], kUsers[0]}));
  EXPECT_EQ(Data("SPARE"), "x");
}

// FLAGSWEP, LVLSHIFT, the editor of another MEMBMGR: any program that has
// USERS open for writing, or holds it, refuses the sort and the pack, which
// say so and change nothing.
TEST_F(UsersHold, AProgramThatHasUsersOpenRefusesTheSortAndThePack) {
  board.write("DATA/USERS.IND", "old index");
  board.write("DATA/NEWUSERS.IND", IndexOf({"LATE"}));
  const std::pair<pc::Access, pc::Share> holders[] = {
      {pc::Access::ReadWrite, pc::Share::Shared},
      {pc::Access::ReadWrite, pc::Share::DenyWrite},
      {pc::Access::Read, pc::Share::DenyWrite},
  };
  const std::string refused = "C:\\DATA\\USERS is in use by another program.  MEMBMGR terminated.";
  for (const auto& [access, share] : holders) {
    SCOPED_TRACE(int(share));
    // Beside a USERS held as a sort holds it, the output of another run's
    // sort; beside one a plain writer has open, a killed run's leftover.
    const bool sorting = share == pc::Share::DenyWrite;
    board.write("DATA/USERS.SRT", "another run's sort");
    const auto held = OtherOpens(access, share);
    ASSERT_TRUE(held);
    EXPECT_EQ(Run("", {"P"}), 1);
    EXPECT_EQ(Row(18), refused);
    EXPECT_EQ(testkit::cells(M(), 13, 32, 17), "Sorting USERS ...");
    EXPECT_EQ(Call("", [](pc::Machine& m, MembmgrState& s) {
                s.NeedsSort = true;
                korven::LeaveEditor(m, s);
              }),
              1);
    EXPECT_EQ(Row(18), refused);
    EXPECT_EQ(Data("USERS"), Records(kUsers));
    EXPECT_EQ(Data("USERS.IND"), "old index");
    EXPECT_EQ(Data("NEWUSERS.IND"), IndexOf({"LATE"}));
    EXPECT_EQ(DataHas("USERS.SRT"), sorting);
    EXPECT_FALSE(board.exists("BAK/USERS.BAK"));
    EXPECT_FALSE(DataHas("USERGRAF.DAT"));
  }
}

// MEMBMGR's own writers of USERS, the record editor and the flag setter,
// are refused while another MEMBMGR holds it for its sort or pack.
TEST_F(UsersHold, TheEditorAndTheFlagSetterAreRefusedWhileAPackHoldsUsers) {
  board.write("DATA/USERS.IND", IndexOf({"ZED", "AMY"}));
  const auto held = OtherOpens(pc::Access::ReadWrite, pc::Share::DenyWrite);
  ASSERT_TRUE(held);
  for (const auto& [mode, keys] : {std::pair<std::string, std::string>{"E", "{Esc}"}, {"F", "1,s{Enter}"}}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(Run(keys, {mode}), 1);
    EXPECT_TRUE(OnScreen("Cannot open C:\\DATA\\USERS: access was denied.")) << Screen();
    EXPECT_EQ(Data("USERS"), Records(kUsers));
  }
}

// The record editor shares USERS with the nodes: another program may write
// it while the operator edits.
TEST_F(UsersHold, TheRecordEditorLetsOtherWritersIn) {
  board.write("DATA/USERS.IND", IndexOf({"ZED", "AMY"}));
  bool tried = false, allowed = false;
  prepare = [&](pc::Machine& m) {
    m.dos.setIoHook([&] {
      if (tried || !OnScreen("First Logon:")) return;
      tried = true;
      allowed = OtherOpens(pc::Access::ReadWrite, pc::Share::Shared) != nullptr;
    });
  };
  ASSERT_EQ(Run("{PgDn}{Esc}", {"E"}), 0);
  ASSERT_TRUE(tried);
  EXPECT_TRUE(allowed);
}

// A killed run leaves USERS.SRT and temporaries beside USERS and the backup;
// the next run removes them, whatever its mode. Those of a live run, held
// open or kept while it holds USERS, stay.
TEST_F(UsersHold, TheNextRunClearsWhatAKilledRunLeftAndNothingOfALiveOne) {
  // Its pack's new files, and COLAT's beside the sort's output.
  const std::string leftovers[] = {"DATA/USERS.SRT", "DATA/USERS.korven-k1lledr1",
                                   "DATA/USERS.IND.korven-k1lledr2", "BAK/USERS.BAK.korven-k1lledr3",
                                   "DATA/USERS.SRT.korven-k1lledr4"};
  for (const std::string& name : leftovers) board.write(name, "left by a killed run");
  ASSERT_EQ(Run("q,q{Enter}", {"F"}), 0);
  for (const std::string& name : leftovers) EXPECT_FALSE(board.exists(name)) << name;

  // A live run's temporary is held; its USERS.SRT lies there while it holds USERS.
  int error = 0;
  const auto temporary = Other().createTemporary("C:\\DATA\\USERS", error);
  ASSERT_TRUE(temporary);
  board.write("DATA/USERS.SRT", "a live sort's output");
  {
    const auto sorting = OtherOpens(pc::Access::ReadWrite, pc::Share::DenyWrite);
    ASSERT_TRUE(sorting);
    ASSERT_EQ(Run("q,q{Enter}", {"F"}), 0);
    EXPECT_EQ(Data("USERS.SRT"), "a live sort's output");
    EXPECT_TRUE(std::filesystem::exists(temporary->linuxPath()));
  }
  // Held open itself.
  const auto open = OtherOpens(pc::Access::Read, pc::Share::Shared, "C:\\DATA\\USERS.SRT");
  ASSERT_TRUE(open);
  ASSERT_EQ(Run("q,q{Enter}", {"F"}), 0);
  EXPECT_EQ(Data("USERS.SRT"), "a live sort's output");
}

}  // namespace
}  // namespace membmgr_test
