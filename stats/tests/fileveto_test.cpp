/*
 * Checks that the uploads listed in REJECT are taken back out of the user records. The fixture
 * writes a three-record USERS file with its two indexes; its tests add a list, run the program on
 * scripted keys, then compare the files and the rows left on the screen. Other tests call the line
 * reader, the rating line, the blinking colour and the index searches directly, and the last one
 * runs the executable. The indexes hold record numbers, so a change to the order of the users
 * written needs the same change in the index entries.
 */
#include "stats/fileveto.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "membmgr/user_index.h"
#include "membmgr/user_index_search.h"
#include "testkit/board.h"
#include "testkit/exec.h"
#include "testkit/screen.h"

namespace {

using korven::UserIndexEntry;
using korven::UserRecord;
using korven::fileveto::RejectedUpload;

// One log line of eight fields; the tests vary the direction, user, file, byte count and rate.
// Nothing is quoted, so a comma inside the user name makes a ninth field, which the "BO,B" line
// relies on.
std::string Upload(const std::string& user, const std::string& file, const std::string& bytes,
                   const std::string& cps, const std::string& direction = "(U)") {
  return direction + "," + user + ",12-24-2026,19:05," + file + ",Z," + bytes + "," + cps + "\r\n";
}

UserRecord Sysop() {
  UserRecord u;
  u.SetUserName("SYSOP");
  u.SetFormatVersion(512);
  return u;
}

// Up = 5 + 160 + 0.5 + 34 = 199.5, Down = 20 + 378 + 0.5 = 398.5: rating 1.997.
UserRecord Alice() {
  UserRecord u;
  u.SetUserName("ALICE");
  u.SetPassword("SECRET");
  // The comment and the reserved bytes play no part in the rating. They are filled so that a
  // rewrite of the record that loses them fails the comparison of the whole USERS file.
  u.SetComments(2, "keeps every byte");
  u.SetUserReserved2(std::string(61, '\x5A'));
  u.SetUploadCount(5);
  u.SetUploadKBytes(160);
  u.SetUploadHours(0.5f);
  u.SetDownloadCount(20);
  u.SetDownloadKBytes(378);
  u.SetDownloadHours(0.5f);
  u.SetLogons(34);
  return u;
}

// Up = 12.5 + 0.01 + 1 = 13.51, Down = 3: rating 0.222.
UserRecord Bob() {
  UserRecord u;
  u.SetUserName("BOB");
  u.SetUploadKBytes(12.5f);
  u.SetUploadHours(0.01f);
  u.SetDownloadCount(3);
  u.SetLogons(1);
  return u;
}

// The position in the vector fixes the record number: the first user is record 1 at byte 0, the
// second is record 2 at byte 512.
std::string Records(const std::vector<UserRecord>& users) {
  std::string bytes;
  for (const UserRecord& u : users) bytes += u.Bytes();
  return bytes;
}
// Entries are written in the order given. Those for USERS.IND must ascend by name, because that
// index is bisected; NEWUSERS.IND is scanned and may have any order.
std::string Index(const std::vector<UserIndexEntry>& entries) {
  std::string bytes;
  for (const UserIndexEntry& e : entries) bytes += e.Bytes();
  return bytes;
}

struct Fileveto : ::testing::Test {
  testkit::Board board;
  std::map<int, std::string> config = testkit::Board::standardConfig();
  std::unique_ptr<testkit::Session> session;

