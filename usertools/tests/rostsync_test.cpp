#include "usertools/rostsync.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <memory>

#include "membmgr/user_index.h"
#include "testkit/board.h"
#include "testkit/exec.h"
#include "testkit/fault_loop.h"
#include "testkit/screen.h"

namespace {

const std::vector<std::string> kBoards = {"C:\\SRC", "C:\\TGT"};

std::string ConfigText(const std::map<int, std::string>& lines, int count) {
  std::string text;
  // Lines missing from the map become empty ones and lines past count are left out. A setting
  // therefore keeps its line number, and a file can be made too short on purpose.
  for (int i = 1; i <= count; ++i) {
    const auto it = lines.find(i);
    text += (it != lines.end() ? it->second : "") + "\r\n";
  }
  return text;
}

std::string Name31(const std::string& name) { return (name + std::string(31, ' ')).substr(0, 31); }

// A user record whose every byte differs from its neighbours, so that a byte
// taken from the wrong place shows.
std::string UserBytes(const std::string& name, int seed) {
  std::string r(512, '\0');
  // The step of 7 makes the pattern repeat only after 256 bytes, and the seed sets records apart.
  // Byte 131 with seed 3 is (917 + 3) & 0xFF = 0x98.
  for (int i = 0; i < 512; ++i) r[i] = char((i * 7 + seed) & 0xFF);
  r.replace(0, 31, Name31(name));
  return r;
}

// An entry takes 33 bytes: the name padded to 31, then the record number with its low byte first.
// Entries stay in the order given, so a sorted index needs sorted input.
std::string IndexBytes(const std::vector<std::pair<std::string, int>>& entries) {
  std::string bytes;
  for (const auto& [name, number] : entries) {
    bytes += Name31(name);
    bytes += char(number & 0xFF);
    bytes += char((number >> 8) & 0xFF);
  }
  return bytes;
}

std::string SysInfo(int callerRecNo) {
  std::string r(128, 'h');
  // The caller's record number sits in bytes 23 and 24, low byte first; -1 is stored as FF FF.
  r[23] = char(callerRecNo & 0xFF);
  r[24] = char((callerRecNo >> 8) & 0xFF);
  return r;
}

void Poke(std::string& bytes, std::size_t offset, std::initializer_list<int> values) {
  for (int v : values) bytes[offset++] = char(v);
}

// The eight option flag bytes, 131 to 138, are the part of a known user's record that the program
// replaces.
std::string Flags(const std::string& record) { return record.substr(131, 8); }

// A source board SRC (data in SRC\DATA) whose caller on line is record 2,
// ANNA BELL, and a target board TGT (data in TGT\DATA, lock in TGT\LOCK).
struct Rostsync : ::testing::Test {
  testkit::Board board;
  std::string caller = UserBytes("ANNA BELL", 3);
  std::map<int, std::string> target = {{14, "7"},  {15, "1"},   {28, "C:\\TGT\\DATA\\"},
                                        {35, "10"}, {69, "0"},   {78, "78"},
                                        {90, ">x"}, {120, "C:\\TGT\\LOCK\\"}};
  std::unique_ptr<testkit::Session> session;

  // Some tests call this again inside a loop to restore the files that the previous case removed
  // or shortened.
  void SetUp() override {
    board.write("SRC/KORVEN.CFG", ConfigText({{28, "C:\\SRC\\DATA\\"}}, 28));
    board.write("SRC/TAVRIN.SYS", SysInfo(2));
    board.write("SRC/DATA/USERS", UserBytes("SYSOP", 1) + caller);
    board.mkdir("TGT/DATA");
    board.mkdir("TGT/LOCK");
  }

  int Run(const std::vector<std::string>& args = kBoards, std::string_view keys = "") {
    // An existing configuration is left alone. After the first run, or after a test has written
    // its own, changing the target map has no effect on the next run.
    if (!board.exists("TGT/KORVEN.CFG")) board.write("TGT/KORVEN.CFG", ConfigText(target, 120));
    session = std::make_unique<testkit::Session>(board, keys);
    return session->run(run_rostsync, args);
  }
  pc::Machine& m() { return session->m(); }
  std::string Row(int row) { return testkit::rowText(m(), row); }
  // The stop message from row 12 on, over as many rows as it takes.
  std::string StopText() {
    // 240 cells are three rows of 80, read as one text so that a message broken across rows can be
    // compared whole.
    std::string text = testkit::cells(m(), 12, 1, 240);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  // The target's USERS of the given names in order, and its sorted index.
  std::string WriteTargetUsers(const std::vector<std::string>& names) {
    std::string users;
    std::vector<std::pair<std::string, int>> entries;
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Seeds from 100 up keep these flags different from those of the caller, who has seed 3, so
      // a missing copy shows. The names must be given in index order.
      users += UserBytes(names[i], 100 + int(i));
      entries.emplace_back(names[i], int(i) + 1);
    }
    board.write("TGT/DATA/USERS", users);
    board.write("TGT/DATA/USERS.IND", IndexBytes(entries));
    return users;
  }

