/*
 * Runs the program that carries the caller on line from a source board to a target board, and
 * compares the target's files byte for byte. The source's TAVRIN.SYS gives the caller's record
 * number and its USERS the record. If the target already knows the name, through USERS.IND or
 * NEWUSERS.IND, only the option flags are copied; otherwise a new record goes to the end of USERS
 * and an entry to NEWUSERS.IND. The later tests cover the stops and the lock file that guards a
 * multinode target. The fixture builds both boards, and its target map holds the settings by line
 * number.
 */
#include "usertools/rostsync.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "membmgr/user_index.h"
#include "testkit/board.h"
#include "testkit/exec.h"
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
  // The source has two users, so 3 lies past the end, while 0 and -1 lie before the first record.
  for (int callerRecNo : {0, 3, -1}) {
    board.write("SRC/TAVRIN.SYS", SysInfo(callerRecNo));
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(testkit::screenText(m()), std::string(25, '\n'));
    EXPECT_FALSE(board.exists("TGT/DATA/USERS"));
  }
}

TEST_F(Rostsync, AnIndexEntryForARecordThatIsNotThereStops) {
  // The target has records 1 and 2. A bad number must stop the run before any flags are written,
  // since they would land outside the user's record.
  for (int number : {0, 3}) {
    const std::string users = UserBytes("ADAM", 9) + UserBytes("ZED", 10);
    board.write("TGT/DATA/USERS", users);
    board.write("TGT/DATA/USERS.IND", IndexBytes({{"ADAM", 1}, {"ANNA BELL", number}}));
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(StopText(), "C:\\TGT\\DATA\\USERS.IND gives record " + std::to_string(number) +
                              " for ANNA BELL, which C:\\TGT\\DATA\\USERS doesn't have.  "
                              "ROSTSYNC terminated.");
    EXPECT_EQ(board.read("TGT/DATA/USERS"), users);
    EXPECT_FALSE(board.exists("TGT/DATA/NEWUSERS.IND"));
  }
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
  // The failure has to strike while the lock is held; the 0 read back below shows that the error
  // path still frees it.
  m().dos.failWriteAfter(2);  // the claim goes through, the new record does not
  EXPECT_EQ(session->run(run_rostsync, kBoards), 0);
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
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(StopText(),
            "C:\\TGT\\LOCK\\USERS.LOK is still held after the lock wait (line 78) of 78 "
            "seconds.  ROSTSYNC terminated.");
  // The full 78 seconds have passed on the machine's clock, from 12:00:00 to 12:01:18. The lock
  // must still read 1, because it belongs to the other node.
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