  Fileveto() {
    config[28] = "DATA\\";
    for (int line : {52, 53, 54, 55, 56, 57, 58, 59, 104, 105, 106, 107, 108, 109})
      config[line] = "1";
    board.mkdir("DATA");
    board.write("DATA/USERS", Records({Sysop(), Alice(), Bob()}));
    board.write("DATA/USERS.IND", Index({{"ALICE", 2}, {"SYSOP", 1}}));
    board.write("DATA/NEWUSERS.IND", Index({{"BOB", 3}}));
  }
  // The session outlives the call so that a test can read the screen afterwards; m() and Row()
  // need one to exist. A second Run starts a new session but keeps the board's files, so a test
  // that needs a fresh list writes it again.
  int Run(const std::vector<std::string>& args, std::string_view keys) {
    board.config(config);
    session = std::make_unique<testkit::Session>(board, keys);
    return session->run(run_fileveto, args);
  }
  pc::Machine& m() { return session->m(); }
  std::string Row(int row) { return testkit::rowText(m(), row); }
};

TEST_F(Fileveto, TakesBackTheCreditOfEachRejectedUpload) {
  // Of the seven lines two change a record, GAME.ZIP under (U) and TINY.ZIP. The (D) and (u)
  // lines, the name with a comma and the rate of 0 are passed over without a word, and CAROL, who
  // is in neither index, gets a message.
  board.write("REJECT", Upload("ALICE", "GAME.ZIP", "60000", "1000", "(D)") +
                            Upload("ALICE", "GAME.ZIP", "60000", "1000") +
                            Upload("BO,B", "NINE.ZIP", "600", "10") +
                            Upload("ALICE", "ZERO.ZIP", "600", "0") +
                            Upload("BOB", "TINY.ZIP", "20000", "10") +
                            Upload("CAROL", "LOST.ZIP", "600", "10") +
                            Upload("ALICE", "LOWER.ZIP", "600", "10", "(u)"));
  EXPECT_EQ(Run({}, "{Enter}"), 0);

  UserRecord alice = Alice();
  // 60000 bytes at 1000 cps take 60 seconds: one upload, 60 KB and 1/60 hour come off, leaving 5 -
  // 1 = 4 uploads and 160 - 60 = 100 KB.
  alice.SetUploadCount(4);
  alice.SetUploadKBytes(100);
  alice.SetUploadHours(0.5f - 1.0f / 60);
  UserRecord bob = Bob();  // nothing goes below 0
  // TINY.ZIP is worth 20 KB and 2000 seconds, about 0.56 hours, against the 12.5 KB and 0.01 hours
  // on record. The upload count was 0 already and stays there.
  bob.SetUploadKBytes(0);
  bob.SetUploadHours(0);
  const std::string users = board.read("DATA/USERS");
  EXPECT_EQ(users, Records({Sysop(), alice, bob}));
  // Both sides of the comparison above are built with UserRecord, so a wrong field layout could
  // pass it. These literal bytes, from byte 95 of Alice's record, would catch that.
  EXPECT_EQ(users.substr(512 + 95, 8), std::string("\x04\x00\x00\x00\x00\x00\x48\x87", 8));

  EXPECT_EQ(testkit::cells(m(), 1, 35, 10), " FILEVETO ");
  // Rows 3 to 17 in order. Alice's new rating is 398.5 / (4 + 100 + 0.483 + 34) = 2.878; Bob is
  // left with 1 logon on the upload side, so his is 3 / 1.
  const std::vector<std::string> rows = {
      "User: ALICE",
      "File Rejected: GAME.ZIP,   60,000 bytes,  1.00 minutes @ 1000 cps.",
      "Old Rating =    1.997, New Rating =    2.878.",
      "",
      "User: BOB",
      "File Rejected: TINY.ZIP,   20,000 bytes, 33.33 minutes @ 10 cps.",
      "Old Rating =    0.222, New Rating =    3.000.",
      "",
      "A USERS's record for CAROL wasn't found.",
      "",
      "FILEVETO completed.",
      "",
      "Shall I erase REJECT (Y/n)",
      "",
      "REJECT deleted.",
  };
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Row(3 + int(i)), rows[i]) << 3 + i;
  // The prompt's "(" stands in column 22 and its "Y" in 23. The two attributes differ in bit 0x80
  // alone, the blink bit of a text cell.
  EXPECT_EQ(testkit::attrAt(m(), 15, 22), 0x17);
  EXPECT_EQ(testkit::attrAt(m(), 15, 23), 0x97);  // the "Y" blinks
  EXPECT_EQ(testkit::attrAt(m(), 15, 24), 0x17);
  EXPECT_FALSE(board.exists("REJECT"));
  EXPECT_EQ(m().speaker.beeps(), 0);
}