  // What a new user made from the caller looks like on the fixed clock
  // (12-26-2026 12:00:00) with the target settings above.
  std::string NewUserFromCaller(int access, const std::string& allowed,
                                const std::string& selected) const {
    // Starting from the caller's own record means that whatever is not overwritten below, the
    // option flags included, is expected to arrive unchanged.
    std::string r = caller;
    Poke(r, 70, {26, 12, 26});     // FirstLogon
    Poke(r, 73, {26, 12, 26});     // LastLogon
    Poke(r, 76, {12, 0, 0});       // LastLogonTime
    Poke(r, 79, {0, 0, 0, 0});     // HMP
    // The foreground is in the high half here, the reverse of a screen attribute: 7 on 1 gives
    // 0x71 in the record but 0x17 on the screen.
    Poke(r, 83, {0x71});           // Colors: 7 * 16 + 1
    Poke(r, 84, {26, 12, 26});     // ListNewDate
    Poke(r, 87, {'>'});            // PromptChar
    Poke(r, 89, {0, 0, 0, 0});     // Logons
    // This clears bytes 95 to 122. Byte 123 keeps the caller's value, and the access level follows
    // at 124.
    r.replace(95, 28, std::string(28, '\0'));  // the upload, download and message counters
    Poke(r, 124, {access});
    r.replace(139, 32, allowed);
    r.replace(171, 32, selected);
    return r;
  }
};

TEST_F(Rostsync, ACallerInTheIndexGetsOnlyTheOptionFlags) {
  // Every position in indexes of 1 to 5 entries, and a name whose first byte
  // is above 127, which sorts after Z.
  std::vector<std::vector<std::string>> boards;
  // Taking each position in turn makes the lookup end at the first, the last and the inner entries
  // of odd and even sized indexes.
  for (int size = 1; size <= 5; ++size) {
    std::vector<std::string> names;
    for (int i = 1; i <= size; ++i) names.push_back("USER " + std::to_string(i));
    boards.push_back(names);
  }
  // The literal is split after \x8E because B and E are hex digits and would be read as part of
  // the escape. Compared as a signed value the byte would sort before A, and the lookup would miss
  // the name.
  boards.push_back({"ADAM", "ZED", "\x8E" "BERG"});
  for (const auto& names : boards) {
    for (std::size_t p = 0; p < names.size(); ++p) {
      SCOPED_TRACE(names.size());
      SCOPED_TRACE(names[p]);
      caller = UserBytes(names[p], 3);
      board.write("SRC/DATA/USERS", UserBytes("SYSOP", 1) + caller);
      std::string expected = WriteTargetUsers(names);
      const std::string index = board.read("TGT/DATA/USERS.IND");
      // For p = 2 this is byte 2 * 512 + 131 = 1155. The rest of the record must keep the target's
      // own values.
      expected.replace(p * 512 + 131, 8, Flags(caller));

      EXPECT_EQ(Run(), 0);
      EXPECT_EQ(board.read("TGT/DATA/USERS"), expected);
      EXPECT_EQ(board.read("TGT/DATA/USERS.IND"), index);
      EXPECT_FALSE(board.exists("TGT/DATA/NEWUSERS.IND"));
    }
  }
  // Silent: the target's colours are set, the screen is left as it was.
  EXPECT_EQ(testkit::screenText(m()), std::string(25, '\n'));
  EXPECT_EQ(m().con.attr(), 0x17);
  EXPECT_EQ(m().speaker.beeps(), 0);
}

TEST_F(Rostsync, ACallerFoundOnlyInNewUsersGetsOnlyTheOptionFlags) {
  std::string expected = WriteTargetUsers({"ADAM", "ZED"});
  const std::string added = UserBytes("ANNA BELL", 50) + UserBytes("BOB", 51);
  expected += added;
  board.write("TGT/DATA/USERS", expected);
  // NEWUSERS.IND is not sorted, so it has to be read from the start. The name appears twice to
  // show that the first entry decides.
  const std::string newUsers = IndexBytes({{"BOB", 4}, {"ANNA BELL", 3}, {"ANNA BELL", 4}});
  board.write("TGT/DATA/NEWUSERS.IND", newUsers);
  expected.replace(2 * 512 + 131, 8, Flags(caller));  // the first match, record 3

  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(board.read("TGT/DATA/USERS"), expected);
  EXPECT_EQ(board.read("TGT/DATA/NEWUSERS.IND"), newUsers);
}

TEST_F(Rostsync, ANewUserIsAppendedWithTheTargetsNewUserSettings) {
  // Names that differ from the caller's only in case or in a trailing byte
  // are other users.
  const std::string before = WriteTargetUsers({"ANNA BELL.", "anna bell"});
  board.write("TGT/DATA/NEWUSERS.IND", IndexBytes({{"ANNA BELLE", 2}}));

  EXPECT_EQ(Run(), 0);
  // Sections are bits counted from the lowest: 0xFF is sections 1 to 8 and 0x03 is 9 and 10.
  // Without a SECTIONS.DEF access level 10 gives these ten, and level 0 in the empty-target test
  // gives none.
  const std::string sections1to10 = std::string("\xFF\x03", 2) + std::string(30, '\0');
  EXPECT_EQ(board.read("TGT/DATA/USERS"),
            before + NewUserFromCaller(10, sections1to10, sections1to10));
  // The new entry has number 3 because USERS held two records, and it goes behind the entry
  // already there.
  EXPECT_EQ(board.read("TGT/DATA/NEWUSERS.IND"),
            IndexBytes({{"ANNA BELLE", 2}, {"ANNA BELL", 3}}));
  EXPECT_EQ(testkit::screenText(m()), std::string(25, '\n'));
}

TEST_F(Rostsync, SectionDefaultsGiveTheNewUsersMasks) {
  // The first 32 bytes are the allowed mask and the next 32 the selected one. Their values all
  // differ, so swapped halves would show, and the z bytes behind them must be ignored.
  std::string defaults(64, '\0');
  for (int i = 0; i < 64; ++i) defaults[i] = char(i + 1);
  board.write("TGT/DATA/SECTIONS.DEF", defaults + std::string(64, 'z'));
  target[35] = "255";

  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(board.read("TGT/DATA/USERS"),
            NewUserFromCaller(255, defaults.substr(0, 32), defaults.substr(32)));
}

TEST_F(Rostsync, AnEmptyTargetGetsTheCallerAsRecord1AndNoEmptyIndex) {
  target[35] = "0";
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(board.read("TGT/DATA/USERS"),
            NewUserFromCaller(0, std::string(32, '\0'), std::string(32, '\0')));
  EXPECT_EQ(board.read("TGT/DATA/NEWUSERS.IND"), IndexBytes({{"ANNA BELL", 1}}));
  // An empty USERS.IND would keep the user editor from building the real one.
  EXPECT_FALSE(board.exists("TGT/DATA/USERS.IND"));
}

TEST_F(Rostsync, AMissingBoardDirectoryIsReportedAtTheCursor) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "Missing Command-Line Forum Path Parameter."},
      {{"  "}, "Missing Command-Line Forum Path Parameter."},
      {{"C:\\SRC"}, "Missing Path to the Forum's KORVEN.CFG."},
  };
  for (const auto& [args, message] : cases) {
    EXPECT_EQ(Run(args), 0);
    EXPECT_EQ(Row(1), message);
    EXPECT_EQ(testkit::cursor(m()).row, 2);
    EXPECT_EQ(m().speaker.beeps(), 1);
    EXPECT_EQ(m().con.attr(), 0x07);  // the target's colours were never read
  }
  EXPECT_FALSE(board.exists("TGT/DATA/USERS"));
}

