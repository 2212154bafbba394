// The name sort through COLAT and the rebuilt USERS.IND: at the editor's
// start, when the editor is left, and the two boxes that refuse the work.
#include <gtest/gtest.h>

#include <filesystem>

#include "membmgr/tests/membmgr_test_board.h"

namespace membmgr_test {
namespace {

using korven::MembmgrState;

// Puts four records out of name order in USERS and writes no USERS.IND, the state in which the
// editor's start sorts. Tests that leave the editor write a junk index first, so that a rebuild,
// or its absence, shows.
class UserSort : public MembmgrBoard {
 protected:
  void SetUp() override {
    MembmgrBoard::SetUp();
    board.write("DATA/USERS", Records(kUnsorted));
  }
  // ANN is a prefix of ANNA and must come before it. The other fields differ from record to
  // record, so a name that moved without the rest of its record would not match Sorted().
  const std::vector<User> kUnsorted = {
      {"ZED", Date(26, 1, 1), 10, 1, {}, 1},
      {"ANNA", Date(26, 1, 2), 20, 1, {}, 2},
      {"MAX", Date(26, 1, 3), 30, 255, {}, 3},
      {"ANN", Date(26, 1, 4), 40, 1, {}, 4},
  };
  std::string Sorted() {
    return Records({kUnsorted[3], kUnsorted[1], kUnsorted[2], kUnsorted[0]});
  }
  const std::string kSortedIndex = IndexOf({"ANN", "ANNA", "MAX", "ZED"});
};

TEST_F(UserSort, MissingIndexIsBuiltWhenTheEditorStarts) {
  // LATE has no record in USERS. The new index is built from USERS alone, so the name is gone
  // along with NEWUSERS.IND.
  board.write("DATA/NEWUSERS.IND", IndexOf({"LATE"}));
  board.write("DATA/USERS.SRT", "left over from an earlier run");
  EXPECT_EQ(Run("{Esc}", {"E"}), 0);
  EXPECT_EQ(Data("USERS"), Sorted());
  EXPECT_EQ(Data("USERS.IND"), kSortedIndex);
  EXPECT_FALSE(DataHas("NEWUSERS.IND"));
  EXPECT_FALSE(DataHas("USERS.SRT"));
  EXPECT_EQ(Chirps(), 0);  // the start-up sort makes no node test
}

TEST_F(UserSort, StartUpSortShowsItsBox) {
  lines[69] = "1";
  WriteConfig();
  // Gives -1 here, where the calls to LeaveEditor give an exit status of 0 or 1: the start-up sort
  // hands control back and the editor goes on.
  ASSERT_EQ(Call("",
                 [](pc::Machine& m, MembmgrState& s) {
                   korven::MembmgrSort(m, s, korven::SortVariant::Startup);
                 }),
            -1);
  EXPECT_EQ(Row(12).substr(26, 26), "\xB3 Creating USERS.IND ... \xB3");
  EXPECT_EQ(testkit::attrAt(M(), 12, 29), 0x17);
  EXPECT_FALSE(testkit::cursor(M()).visible);
  EXPECT_EQ(Data("USERS.IND"), kSortedIndex);
  EXPECT_EQ(Chirps(), 0);
}

TEST_F(UserSort, LeavingAfterOnlyViewingChangesNothing) {
  // Not a valid index, so any rebuild would replace it. NeedsSort stays unset here, and that alone
  // keeps LeaveEditor from sorting.
  board.write("DATA/USERS.IND", "stale");
  EXPECT_EQ(Call("", [](pc::Machine& m, MembmgrState& s) { korven::LeaveEditor(m, s); }), 0);
  EXPECT_EQ(Data("USERS"), Records(kUnsorted));
  EXPECT_EQ(Data("USERS.IND"), "stale");
  EXPECT_EQ(testkit::cursor(M()).row, 24);
  EXPECT_EQ(Chirps(), 0);
}

TEST_F(UserSort, LeavingAfterANameChangeSortsAndRebuildsTheIndex) {
  board.write("DATA/USERS.IND", "stale");
  board.write("DATA/NEWUSERS.IND", IndexOf({"LATE"}));
  // An uneven pattern of lock keys, compared again at the end: the sort must leave the operator's
  // keys as they were.
  prepare = [](pc::Machine& m) { korven::SetLockKeys(m, -1, 0, 0, -1); };
  EXPECT_EQ(Call("",
                 [](pc::Machine& m, MembmgrState& s) {
                   s.NeedsSort = true;
                   korven::LeaveEditor(m, s);
                 }),
            0);
  EXPECT_EQ(Data("USERS"), Sorted());
  EXPECT_EQ(Data("USERS.IND"), kSortedIndex);
  EXPECT_FALSE(DataHas("NEWUSERS.IND"));
  EXPECT_EQ(Chirps(), 1);
  EXPECT_EQ(testkit::cursor(M()).row, 24);
  EXPECT_EQ(LockKeys(), std::vector<int>({-1, 0, 0, -1}));
}

TEST_F(UserSort, AnEmptyUsersGivesAnEmptyIndex) {
  board.write("DATA/USERS", "");
  EXPECT_EQ(Run("{Esc}", {"E"}), 0);
  EXPECT_EQ(Data("USERS"), "");
  // Asserted before the contents are read, so that a missing file cannot pass for an empty one.
  ASSERT_TRUE(DataHas("USERS.IND"));
  EXPECT_EQ(Data("USERS.IND"), "");
}

TEST_F(UserSort, MultinodeSystemRefusesTheSortOnLeaving) {
  // The entry that makes this node 3, as the box then reports. Leaving still ends with status 0,
  // but USERS and its index stay as they were and the operator is told to pack.
  lines[69] = "3";
  WriteConfig();
  board.write("DATA/USERS.IND", "stale");
  prepare = [](pc::Machine& m) { korven::SetLockKeys(m, 0, -1, 0, 0); };
  EXPECT_EQ(Call("",
                 [](pc::Machine& m, MembmgrState& s) {
                   s.NeedsSort = true;
                   s.DeletedCount = 2;
                   korven::LeaveEditor(m, s);
                 }),
            0);
  EXPECT_EQ(Data("USERS"), Records(kUnsorted));
  EXPECT_EQ(Data("USERS.IND"), "stale");
  EXPECT_EQ(Chirps(), 1);
  EXPECT_EQ(Row(9).substr(6, 15), "\xD5\xCD\xB5 Warning! \xC6\xCD");
  EXPECT_EQ(testkit::attrAt(M(), 9, 10), 0x47);   // the border joints grey on red
  EXPECT_EQ(testkit::attrAt(M(), 9, 11), 0x4F);   // the word bright white
  const std::vector<std::string> want = {
      "According to KORVEN.CFG, this is a multinode system and we're",
      "on node #3.",
      "",
      "You have just made changes which require the USERS file to be",
      "Packed.  Shut down all nodes and run MEMBMGR P.  Failure to",
      "do so could make Tavrin fail to recognize callers whose names",
      "are already in USERS since USERS is either no longer in strict",
      "ASCII order or users have been deleted.",
  };
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(testkit::cells(M(), 11 + int(i), 10, int(want[i].size())), want[i]);
  EXPECT_EQ(testkit::attrAt(M(), 11, 10), 0x4F);
  // The box spans columns 7 to 74: 66 border characters between two corners. The cursor ends on
  // the row below it.
  EXPECT_EQ(Row(20), std::string(6, ' ') + "\xD4" + std::string(66, '\xCD') + "\xBE");
  EXPECT_EQ(testkit::cursor(M()).row, 21);
  EXPECT_EQ(LockKeys(), std::vector<int>({0, -1, 0, 0}));
}

TEST_F(UserSort, MissingSortToolLeavesTheFilesAndShowsItsBox) {
  const std::string empty = board.path("NOBIN");
  board.mkdir("NOBIN");
  options = board.options();
  // The suite's directory and PATH both have to point at the empty directory, or a COLAT installed
  // on the test machine could be found and run.
  options->suiteBinDir = empty;
  board.write("DATA/USERS.SRT", "an old sort output");
  board.write("DATA/USERS.IND", "stale");
  board.write("DATA/NEWUSERS.IND", IndexOf({"LATE"}));
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", empty.c_str(), 1);
  const int code = Call("", [](pc::Machine& m, MembmgrState& s) {
    s.NeedsSort = true;
    korven::LeaveEditor(m, s);
  });
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(code, 0);
  // The old output is removed even though no tool ran; left in place, it could be mistaken for a
  // fresh sort.
  EXPECT_FALSE(DataHas("USERS.SRT"));
  EXPECT_EQ(Data("USERS"), Records(kUnsorted));
  EXPECT_EQ(Data("USERS.IND"), "stale");
  EXPECT_EQ(Data("NEWUSERS.IND"), IndexOf({"LATE"}));
  EXPECT_EQ(Chirps(), 2);  // the node test, then the box
  const std::string missing = "The file C:\\DATA\\USERS.SRT is Missing!";
  EXPECT_EQ(testkit::cells(M(), 11, 10, int(missing.size()) + 1), missing + " ");
  EXPECT_EQ(Row(12), std::string(6, ' ') + "\xB3" + std::string(66, ' ') + "\xB3");
  EXPECT_EQ(testkit::cells(M(), 13, 10, 63),
            "This file should have been created by COLAT.COM or .EXE.  Check");
  EXPECT_EQ(testkit::cells(M(), 15, 10, 47), "cannot continue without this program available.");
  EXPECT_EQ(testkit::cursor(M()).row, 21);
}

// A USERS cut inside its last record (a disk that filled while the host
// wrote) sorts: the whole records in name order, the torn one last as it
// was, so the file keeps its length and the editor can start.
TEST_F(UserSort, ATornUsersSortsWithItsPartialRecordLastAndUnchanged) {
  // With four whole records of 512 bytes, 100 more make 4.2 records, counted as 4, and 300 more
  // make 4.6, counted as 5. The torn name would sort first, so finding it last proves it was kept
  // out of the sort.
  for (const std::size_t partial : {100u, 300u}) {
    SCOPED_TRACE(partial);
    const std::string torn = Record({"AAA FIRST BY NAME", Date(26, 1, 5)}).substr(0, partial);
    board.write("DATA/USERS", Records(kUnsorted) + torn);
    // The pass before built an index, and with one present the start would not sort again.
    board.remove("DATA/USERS.IND");
    EXPECT_EQ(Run("{Esc}", {"E"}), 0);
    EXPECT_FALSE(OnScreen("Missing"));
    EXPECT_EQ(Data("USERS"), Sorted() + torn);
    // The record count rounds: 300 bytes count as a record, 100 do not.
    std::string index = kSortedIndex;
    if (partial > 256) index = IndexOf({"ANN", "ANNA", "MAX", "ZED", "AAA FIRST BY NAME"});
    EXPECT_EQ(Data("USERS.IND"), index);
  }
}

// Each file operation of the editor's sort fails in turn: once USERS is the
// sorted one, USERS.IND names its records, whatever failed after.
TEST_F(UserSort, OnceUsersIsReplacedItsIndexIsWrittenWhateverFailsLater) {
  bool completed = false;
  // Run n makes the nth file operation fail. The loop ends at the first run that returns 0,
  // normally when n exceeds the number of operations; the limit of 50 stops it if that does not
  // come, and the check after the loop then fails.
  for (int n = 1; n < 50 && !completed; ++n) {
    SCOPED_TRACE(n);
    board.write("DATA/USERS", Records(kUnsorted));
    board.remove("DATA/USERS.IND");
    board.write("DATA/NEWUSERS.IND", IndexOf({"LATE"}));
    prepare = [n](pc::Machine& m) { m.dos.failAt(n); };
    const int status = Run("{Esc}", {"E"});
    completed = status == 0;
    if (!completed) {
      EXPECT_EQ(status, 1);
    }
    // Two outcomes are allowed: sorted records with their index, or the old records with no index,
    // which makes the next start sort again. Sorted records without an index would leave callers
    // unfindable by name.
    if (Data("USERS") == Sorted()) {
      EXPECT_EQ(Data("USERS.IND"), kSortedIndex);
    } else {
      EXPECT_EQ(Data("USERS"), Records(kUnsorted));
      EXPECT_FALSE(DataHas("USERS.IND"));
    }
    EXPECT_FALSE(DataHas("USERS.SRT"));
  }
  EXPECT_TRUE(completed);
}

class UserSortWithAnotherTool : public UserSort {
 protected:
  // COLAT replaced by a script of the suite's bin directory.
  void Tool(const std::string& body) {
    board.mkdir("TOOL");
    board.write("TOOL/colat", "#!/bin/sh\nd=\"$KORVEN_DRIVE_C/DATA\"\n" + body);
    std::filesystem::permissions(board.path("TOOL/colat"), std::filesystem::perms::owner_all);
    options = board.options();
    options->suiteBinDir = board.path("TOOL");
    // ExpectNothingChanged looks for this text, so Tool has to run before Leave and that check.
    board.write("DATA/USERS.IND", "old index");
  }
  int Leave() {
    return Call("", [](pc::Machine& m, MembmgrState& s) {
      s.NeedsSort = true;
      korven::LeaveEditor(m, s);
    });
  }
  void ExpectNothingChanged() {
    EXPECT_EQ(Data("USERS"), Records(kUnsorted));
    EXPECT_EQ(Data("USERS.IND"), "old index");
    EXPECT_FALSE(DataHas("USERS.SRT"));
  }
  // The full text width of the box, columns 10 to 73. Expected lines are padded to 64 so that
  // leftover characters show.
  std::string BoxLine(int row) { return testkit::cells(M(), row, 10, 64); }
};

// The tool ran and failed: the box gives its reason instead of sending the
// operator to check the DOS path.
TEST_F(UserSortWithAnotherTool, ASortThatFailsShowsTheToolsReason) {
  Tool("echo 'COLAT: Cannot write C:\\DATA\\USERS.SRT: the disk is full. C:\\DATA\\USERS.SRT was not written.' >&2\nexit 2\n");
  // The tool's own status of 2 is not passed on; the program ends with 1.
  EXPECT_EQ(Leave(), 1);
  ExpectNothingChanged();
  EXPECT_EQ(testkit::cells(M(), 11, 10, 38), "The file C:\\DATA\\USERS.SRT is Missing!");
  EXPECT_EQ(BoxLine(13), "COLAT could not sort USERS:" + std::string(37, ' '));
  // The COLAT prefix is dropped and the text wrapped: the first line has 49 characters, and the
  // next word would bring it to 67, over the 64 available.
  const std::string lines[] = {"Cannot write C:\\DATA\\USERS.SRT: the disk is full.",
                               "C:\\DATA\\USERS.SRT was not written."};
  EXPECT_EQ(BoxLine(14), lines[0] + std::string(64 - lines[0].size(), ' '));
  EXPECT_EQ(BoxLine(15), lines[1] + std::string(64 - lines[1].size(), ' '));
  EXPECT_FALSE(OnScreen("Check"));
}

// An output that is not exactly as long as USERS lost or invented records:
// it never takes USERS's place, and it does not stay behind.
TEST_F(UserSortWithAnotherTool, AnOutputOfAnotherLengthIsNotTaken) {
  // Both tools succeed and write whole records, 2 and 8 of them against the 4 in USERS (2048
  // bytes). Neither the exit status nor a test for multiples of 512 would catch them, just the
  // comparison of lengths.
  const struct {
    const char* tool;
    std::string reason;
  } cases[] = {
      {"head -c 1024 \"$d/USERS\" > \"$d/USERS.SRT\"\n",
       "C:\\DATA\\USERS.SRT holds 1024 bytes and C:\\DATA\\USERS 2048."},
      {"cat \"$d/USERS\" \"$d/USERS\" > \"$d/USERS.SRT\"\n",
       "C:\\DATA\\USERS.SRT holds 4096 bytes and C:\\DATA\\USERS 2048."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    Tool(c.tool);
    EXPECT_EQ(Leave(), 1);
    ExpectNothingChanged();
    EXPECT_EQ(BoxLine(14), c.reason + std::string(64 - c.reason.size(), ' '));
  }
}

}  // namespace
}  // namespace membmgr_test