TEST_F(Fileveto, TheReplyDecidesWhetherTheListIsErased) {
  // Enter alone or a single y erases, in either case and with blanks around it; another reply,
  // even "yes", keeps the list.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"{Enter}", true}, {"y{Enter}", true}, {" Y {Enter}", true},
      {"N{Enter}", false}, {"yes{Enter}", false}};
  for (const auto& [keys, erased] : cases) {
    board.write("REJECT", Upload("CAROL", "LOST.ZIP", "600", "10"));
    EXPECT_EQ(Run({}, keys), 0);
    EXPECT_EQ(board.exists("REJECT"), !erased) << keys;
    EXPECT_EQ(Row(9), erased ? "REJECT deleted." : "") << keys;
  }
}

TEST_F(Fileveto, AListThatCannotBeErasedIsNotReportedErased) {
  board.write("REJECT", Upload("CAROL", "LOST.ZIP", "600", "10"));
  // On a POSIX host, removing a file needs write permission on its directory, not on the file. A
  // plain unlink would therefore succeed here and fail the test.
  std::filesystem::permissions(board.path("REJECT"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  EXPECT_EQ(Run({}, "{Enter}"), 1);
  EXPECT_TRUE(board.exists("REJECT"));
  EXPECT_EQ(Row(9), "REJECT couldn't be deleted!");
}

TEST_F(Fileveto, TheListComesFromTheCommandLineThenRejectThenThePrompt) {
  board.write("MY.LST", Upload("CAROL", "LOST.ZIP", "600", "10"));
  EXPECT_EQ(Run({"my.lst"}, "N{Enter}"), 0);
  EXPECT_EQ(Row(3), "A USERS's record for CAROL wasn't found.");
  EXPECT_EQ(Row(7), "Shall I erase MY.LST (Y/n) N");

  board.write("REJECT", Upload("DAVE", "LOST.ZIP", "600", "10"));
  // The file named on the command line does not exist, so the program falls back to REJECT.
  EXPECT_EQ(Run({"none.lst"}, "N{Enter}"), 0);
  EXPECT_EQ(Row(3), "A USERS's record for DAVE wasn't found.");

  board.remove("REJECT");
  // With REJECT gone too, the first reply answers the filespec prompt and the second the erase
  // question. The prompt takes up row 3 and a blank follows, so the later lines stand two rows
  // lower than in the first run.
  EXPECT_EQ(Run({"none.lst"}, " my.lst {Enter}N{Enter}"), 0);
  EXPECT_EQ(Row(3), "Enter the REJECT filespec to use  my.lst");
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(Row(5), "A USERS's record for CAROL wasn't found.");
  EXPECT_EQ(Row(9), "Shall I erase MY.LST (Y/n) N");

  EXPECT_EQ(Run({}, "nope{Enter}"), 0);
  EXPECT_EQ(Row(12), "File NOPE couldn't be found!  FILEVETO terminated.");
  EXPECT_EQ(m().speaker.beeps(), 1);
}

TEST_F(Fileveto, MissingDatabaseFilesStopBeforeAnythingChanges) {
  board.write("REJECT", Upload("ALICE", "GAME.ZIP", "60000", "1000"));
  const std::string users = board.read("DATA/USERS");
  board.remove("DATA/USERS.IND");
  EXPECT_EQ(Run({}, ""), 0);
  EXPECT_EQ(Row(12), "File DATA\\USERS.IND couldn't be found!  FILEVETO terminated.");
  EXPECT_EQ(Row(1), "");  // the stop comes at line 28, before the title bar
  EXPECT_EQ(board.read("DATA/USERS"), users);
  // Now both files are missing and USERS is the one named, so it is checked before its index.
  board.remove("DATA/USERS");
  EXPECT_EQ(Run({}, ""), 0);
  EXPECT_EQ(Row(12), "File DATA\\USERS couldn't be found!  FILEVETO terminated.");
  EXPECT_TRUE(board.exists("REJECT"));
}

// The whole list is checked first: a bad line anywhere stops the run with
// every record as it was, so the mended list can be run without taking any
// line back twice.
TEST_F(Fileveto, ANumberThatDoesNotFitStopsBeforeAnyRecordChanges) {
  const std::string game = Upload("ALICE", "GAME.ZIP", "60000", "1000");
  const struct {
    std::string bad, message;
  } cases[] = {
      {Upload("BOB", "HUGE.ZIP", "600", "40000"),
       "REJECT line 4: rate 40000 over 16 bits; nothing changed.  FILEVETO terminated."},
      {Upload("BOB", "HUGE.ZIP", "3000000000", "10"),
       "REJECT line 4: byte count 3000000000 over 32 bits; nothing changed.  FILEVETO "
       "terminated."},
  };
  for (const auto& c : cases) {
    // Three good lines precede the bad one: a program that wrote as it read would already have
    // changed Alice's record.
    const std::string list = game + game + game + c.bad + game;
    board.write("REJECT", list);
    const std::string users = board.read("DATA/USERS");
    EXPECT_EQ(Run({}, ""), 0);
    EXPECT_EQ(board.read("DATA/USERS"), users) << c.bad;
    // The byte count message has 89 characters and wraps on an 80-column screen, so two rows are
    // joined. The rate message has 78 and leaves row 4 empty.
    EXPECT_EQ(Row(3) + Row(4), c.message);
    EXPECT_EQ(Row(5), "");
    EXPECT_EQ(board.read("REJECT"), list);
  }
}

// No data directory before line 28: the files are required where the
// program would look, and none is made up there.
TEST_F(Fileveto, AShortConfigurationCreatesNoUsers) {
  board.write("REJECT", Upload("ALICE", "GAME.ZIP", "60000", "1000"));
  // Run() would write the full configuration, so the session is built by hand here.
  board.config(config, 20);
  session = std::make_unique<testkit::Session>(board, "");
  EXPECT_EQ(session->run(run_fileveto, {}), 0);
  EXPECT_EQ(Row(12), "File USERS couldn't be found!  FILEVETO terminated.");
  EXPECT_FALSE(board.exists("USERS"));
  EXPECT_FALSE(board.exists("USERS.IND"));
  EXPECT_TRUE(board.exists("REJECT"));
}

// A failed write stops below the lines shown, names USERS, keeps the list
// and gives exit status 1.
TEST_F(Fileveto, AFailedWriteIsAStopNamingTheFile) {
  const std::string list = Upload("ALICE", "GAME.ZIP", "60000", "1000") +
                           Upload("BOB", "TINY.ZIP", "20000", "10");
  board.write("REJECT", list);
  board.config(config);
  session = std::make_unique<testkit::Session>(board, "");
  // The fault has to be set on the machine after the session exists and before the program starts,
  // which Run() leaves no room for.
  m().dos.failWriteAfter(2);
  EXPECT_EQ(session->run(run_fileveto, {}), 1);
  EXPECT_EQ(Row(3), "User: ALICE");
  EXPECT_EQ(Row(7),
            "Cannot write DATA\\USERS: the disk is full.  FILEVETO terminated.");
  // Byte 1024 is where record 3, Bob's, begins: it must be as it was before the run.
  EXPECT_EQ(UserRecord(board.read("DATA/USERS").substr(1024, 512)), Bob());
  EXPECT_EQ(board.read("REJECT"), list);
}

TEST_F(Fileveto, AnIndexOutOfStepWithUsersWritesNothing) {
  // USERS holds three records, so 9 points past its end.
  board.write("DATA/USERS.IND", Index({{"ALICE", 9}, {"SYSOP", 1}}));
  board.write("REJECT", Upload("ALICE", "GAME.ZIP", "60000", "1000"));
  const std::string users = board.read("DATA/USERS");
  EXPECT_EQ(Run({}, "N{Enter}"), 0);
  EXPECT_EQ(board.read("DATA/USERS"), users);
  EXPECT_EQ(Row(3), "The index gives record 9 for ALICE, which USERS doesn't hold: nothing changed.");
}

TEST(FilevetoUpload, ReadsTheLineOrPassesItOver) {
  struct Case {
    std::string line;
    bool used;
    int32_t bytes;
    float minutes, kilobytes;
  };
  // Numbers are rounded halves to even before use: 12.5 bytes become 12 and 1.5 cps becomes 2,
  // which gives 6 seconds or 12/120 minutes. Unused lines have a wrong direction, a field too many
  // or too few, a negative byte count, or a rate that is empty or 0; none of them is reported as a
  // fault.
  const std::vector<Case> cases = {
      {"(U),AMY,d,t,F.ZIP,Z,60000,1000", true, 60000, 1.0f, 60.0f},
      {"(U),AMY,d,t,F.ZIP,Z,600,10", true, 600, 1.0f, 0.6f},
      {"(U) , AMY ,d,t, F.ZIP ,Z, 12.5 , 0.5 ", false, 0, 0, 0},  // 0.5 rounds to 0
      {"(U),AMY,d,t,F.ZIP,Z,12.5,1.5", true, 12, 12.0f / 120, 0.012f},
      {"(U),AMY,d,t,F.ZIP,Z,600,0", false, 0, 0, 0},
      {"(U),AMY,d,t,F.ZIP,Z,-600,10", false, 0, 0, 0},
      {"(U),AMY,d,t,F.ZIP,Z,600,", false, 0, 0, 0},
      {"(D),AMY,d,t,F.ZIP,Z,600,10", false, 0, 0, 0},
      {"(u),AMY,d,t,F.ZIP,Z,600,10", false, 0, 0, 0},
      {" (U),AMY,d,t,F.ZIP,Z,600,10", false, 0, 0, 0},
      {"(U),A,MY,d,t,F.ZIP,Z,600,10", false, 0, 0, 0},
      {"(U),AMY,d,t,F.ZIP,Z,600", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::string fault;
    const std::optional<RejectedUpload> u = korven::fileveto::ReadRejectedUpload(c.line, fault);
    EXPECT_EQ(fault, "") << c.line;
    ASSERT_EQ(u.has_value(), c.used) << c.line;
    if (!u) continue;
    EXPECT_EQ(u->user, "AMY");
    EXPECT_EQ(u->file, "F.ZIP");
    EXPECT_EQ(u->bytes, c.bytes) << c.line;
    EXPECT_FLOAT_EQ(u->minutes, c.minutes) << c.line;
    EXPECT_EQ(u->hours, u->minutes / 60) << c.line;
    EXPECT_FLOAT_EQ(u->kilobytes, c.kilobytes) << c.line;
  }
  std::string fault;
  // The limits are those of signed numbers: 32767 and 2147483647 are still accepted, one more of
  // either is refused with a message.
  EXPECT_FALSE(korven::fileveto::ReadRejectedUpload("(U),A,d,t,F,Z,600,32768", fault));
  EXPECT_EQ(fault, "rate 32768 over 16 bits");
  EXPECT_TRUE(korven::fileveto::ReadRejectedUpload("(U),A,d,t,F,Z,2147483647,32767", fault));
  EXPECT_FALSE(korven::fileveto::ReadRejectedUpload("(U),A,d,t,F,Z,2147483648,10", fault));
  EXPECT_EQ(fault, "byte count 2147483648 over 32 bits");
}

TEST(FilevetoUpload, ARatingWithoutValueShowsAsUndefined) {
  // The figures and the word "undefined" fill the same nine columns, and a figure of four digits
  // before the point gets its comma within them.
  EXPECT_EQ(korven::fileveto::RatingChangeLine(1.5f, 1234.5678f),
            "Old Rating =    1.500, New Rating =1,234.568.");
  EXPECT_EQ(korven::fileveto::RatingChangeLine(std::nullopt, 3.0f),
            "Old Rating =undefined, New Rating =    3.000.");
}

TEST(FilevetoUpload, TheYOfTheLastPromptBlinks) {
  // In these cases 0 and 7 gain 16, those from 8 to 23 gain 8, and 24 stays, so the results lie
  // between 16 and 31. The bright 12 thus blinks as 20, the same as a plain 4 would.
  const std::vector<std::pair<int, int>> cases = {{0, 16}, {7, 23}, {8, 16}, {12, 20},
                                                  {15, 23}, {16, 24}, {23, 31}, {24, 24}};
  for (const auto& [fg, blinking] : cases)
    EXPECT_EQ(korven::fileveto::BlinkingColour(fg), blinking) << fg;
}

TEST(FilevetoIndex, BisectsTheSortedIndexAndScansTheNewOne) {
  // Sizes 0 to 9 cover the empty index and both odd and even lengths. The names are every second
  // letter from C, which leaves B, D and so on as absent ones. The stored numbers start at 11, so
  // a search returning the entry's position instead would fail.
  for (int n = 0; n <= 9; ++n) {
    testkit::Board board;
    std::vector<UserIndexEntry> entries;
    for (int i = 1; i <= n; ++i) entries.push_back({std::string(1, char('A' + 2 * i)), int16_t(10 + i)});
    board.write("USERS.IND", Index(entries));
    testkit::Session s(board);
    pc::RecordFile index(s.m().dos, "USERS.IND", UserIndexEntry::kLength, pc::Share::Shared);
    for (int i = 1; i <= n; ++i)
      EXPECT_EQ(korven::BisectUserIndex(index, n + 1, entries[i - 1].IndexName()),
                int16_t(10 + i))
          << n << " " << i;
    // Before the first, between each two, after the last.
    for (int i = 0; i <= n; ++i) {
      const std::string absent = UserIndexEntry(std::string(1, char('B' + 2 * i)), 0).IndexName();
      EXPECT_FALSE(korven::BisectUserIndex(index, n + 1, absent)) << n << " " << i;
    }
    for (int i = 1; i <= n; ++i)
      EXPECT_EQ(korven::ScanUserIndex(index, n, entries[i - 1].IndexName()),
                int16_t(10 + i));
  }
}

TEST_F(Fileveto, NewUsersAreFoundBeyondTheSortedIndexsLength) {
  // The sorted index has one entry while ALICE is third in the new one: a scan bounded by the
  // sorted index's length would miss her.
  board.write("DATA/USERS.IND", Index({{"SYSOP", 1}}));
  board.write("DATA/NEWUSERS.IND", Index({{"ZOE", 2}, {"YANN", 2}, {"ALICE", 2}}));
  board.write("REJECT", Upload("ALICE", "GAME.ZIP", "60000", "1000"));
  EXPECT_EQ(Run({}, "N{Enter}"), 0);
  EXPECT_EQ(Row(3), "User: ALICE");
  EXPECT_EQ(UserRecord(board.read("DATA/USERS").substr(512, 512)).UploadCount(), 4);
}

TEST(FilevetoExecutable, TakesBackAndErasesWithoutATerminal) {
  testkit::Board board;
  std::map<int, std::string> config = testkit::Board::standardConfig();
  for (int line : {52, 54, 56, 58, 104, 106, 107, 109}) config[line] = "1";
  for (int line : {53, 55, 57, 59, 105, 108}) config[line] = "1";
  board.config(config);
  board.write("USERS", Records({Sysop(), Alice()}));
  board.write("USERS.IND", Index({{"ALICE", 2}, {"SYSOP", 1}}));
  board.write("REJECT", Upload("ALICE", "GAME.ZIP", "60000", "1000"));
  // The "\r" is the Enter that answers the erase question. The configuration names no DATA
  // directory here, so the files lie in the board's own directory, which the environment variable
  // gives as drive C.
  const testkit::ExecResult r =
      testkit::runExecutable("fileveto", {}, board.dir(), "\r", {{"KORVEN_DRIVE_C", board.dir()}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(UserRecord(board.read("USERS").substr(512, 512)).UploadCount(), 4);
  EXPECT_FALSE(board.exists("REJECT"));
  EXPECT_NE(r.out.find("Old Rating =    1.997, New Rating =    2.878."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("REJECT deleted."), std::string::npos) << r.out;
}

}  // namespace