TEST_F(Rostsync, TheTargetIsEverythingAfterTheFirstBlank) {
  EXPECT_EQ(Run({"c:\\src\\", "  c:\\t", "g\\  "}), 0);
  EXPECT_EQ(Row(12), "File C:\\T G\\KORVEN.CFG couldn't be found!  ROSTRSYNC terminated.");
}

TEST_F(Rostsync, MissingFilesAreTheStandardStop) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"SRC/TAVRIN.SYS", "C:\\SRC\\TAVRIN.SYS"},
      {"SRC/KORVEN.CFG", "C:\\SRC\\KORVEN.CFG"},
      {"TGT/KORVEN.CFG", "C:\\TGT\\KORVEN.CFG"},
      {"SRC/DATA/USERS", "C:\\SRC\\DATA\\USERS"},
  };
  for (const auto& [file, dosName] : cases) {
    SetUp();
    board.write("TGT/KORVEN.CFG", ConfigText(target, 120));
    board.remove(file);
    // Run would write the target's KORVEN.CFG again when that is the file just removed, so the
    // session is made by hand.
    session = std::make_unique<testkit::Session>(board);
    EXPECT_EQ(session->run(run_rostsync, kBoards), 0);
    EXPECT_EQ(Row(12), "File " + dosName + " couldn't be found!  ROSTRSYNC terminated.");
    EXPECT_FALSE(board.exists("TGT/DATA/USERS"));
  }
}

