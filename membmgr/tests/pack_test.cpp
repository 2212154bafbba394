// The pack and purge: who is kept, the backup, the new USERS and USERS.IND,
// the purge log and the user-count line, the screens and the stops.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <random>

#include "lib/dates.h"
#include "membmgr/pack.h"
#include "membmgr/tests/membmgr_test_board.h"
#include "membmgr/user_record.h"

namespace membmgr_test {
namespace {

using korven::MembmgrState;

TEST(PackRules, WhoIsKeptAndWhoCountsInTheAverageLapse) {
  // A deleted user goes whatever the lapse, unless SysOp access or immunity holds him. Immunity
  // together with access 0 or 255 keeps the user but leaves him out of the average, while either
  // access level without immunity still counts.
  const struct {
    int lapse, access, expertise;
    bool immune, keep, counts;
  } cases[] = {
      {30, 10, 1, false, true, true},     // just within 30 days
      {31, 10, 1, false, false, false},   // one day too many
      {31, 0, 1, false, true, true},      // locked out
      {31, 255, 1, false, true, true},    // SysOp
      {1, 10, 255, false, false, false},  // deleted, called yesterday
      {1, 255, 255, false, true, true},   // deleted SysOp
      {400, 100, 1, true, true, true},    // immune
      {400, 255, 1, true, true, false},   // immune SysOp
      {400, 0, 255, true, true, false},   // immune and locked out
      {400, 10, 255, true, true, true},   // immune and deleted
  };
  for (const auto& c : cases) {
    // The logon date is the same in all cases because the lapse is handed to JudgeUser separately;
    // flag 15 is what makes a user immune.
    korven::UserRecord u(Record({"X", Date(26, 1, 1), c.access, c.expertise,
                                 c.immune ? std::vector<int>{15} : std::vector<int>{}}));
    const korven::PurgeVerdict v = korven::JudgeUser(u, c.lapse, 30);
    EXPECT_EQ(v.keep, c.keep) << c.lapse << " " << c.access << " " << c.expertise;
    EXPECT_EQ(v.countsInLapse, c.counts) << c.lapse << " " << c.access << " " << c.expertise;
  }
}

TEST(PackRules, LapseRunsEitherWayAndDrivesComeFromThePath) {
  const int today = korven::DayNumber("12-26-2026");
  EXPECT_EQ(korven::LapseDays(today, korven::UserRecord(Record({"X", Date(26, 11, 26)}))), 30);
  EXPECT_EQ(korven::LapseDays(today, korven::UserRecord(Record({"X", Date(27, 1, 5)}))), 10);
  EXPECT_EQ(korven::LapseDays(today, korven::UserRecord(Record({"X", Date(25, 12, 26)}))), 365);
  // Worked out once a date, as for each user alone, dates sharing a slot too.
  korven::LapseDaysSince lapseOf(today);
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    const int yy = int(random() % 4 == 0 ? random() % 256 : 20 + random() % 10);
    const korven::UserRecord u(Record({"X", Date(yy, int(random() % 14), int(random() % 33))}));
    ASSERT_EQ(lapseOf(u), korven::LapseDays(today, u)) << i;
  }
  const struct {
    std::string path;
    int drive;
  } drives[] = {{"C:\\DATA\\", 3}, {"a:", 1}, {"z:\\", 26}, {"\\DATA\\", 0}, {"", 0}, {"1:\\", 0}};
  for (const auto& d : drives) EXPECT_EQ(korven::DriveOfPath(d.path), d.drive) << d.path;
}

// ZED stands first in the list so that a missing sort shows, and the names have different first
// letters because the helpers below find users by that letter.
class Pack : public MembmgrBoard {
 protected:
  // Today is 12-26-26; the pack keeps 30 days.
  const std::vector<User> kUsers = {
      {"ZED", Date(26, 11, 26), 10, 1, {}, 1},      // 30 days: kept
      {"AMY", Date(26, 11, 25), 10, 1, {}, 2},      // 31 days: purged
      {"BOB", Date(26, 11, 25), 0, 1, {}, 3},       // locked out: kept, 31
      {"CAT", Date(26, 12, 25), 10, 255, {}, 4},    // deleted: purged
      {"DAN", Date(26, 12, 20), 255, 255, {}, 5},   // deleted SysOp: kept, 6
      {"EVE", Date(25, 12, 26), 100, 1, {15}, 6},   // immune: kept, 365
      {"FAY", Date(26, 9, 17), 255, 1, {15}, 7},    // immune SysOp: kept, not counted
      {"GUS", Date(27, 1, 5), 10, 2, {}, 8},        // 10 days ahead: kept, 10
  };
  const User& U(char first) {
    for (const User& u : kUsers)
      if (u.name[0] == first) return u;
    // A wrong letter in a test stops it here instead of quietly building a shorter expected file.
    throw std::logic_error("no such user");
  }
  // Despite the name it does not sort: the records follow the order of the letters, so the caller
  // must give them alphabetically.
  std::string Sorted(const std::string& firsts) {
    std::vector<User> v;
    for (char c : firsts) v.push_back(U(c));
    return Records(v);
  }
};

TEST_F(Pack, WritesTheKeptUsersTheirIndexTheBackupAndTheLogs) {
  board.write("DATA/USERS", Records(kUsers));
  // The old files show what the pack does with each: USERS.IND is replaced, NEWUSERS.IND is
  // removed, and USERGRAF.DAT and USERS.GON keep their lines and get new ones at the end.
  board.write("DATA/USERS.IND", "stale");
  board.write("DATA/NEWUSERS.IND", IndexOf({"LATE"}));
  board.write("DATA/USERGRAF.DAT", "11-26-2026, 9 \r\n");
  board.write("USERS.GON", "earlier line\r\n");
  ASSERT_EQ(Run("", {"P"}), 0);

  // The backup is taken after the sort but before the purge, so it holds all eight users in order,
  // with AMY and CAT still among them.
  EXPECT_EQ(board.read("BAK/USERS.BAK"), Sorted("ABCDEFGZ"));
  EXPECT_EQ(Data("USERS"), Sorted("BDEFGZ"));
  // Record numbers are given anew from 1 to 6, matching the places in the packed file.
  EXPECT_EQ(Data("USERS.IND"), IndexOf({"BOB", "DAN", "EVE", "FAY", "GUS", "ZED"}));
  EXPECT_FALSE(DataHas("NEWUSERS.IND"));
  EXPECT_FALSE(DataHas("USERS.SRT"));
  EXPECT_EQ(board.read("USERS.GON"),
            "earlier line\r\n"
            "AMY                             Purged on 12-26-26.  Last Logon: 11-25-26.\r\n"
            "CAT                             Purged on 12-26-26.  Last Logon: 12-25-26.\r\n");
  EXPECT_EQ(Data("USERGRAF.DAT"), "11-26-2026, 9 \r\n12-26-2026, 6 \r\n");

  // Kept 6 of 8, purged 2 of 8; the lapses 31 + 6 + 365 + 10 + 30 over 5.
  EXPECT_EQ(testkit::cells(M(), 22, 8, 13), "   6 \xF7  75.0%");
  // The sum is 442, and 442 / 5 is 88.4. FAY's 100 days are left out, though she is among the six
  // kept.
  EXPECT_EQ(testkit::cells(M(), 22, 41, 5), " 88.4");
  EXPECT_EQ(testkit::cells(M(), 22, 67, 12), "   2 \xF7 25.0%");
  EXPECT_EQ(Row(8).substr(4, 15), "\xD6[Copied Users]");
  EXPECT_EQ(Row(8).substr(46, 15), "\xD6[Purged Users]");
  EXPECT_EQ(testkit::cells(M(), 9, 6, 4), "BOB ");
  EXPECT_EQ(testkit::cells(M(), 14, 6, 4), "ZED ");
  EXPECT_EQ(testkit::cells(M(), 9, 48, 4), "AMY ");
  EXPECT_EQ(testkit::cells(M(), 10, 48, 4), "CAT ");
  EXPECT_EQ(testkit::attrAt(M(), 9, 6), 0x17);
  EXPECT_EQ(testkit::cursor(M()).row, 24);
}

TEST_F(Pack, NobodyPurgedLeavesThePurgeLogAloneAndScrollsTheKeptList) {
  std::vector<User> users;
  for (int i = 25; i >= 1; --i) {
    // Ten names share a letter, and i = 10 becomes A0, which sorts ahead of A1. Counting down from
    // 25 gives the sort real work to do.
    const std::string name = std::string("USER ") + char('A' + (i - 1) / 10) + char('0' + i % 10);
    users.push_back({name, Date(26, 12, 20), 10, 1, {}, i});
  }
  board.write("DATA/USERS", Records(users));
  ASSERT_EQ(Run("", {"P"}), 0);
  EXPECT_FALSE(board.exists("USERS.GON"));
  EXPECT_EQ(testkit::cells(M(), 22, 8, 13), "  25 \xF7 100.0%");
  // Each user last called on 12-20-26, six days before today, so the average is exactly 6.
  EXPECT_EQ(testkit::cells(M(), 22, 41, 5), "  6.0");
  EXPECT_FALSE(OnScreen("Purged Users"));
  EXPECT_FALSE(OnScreen("Users Purged"));
  // Sorted: USER A0..A9, B0..B9, C1..C5; the last ten remain.
  EXPECT_EQ(testkit::cells(M(), 9, 6, 8), "USER B5 ");
  EXPECT_EQ(testkit::cells(M(), 18, 6, 8), "USER C5 ");
  EXPECT_EQ(Data("USERGRAF.DAT"), "12-26-2026, 25 \r\n");
  // An index entry is 33 bytes: 31 for the name and 2 for the record number.
  EXPECT_EQ(Data("USERS.IND").size(), 25u * 33);
}

TEST_F(Pack, QuestionNEndsWithNothingChangedAndEnterPacks) {
  board.write("DATA/USERS", Records(kUsers));
  ASSERT_EQ(Run("pN"), 0);
  EXPECT_EQ(Row(12).substr(21, 35), "\xB3 Do you want to pack USERS (Y/n) \xB3");
  EXPECT_EQ(testkit::attrAt(M(), 12, 50), 0x17);
  // The box starts in column 22 and its text in column 24, which puts the Y in column 51.
  EXPECT_EQ(testkit::attrAt(M(), 12, 51), 0x97);  // "Y" in 7 + 16 blinks
  EXPECT_EQ(Data("USERS"), Records(kUsers));
  EXPECT_FALSE(board.exists("BAK/USERS.BAK"));

  // Enter alone counts as yes, and the refusal before it left USERS fit for this second run.
  ASSERT_EQ(Run("p{Enter}"), 0);
  EXPECT_EQ(Data("USERS"), Sorted("BDEFGZ"));
}

TEST_F(Pack, AfterDeletionsTheEditorsPackTestsTheNodeAndSaysWhy) {
  board.write("DATA/USERS", Records(kUsers));
  EXPECT_EQ(Call("n",
                 [](pc::Machine& m, MembmgrState& s) {
                   // Setting the count is enough to make LeaveEditor behave as after a deletion,
                   // without driving the editor by keys.
                   s.DeletedCount = 1;
                   korven::LeaveEditor(m, s);
                 }),
            0);
  EXPECT_EQ(Chirps(), 1);
  EXPECT_EQ(testkit::cells(M(), 10, 24, 33), "You've deleted one or more users!");
  EXPECT_EQ(testkit::attrAt(M(), 10, 24), 0x17);
  EXPECT_EQ(testkit::cells(M(), 12, 24, 31), "Do you want to pack USERS (Y/n)");
  EXPECT_EQ(Data("USERS"), Records(kUsers));

  lines[69] = "2";
  WriteConfig();
  // A y is waiting among the keys, yet on node 2 the pack does not run and USERS keeps its order.
  EXPECT_EQ(Call("y",
                 [](pc::Machine& m, MembmgrState& s) {
                   s.DeletedCount = 1;
                   korven::LeaveEditor(m, s);
                 }),
            0);
  EXPECT_EQ(testkit::cells(M(), 12, 10, 11), "on node #2.");
  EXPECT_EQ(Data("USERS"), Records(kUsers));
}

TEST_F(Pack, ModePFromTheCommandLineMakesNoNodeTest) {
  // The same node setting stops the pack after the editor; here, with the mode given at the start,
  // it must neither chirp nor stop.
  lines[69] = "2";
  WriteConfig();
  board.write("DATA/USERS", Records(kUsers));
  ASSERT_EQ(Run("", {"P"}), 0);
  EXPECT_EQ(Chirps(), 0);
  EXPECT_EQ(Data("USERS"), Sorted("BDEFGZ"));
}

TEST_F(Pack, NoRoomOnTheBackupDriveStopsAfterTheSort) {
  lines[30] = "E:\\";  // a drive that is not there has no free space
  WriteConfig();
  board.write("DATA/USERS", Records(kUsers));
  board.write("DATA/USERS.IND", "stale");
  board.write("DATA/NEWUSERS.IND", IndexOf({"LATE"}));
  ASSERT_EQ(Run("", {"P"}), 0);
  EXPECT_EQ(Row(18), "You don't have enough disk space to create E:\\USERS.BAK!");
  EXPECT_EQ(M().speaker.beeps(), 1);
  // The sorted copy was made beside USERS: nothing has changed.
  EXPECT_EQ(Data("USERS"), Records(kUsers));
  EXPECT_EQ(Data("USERS.IND"), "stale");
  EXPECT_EQ(Data("NEWUSERS.IND"), IndexOf({"LATE"}));
  EXPECT_FALSE(DataHas("USERS.SRT"));
  EXPECT_EQ(testkit::cells(M(), 13, 32, 17), "Backing USERS ...");
}

TEST_F(Pack, NoRoomOnTheDataDriveChangesNothing) {
  // A USERS of a gigabyte (sparse) needs more than the most DiskFree reports.
  board.write("DATA/USERS", Records(kUsers));
  // The extra 512 bytes are one more record, so the size stays a whole number of records and only
  // the space test can stop the run.
  std::filesystem::resize_file(board.path("DATA/USERS"), (int64_t(1) << 30) + 512);
  ASSERT_EQ(Run("", {"P"}), 0);
  EXPECT_EQ(Row(18), "You don't have enough free space on your RW_path disk to proceed!");
  // The screen still shows the sorting step, so this stop comes before any sort file is made and
  // USERS keeps its size.
  EXPECT_EQ(testkit::cells(M(), 13, 32, 17), "Sorting USERS ...");
  EXPECT_FALSE(DataHas("USERS.SRT"));
  EXPECT_EQ(std::filesystem::file_size(board.path("DATA/USERS")), (uint64_t(1) << 30) + 512);
}

// A torn last record is judged as read, zero-padded, when it is long enough
// to count as a record (300 bytes), and kept with its own length or purged;
// bytes too few to count (100) are no user and stay as they are. No record
// is made whole and the backup is the whole file.
TEST_F(Pack, ATornLastRecordIsPackedWithItsOwnLength) {
  const struct {
    User user;
    std::size_t bytes;
    bool stays;
  } cases[] = {
      {{"ZZ KEPT", Date(26, 12, 20), 10, 1, {}, 9}, 300, true},
      {{"ZZ GONE", Date(26, 12, 20), 10, 255, {}, 9}, 300, false},
      {{"ZZ GONE", Date(26, 12, 20), 10, 255, {}, 9}, 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user.name + " " + std::to_string(c.bytes));
    const std::string torn = Record(c.user).substr(0, c.bytes);
    board.write("DATA/USERS", Sorted("ABZ") + torn);
    board.remove("USERS.GON");
    ASSERT_EQ(Run("", {"P"}), 0);
    EXPECT_EQ(board.read("BAK/USERS.BAK"), Sorted("ABZ") + torn);
    EXPECT_EQ(Data("USERS"), Sorted("BZ") + (c.stays ? torn : ""));
    std::vector<std::string> names = {"BOB", "ZED"};
    if (c.bytes > 256 && c.stays) names.push_back(c.user.name);
    EXPECT_EQ(Data("USERS.IND"), IndexOf(names));
    EXPECT_EQ(board.read("USERS.GON").find("ZZ GONE") != std::string::npos,
              c.bytes > 256 && !c.stays);
  }
}

// The sorted USERS becomes the backup by a rename where the backup lies on
// its disk and by a copy on another drive: the same files and screen either
// way, the old backup's permissions kept, the stamp a DOS stamp.
TEST_F(Pack, TheBackupIsTheSortedUsersWhetherRenamedOrCopiedToAnotherDrive) {
  testkit::Board other;
  std::optional<std::string> screen;
  for (const std::string backups : {"C:\\BAK\\", "D:\\"}) {
    SCOPED_TRACE(backups);
    const bool copied = backups[0] == 'D';
    testkit::Board& on = copied ? other : board;
    const std::string bak = copied ? "USERS.BAK" : "BAK/USERS.BAK";
    options = board.options();
    options->dos.drives['D'] = other.dir();
    lines[30] = backups;
    WriteConfig();
    board.write("DATA/USERS", Records(kUsers));
    board.write("DATA/USERS.IND", "stale");
    board.remove("USERS.GON");
    on.write(bak, "the old backup");
    std::filesystem::permissions(on.path(bak), std::filesystem::perms(0640));
    ASSERT_EQ(Run("", {"P"}), 0);
    EXPECT_EQ(on.read(bak), Sorted("ABCDEFGZ"));
    EXPECT_EQ(Data("USERS"), Sorted("BDEFGZ"));
    EXPECT_EQ(Data("USERS.IND"), IndexOf({"BOB", "DAN", "EVE", "FAY", "GUS", "ZED"}));
    EXPECT_FALSE(DataHas("USERS.SRT"));
    EXPECT_EQ(std::filesystem::status(on.path(bak)).permissions(), std::filesystem::perms(0640));
    struct stat st;
    ASSERT_EQ(::stat(on.path(bak).c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_nsec, 0);
    EXPECT_EQ(st.st_mtime % 2, 0);
    if (!screen) screen = Screen();
    EXPECT_EQ(Screen(), *screen);
  }
}

TEST_F(Pack, AFailedBackupChangesNothingAndLeavesTheOldBackupAsItWas) {
  board.write("DATA/USERS", Records(kUsers));
  board.write("DATA/USERS.IND", "stale");
  // The old backup cannot be replaced (read-only); a missing directory has none.
  board.write("BAK/USERS.BAK", "the old backup");
  std::filesystem::permissions(board.path("BAK/USERS.BAK"), std::filesystem::perms::owner_read);
  for (const std::string backups : {"C:\\BAK\\", "C:\\NOPE\\"}) {
    SCOPED_TRACE(backups);
    lines[30] = backups;
    WriteConfig();
    EXPECT_EQ(Run("", {"P"}), 1);
    EXPECT_EQ(testkit::cells(M(), 13, 32, 24), "Backing USERS ...Failed!");
    EXPECT_EQ(Row(18), "Cannot copy C:\\DATA\\USERS.SRT to " + backups + "USERS.BAK.  MEMBMGR terminated.");
    EXPECT_EQ(Data("USERS"), Records(kUsers));
    EXPECT_EQ(Data("USERS.IND"), "stale");
    EXPECT_FALSE(DataHas("USERS.SRT"));
    EXPECT_FALSE(board.exists("USERS.GON"));
    EXPECT_FALSE(DataHas("USERGRAF.DAT"));
  }
  EXPECT_EQ(board.read("BAK/USERS.BAK"), "the old backup");
}

// The file operations fail one after another, the 1st, the 2nd, ...: each
// run stops with status 1 and every file as it was or as a whole pack
// leaves it; no purge is logged unless it happened; a
// stop in the pass is printed below its windows.
TEST_F(Pack, AFailedWriteLosesNothingAndLogsNoPurgeThatDidNotHappen) {
  const std::string users = Sorted("ABCDEFGZ");
  const std::string index = IndexOf({"AMY", "BOB", "CAT", "DAN", "EVE", "FAY", "GUS", "ZED"});
  const std::string packed = Sorted("BDEFGZ");
  const std::string packedIndex = IndexOf({"BOB", "DAN", "EVE", "FAY", "GUS", "ZED"});
  const std::string log = "earlier line\r\n";
  const std::string purgedLog =
      log + "AMY                             Purged on 12-26-26.  Last Logon: 11-25-26.\r\n" +
      "CAT                             Purged on 12-26-26.  Last Logon: 12-25-26.\r\n";
  bool completed = false;
  int stopsInThePass = 0;
  for (int n = 1; n < 100 && !completed; ++n) {
    SCOPED_TRACE(n);
    board.write("DATA/USERS", users);
    board.write("DATA/USERS.IND", index);
    board.write("BAK/USERS.BAK", "old backup");
    board.write("USERS.GON", log);
    board.remove("DATA/USERGRAF.DAT");
    prepare = [n](pc::Machine& m) { m.dos.failAt(n); };
    const int status = Run("", {"P"});
    completed = status == 0;
    const bool packedNow = Data("USERS") == packed;
    if (!packedNow) {
      EXPECT_EQ(Data("USERS"), users);
    }
    EXPECT_EQ(Data("USERS.IND"), packedNow ? packedIndex : index);
    const std::string bak = board.read("BAK/USERS.BAK");
    EXPECT_TRUE(bak == "old backup" || bak == users);
    const std::string gon = board.read("USERS.GON");
    EXPECT_TRUE(gon == log || (packedNow && gon == purgedLog));
    EXPECT_FALSE(DataHas("USERS.SRT"));
    if (completed) break;
    EXPECT_EQ(status, 1);
    if (!packedNow || gon == log) {
      EXPECT_FALSE(DataHas("USERGRAF.DAT"));
    }
    if (OnScreen("Copied Users")) {
      ++stopsInThePass;
      EXPECT_EQ(Row(24).substr(0, 7), "Cannot ") << Screen();
      EXPECT_EQ(Row(23).substr(4, 2), "\xD3\xC4") << Screen();
    }
  }
  ASSERT_TRUE(completed);
  EXPECT_GT(stopsInThePass, 0);
  EXPECT_EQ(Data("USERS.IND"), packedIndex);
}

}  // namespace
}  // namespace membmgr_test