TEST_F(Rostsync, NobodyOnLineEndsSilently) {
  board.write("SRC/TAVRIN.SYS", SysInfo(0));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(testkit::screenText(m()), std::string(25, '\n'));
  EXPECT_FALSE(board.exists("TGT/DATA/USERS"));
}

TEST_F(Rostsync, ACallerMissingFromTheSourceStops) {
  const std::string sourceUsers = UserBytes("SYSOP", 1) + caller;
  const struct {
    std::string sys, users, message;
  } cases[] = {
      {SysInfo(3), sourceUsers,
       "C:\\SRC\\TAVRIN.SYS names caller record 3, which C:\\SRC\\DATA\\USERS doesn't have."},
      {SysInfo(-1), sourceUsers,
       "C:\\SRC\\TAVRIN.SYS names caller record -1, which C:\\SRC\\DATA\\USERS doesn't have."},
      // A torn last record is no caller to copy.
      {SysInfo(2), sourceUsers.substr(0, 900),
       "C:\\SRC\\TAVRIN.SYS names caller record 2, which C:\\SRC\\DATA\\USERS doesn't have."},
      // Its zero padding would read as caller 2.
      {SysInfo(2).substr(0, 24), sourceUsers,
       "C:\\SRC\\TAVRIN.SYS is shorter than its 128-byte system record."},
  };
  for (const auto& c : cases) {
    board.write("SRC/TAVRIN.SYS", c.sys);
    board.write("SRC/DATA/USERS", c.users);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(StopText(), c.message + "  ROSTSYNC terminated.");
    EXPECT_FALSE(board.exists("TGT/DATA/USERS"));
  }
}

TEST_F(Rostsync, AStaleIndexEntryStopsAndChangesNothing) {
  // ADAM is record 1 and BOB SMITH record 2 (cut short in one case).
  const std::string users = UserBytes("ADAM", 9) + UserBytes("BOB SMITH", 10);
  const std::string index = "C:\\TGT\\DATA\\USERS.IND", newIndex = "C:\\TGT\\DATA\\NEWUSERS.IND";
  const struct {
    std::string users;
    std::vector<std::pair<std::string, int>> sorted, added;
    std::string message;
  } cases[] = {
      {users, {{"ADAM", 1}, {"ANNA BELL", 0}}, {},
       index + " gives record 0 for ANNA BELL, which C:\\TGT\\DATA\\USERS doesn't have."},
      {users, {{"ADAM", 1}, {"ANNA BELL", 3}}, {},
       index + " gives record 3 for ANNA BELL, which C:\\TGT\\DATA\\USERS doesn't have."},
      {users.substr(0, 700), {{"ADAM", 1}, {"ANNA BELL", 2}}, {},
       index + " gives record 2 for ANNA BELL, which C:\\TGT\\DATA\\USERS doesn't have."},
      {users, {{"ADAM", 1}, {"ANNA BELL", 2}, {"BOB SMITH", 2}}, {},
       index + " gives record 2 for ANNA BELL, where C:\\TGT\\DATA\\USERS holds BOB SMITH."},
      {users, {{"ADAM", 1}, {"BOB SMITH", 2}}, {{"ZED", 2}, {"ANNA BELL", 1}},
       newIndex + " gives record 1 for ANNA BELL, where C:\\TGT\\DATA\\USERS holds ADAM."},
      {users, {{"ADAM", 1}, {"BOB SMITH", 2}}, {{"ANNA BELL", 5}},
       newIndex + " gives record 5 for ANNA BELL, which C:\\TGT\\DATA\\USERS doesn't have."},
  };
  for (const auto& c : cases) {
    board.write("TGT/DATA/USERS", c.users);
    board.write("TGT/DATA/USERS.IND", IndexBytes(c.sorted));
    if (board.exists("TGT/DATA/NEWUSERS.IND")) board.remove("TGT/DATA/NEWUSERS.IND");
    if (!c.added.empty()) board.write("TGT/DATA/NEWUSERS.IND", IndexBytes(c.added));
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(StopText(), c.message + "  ROSTSYNC terminated.");
    EXPECT_EQ(board.read("TGT/DATA/USERS"), c.users);
    if (!c.added.empty()) {
      EXPECT_EQ(board.read("TGT/DATA/NEWUSERS.IND"), IndexBytes(c.added));
    }
    EXPECT_EQ(board.exists("TGT/DATA/NEWUSERS.IND"), !c.added.empty());
  }
}

TEST_F(Rostsync, AnIndexEndingInsideAnEntryStops) {
  const std::string users = WriteTargetUsers({"ADAM", "ANNA BELL"});
  const std::string whole = IndexBytes({{"ADAM", 1}, {"ANNA BELL", 2}});
  const struct {
    std::string sorted, added, message;
  } cases[] = {
      // The partial entry would hide ANNA BELL, who would be added again.
      {whole.substr(0, 60), "",
       "C:\\TGT\\DATA\\USERS.IND ends inside an entry: its length, 60 bytes, is no whole number "
       "of 33-byte entries."},
      {IndexBytes({{"ADAM", 1}}), IndexBytes({{"ANNA BELL", 2}}) + "x",
       "C:\\TGT\\DATA\\NEWUSERS.IND ends inside an entry: its length, 34 bytes, is no whole "
       "number of 33-byte entries."},
  };
  for (const auto& c : cases) {
    board.write("TGT/DATA/USERS.IND", c.sorted);
    board.write("TGT/DATA/NEWUSERS.IND", c.added);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(StopText(), c.message + "  ROSTSYNC terminated.");
    EXPECT_EQ(board.read("TGT/DATA/USERS"), users);
    EXPECT_EQ(board.read("TGT/DATA/NEWUSERS.IND"), c.added);
  }
}

TEST_F(Rostsync, AnIndexThatCannotBeReadIsNeverTakenForAMissingOne) {
  const std::string users = WriteTargetUsers({"ADAM", "ANNA BELL"});
  const std::string sorted = board.read("TGT/DATA/USERS.IND");
  for (const std::string name : {"USERS.IND", "NEWUSERS.IND"}) {
    SCOPED_TRACE(name);
    const std::string file = "TGT/DATA/" + name, dosName = "C:\\TGT\\DATA\\" + name;
    const std::string stop = "Cannot open " + dosName + ": access was denied.  ROSTSYNC terminated.";
    // A USERS.IND that does not name the caller sends the search on to NEWUSERS.IND.
    if (name == "NEWUSERS.IND") board.write("TGT/DATA/USERS.IND", IndexBytes({{"ADAM", 1}}));
    board.write(file, IndexBytes({{"ANNA BELL", 2}}));
    {
      pc::Machine node(board.options());
      int e = 0;
      const auto held = node.dos.open(dosName, pc::Access::Read, pc::Share::Exclusive, e);
      ASSERT_TRUE(held);
      EXPECT_EQ(Run(), 1);
      EXPECT_EQ(StopText(), stop);
    }
    board.remove(file);
    board.mkdir(file);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(StopText(), stop);
    EXPECT_EQ(board.read("TGT/DATA/USERS"), users);
    std::filesystem::remove(board.path(file));
    board.write("TGT/DATA/USERS.IND", sorted);
  }
  EXPECT_FALSE(board.exists("TGT/DATA/NEWUSERS.IND"));
}

TEST_F(Rostsync, ANewUserIsWrittenOnlyWithItsIndexEntry) {
  const std::string users = WriteTargetUsers({"ADAM"});
  const std::string added = IndexBytes({{"ZED", 1}});
  const std::string stop =
      "Cannot open C:\\TGT\\DATA\\NEWUSERS.IND: access was denied.  ROSTSYNC terminated.";
  board.write("TGT/DATA/NEWUSERS.IND", added);
  {
    pc::Machine node(board.options());
    int e = 0;
    const auto held =
        node.dos.open("C:\\TGT\\DATA\\NEWUSERS.IND", pc::Access::Read, pc::Share::DenyWrite, e);
    ASSERT_TRUE(held);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(StopText(), stop);
    EXPECT_EQ(board.read("TGT/DATA/USERS"), users);
  }
  // A read-only index is found unwritable before USERS is touched.
  ASSERT_EQ(::chmod(board.path("TGT/DATA/NEWUSERS.IND").c_str(), 0444), 0);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(StopText(), stop);
  EXPECT_EQ(board.read("TGT/DATA/USERS"), users);
  ASSERT_EQ(::chmod(board.path("TGT/DATA/NEWUSERS.IND").c_str(), 0644), 0);

  // The entry's write fails after the record's: the record is taken back.
  session = std::make_unique<testkit::Session>(board);
  m().dos.failWriteAfter(2);
  EXPECT_EQ(session->run(run_rostsync, kBoards), 1);
  EXPECT_EQ(StopText().substr(0, 38), "Cannot write C:\\TGT\\DATA\\NEWUSERS.IND:");
  EXPECT_EQ(board.read("TGT/DATA/USERS"), users);
  EXPECT_EQ(board.read("TGT/DATA/NEWUSERS.IND"), added);
}

// The user editor holds USERS, open for writing and denying others the
// right to write, from the start of its sort to the end of its pack.
TEST_F(Rostsync, ATargetUsersTheEditorHoldsIsRefusedAndTheLockReleased) {
  target[69] = "1";
  const std::string users = WriteTargetUsers({"ADAM"});
  pc::Machine editor(board.options());
  int e = 0;
  const auto held =
      editor.dos.open("C:\\TGT\\DATA\\USERS", pc::Access::ReadWrite, pc::Share::DenyWrite, e);
  ASSERT_TRUE(held);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(StopText(),
            "Cannot open C:\\TGT\\DATA\\USERS: access was denied.  ROSTSYNC terminated.");
  EXPECT_EQ(board.read("TGT/DATA/USERS"), users);
  EXPECT_FALSE(board.exists("TGT/DATA/NEWUSERS.IND"));
  EXPECT_EQ(board.read("TGT/LOCK/USERS.LOK"), "0");
}

TEST_F(Rostsync, ANewUserGoesAfterATornLastRecordAndKeepsItsBytes) {
  // Record 3 is cut short at 300 bytes; the index still names it.
  const std::string users = WriteTargetUsers({"ADAM", "BERT", "CARL"}).substr(0, 2 * 512 + 300);
  board.write("TGT/DATA/USERS", users);
  EXPECT_EQ(Run(), 0);
  const std::string sections1to10 = std::string("\xFF\x03", 2) + std::string(30, '\0');
  EXPECT_EQ(board.read("TGT/DATA/USERS"), users + std::string(212, '\0') +
                                              NewUserFromCaller(10, sections1to10, sections1to10));
  EXPECT_EQ(board.read("TGT/DATA/NEWUSERS.IND"), IndexBytes({{"ANNA BELL", 4}}));
}

TEST_F(Rostsync, ARecordNumberPast32767Stops) {
  board.write("TGT/DATA/USERS", "");
  std::filesystem::resize_file(board.path("TGT/DATA/USERS"), 32767 * 512);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(StopText(),
            "C:\\TGT\\DATA\\USERS already holds the most users an index can name.  "
            "ROSTSYNC terminated.");
  EXPECT_EQ(std::filesystem::file_size(board.path("TGT/DATA/USERS")), 32767u * 512);
  EXPECT_FALSE(board.exists("TGT/DATA/NEWUSERS.IND"));
}

TEST_F(Rostsync, NewUserSettingsThatARecordCannotHoldStopAndReleaseTheLock) {
  // A value other than 0 turns the lock on. The 0 left in USERS.LOK then shows that it was
  // released although the run stopped.
  target[69] = "2";
  const std::vector<std::tuple<int, std::string, std::string>> cases = {
      {35, "256", "The new user access level 256 (line 35) is not from 0 to 255."},
      {35, "-1", "The new user access level -1 (line 35) is not from 0 to 255."},
      {14, "16",
       "The colours of lines 14 and 15 (16 on 1) give 257, which a user record cannot hold."},
  };
  for (const auto& [line, value, message] : cases) {
    // Changing a copy keeps one bad value from carrying over into the next case. The file is
    // written directly because Run does not replace an existing one. For the colours, 16 * 16 + 1
    // = 257 is more than a byte can hold.
    auto settings = target;
    settings[line] = value;
    board.write("TGT/KORVEN.CFG", ConfigText(settings, 120));
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(StopText(), message + "  ROSTSYNC terminated.");
    EXPECT_EQ(board.read("TGT/LOCK/USERS.LOK"), "0");
    EXPECT_EQ(board.read("TGT/DATA/USERS"), "");
  }
}

TEST_F(Rostsync, AShortConfigurationStopsBeforeAnythingIsWritten) {
  // Both files are one line short of what is needed, so an off-by-one in the line count would let
  // them pass.
  const std::vector<std::tuple<std::string, int, std::string>> cases = {
      {"SRC/KORVEN.CFG", 27, "C:\\SRC\\KORVEN.CFG has only 27 lines; ROSTSYNC needs 28."},
      {"TGT/KORVEN.CFG", 119, "C:\\TGT\\KORVEN.CFG has only 119 lines; ROSTSYNC needs 120."},
  };
  for (const auto& [file, lines, message] : cases) {
    SetUp();
    board.write("TGT/KORVEN.CFG", ConfigText(target, 120));
    board.write(file, ConfigText(file.starts_with("SRC") ? std::map<int, std::string>{}
                                                          : target, lines));
    session = std::make_unique<testkit::Session>(board);
    EXPECT_EQ(session->run(run_rostsync, kBoards), 0);
    EXPECT_EQ(Row(12), message);
    EXPECT_FALSE(board.exists("TGT/DATA/USERS"));
  }
}

TEST_F(Rostsync, AFailedWriteUnderTheLockReleasesIt) {
  target[69] = "1";
  const std::string users = WriteTargetUsers({"ADAM"});
  board.write("TGT/KORVEN.CFG", ConfigText(target, 120));
  session = std::make_unique<testkit::Session>(board);
  m().dos.failWriteAfter(2);  // the claim goes through, the new record does not
  EXPECT_EQ(session->run(run_rostsync, kBoards), 1);
  EXPECT_EQ(StopText().substr(0, 30), "Cannot write C:\\TGT\\DATA\\USERS");
  EXPECT_EQ(board.read("TGT/LOCK/USERS.LOK"), "0");
  EXPECT_EQ(board.read("TGT/DATA/USERS"), users);
}

TEST_F(Rostsync, AMultinodeTargetIsUpdatedUnderTheLock) {
  target[69] = "1";
  WriteTargetUsers({"ADAM"});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(board.read("TGT/LOCK/USERS.LOK"), "0");  // created, taken at once, released
  EXPECT_EQ(board.read("TGT/DATA/USERS").size(), 2u * 512);
  // The clock has not moved, so a free lock costs no waiting.
  EXPECT_EQ(m().clock.timeText(), "12:00:00");
}

TEST_F(Rostsync, ALockHeldByAnotherNodeIsWaitedForAndNeverOverwritten) {
  target[69] = "1";
  const std::string users = WriteTargetUsers({"ADAM"});
  board.write("TGT/LOCK/USERS.LOK", "1");
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(StopText(),
            "C:\\TGT\\LOCK\\USERS.LOK is still held after the lock wait (line 78) of 78 "
            "seconds.  ROSTSYNC terminated.");
  EXPECT_EQ(m().clock.timeText(), "12:01:18");
  EXPECT_EQ(board.read("TGT/LOCK/USERS.LOK"), "1");
  EXPECT_EQ(board.read("TGT/DATA/USERS"), users);
  EXPECT_FALSE(board.exists("TGT/DATA/NEWUSERS.IND"));
}

TEST_F(Rostsync, ALockReleasedDuringTheWaitIsTaken) {
  target[69] = "1";
  WriteTargetUsers({"ADAM"});
  board.write("TGT/LOCK/USERS.LOK", "1");
  board.write("TGT/KORVEN.CFG", ConfigText(target, 120));
  session = std::make_unique<testkit::Session>(board);
  // The other node lets go 10 seconds in; from then on the lock must show
  // this run as the holder until it is done.
  std::vector<std::string> states;
  // The hook runs during the program's own file access and plays the other node. The size of
  // states makes each step happen once: first the release, then one look at the lock when
  // NEWUSERS.IND appears. Releasing the lock before that file is written would record a 0 instead
  // of a 1.
  m().dos.setIoHook([&] {
    if (m().clock.secondsSinceMidnight() >= 12 * 3600 + 10 && states.empty()) {
      board.write("TGT/LOCK/USERS.LOK", "0");
      states.push_back("released");
    }
    if (board.exists("TGT/DATA/NEWUSERS.IND") && states.size() == 1)
      states.push_back(board.read("TGT/LOCK/USERS.LOK"));
  });
  EXPECT_EQ(session->run(run_rostsync, kBoards), 0);
  EXPECT_EQ(states, (std::vector<std::string>{"released", "1"}));
  EXPECT_EQ(board.read("TGT/LOCK/USERS.LOK"), "0");
  EXPECT_EQ(board.read("TGT/DATA/USERS").size(), 2u * 512);
  // Ending at 12:00:10 shows that the lock was taken within the second in which it came free.
  EXPECT_EQ(m().clock.timeText(), "12:00:10");
}

TEST_F(Rostsync, RunsAsAnExecutableWithoutATerminal) {
  const std::string before = WriteTargetUsers({"ADAM"});
  board.write("TGT/KORVEN.CFG", ConfigText(target, 120));
  const auto r = testkit::runExecutable("rostsync", {"c:\\src", "c:\\tgt"}, board.dir(), "",
                                        {{"KORVEN_DRIVE_C", board.dir()}});
  EXPECT_EQ(r.status, 0) << r.err;
  // A silent run still puts out the empty screen, as 25 blank lines.
  EXPECT_EQ(r.out, std::string(25, '\n'));
  const std::string sections1to10 = std::string("\xFF\x03", 2) + std::string(30, '\0');
  // The expected record carries the dates of the fixed clock, so the separate process has to run
  // on that clock too.
  EXPECT_EQ(board.read("TGT/DATA/USERS"),
            before + NewUserFromCaller(10, sections1to10, sections1to10));
  EXPECT_EQ(board.read("TGT/DATA/NEWUSERS.IND"), IndexBytes({{"ANNA BELL", 2}}));
}

}  // namespace

// Two callers copied to one multinode board at once: each run takes the lock
// in turn, so each gets a record of its own and an index entry naming it.
TEST_F(Rostsync, TwoRunsRacingForTheLockTakeItInTurn) {
  target[69] = "1";
  target[78] = "30";
  board.write("TGT/KORVEN.CFG", ConfigText(target, 120));
  board.write("SRC2/KORVEN.CFG", ConfigText({{28, "C:\\SRC2\\"}}, 28));
  board.write("SRC2/TAVRIN.SYS", SysInfo(1));
  board.write("SRC2/USERS", UserBytes("BOB SMITH", 4));
  for (uint32_t round = 0; round < 24; ++round) {
    SCOPED_TRACE(round);
    const std::string adam = WriteTargetUsers({"ADAM"});
    board.remove("TGT/DATA/NEWUSERS.IND");
    board.write("TGT/LOCK/USERS.LOK", "0");
    // The real clock: a run waiting for the lock pauses between its looks.
    const std::map<std::string, std::string> env = {{"KORVEN_DRIVE_C", board.dir()},
                                                    {"KORVEN_CLOCK", ""}};
    const auto runs = testkit::runConcurrently(
        {{"rostsync", {"c:\\src", "c:\\tgt"}, board.dir(), "", env},
         {"rostsync", {"c:\\src2", "c:\\tgt"}, board.dir(), "", env}},
        round, 3000);
    for (const auto& r : runs) EXPECT_EQ(r.status, 0) << r.out;

    const std::string users = board.read("TGT/DATA/USERS");
    ASSERT_EQ(users.size(), 3u * 512);
    EXPECT_EQ(users.substr(0, 512), adam);
    const std::string second = users.substr(512, 31), third = users.substr(1024, 31);
    EXPECT_EQ(std::set<std::string>({second, third}),
              std::set<std::string>({Name31("ANNA BELL"), Name31("BOB SMITH")}));
    EXPECT_EQ(board.read("TGT/DATA/NEWUSERS.IND"), IndexBytes({{second, 2}, {third, 3}}));
    EXPECT_EQ(board.read("TGT/LOCK/USERS.LOK"), "0");
  }
}

namespace {

// A failed write, create or flush on either board's files, the lock's
// included, leaves each target file old or new, names it, and ends with
// status 1; the lock is never left held.
TEST(RostsyncFaults, NoFailedFileOperationLeavesAHalfCopiedCaller) {
  for (const bool known : {false, true}) {
    SCOPED_TRACE(known ? "a known caller" : "a new user");
    testkit::FaultLoop loop;
    loop.setUp = [known](const testkit::Board& b) {
      b.write("SRC/KORVEN.CFG", ConfigText({{28, "C:\\SRC\\"}}, 28));
      b.write("SRC/TAVRIN.SYS", SysInfo(1));
      b.write("SRC/USERS", UserBytes("ANNA BELL", 3));
      b.write("TGT/KORVEN.CFG", ConfigText({{28, "C:\\TGT\\"}, {35, "10"}, {69, "1"}, {78, "5"},
                                            {120, "C:\\TGT\\"}},
                                           120));
      b.write("TGT/USERS", UserBytes("ADAM", 9) + UserBytes("ANNA BELL", 10));
      b.write("TGT/USERS.IND", IndexBytes({{"ADAM", 1}, {known ? "ANNA BELL" : "ANNA", 2}}));
      b.write("TGT/NEWUSERS.IND", IndexBytes({{"ZED", 2}}));
      b.write("TGT/USERS.LOK", "0");
    };
    loop.program = run_rostsync;
    loop.args = kBoards;
    loop.watched = {"TGT/USERS", "TGT/NEWUSERS.IND", "TGT/USERS.LOK"};
    testkit::ExpectFaultLoopHolds(loop);
  }
}

}  // namespace
