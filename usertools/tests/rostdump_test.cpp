/*
 * Runs run_rostdump on simulated boards and checks the report's bytes, the names and messages left
 * on the screen, the exit status and the files left on disk. Records are joined by Users into a
 * USERS file, and the result is compared with text from Report, whose lines are either typed out,
 * like kSysopLine, or formatted singly by LinesOneByOne. The Rostdump fixture holds the board, the
 * configuration and the latest session: a test sets up config and files, calls Run, then reads the
 * screen. Where a fault or a key source has to be set on the machine before the program starts,
 * the test makes the session itself.
 */
#include "usertools/rostdump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "testkit/board.h"
#include "testkit/exec.h"
#include "testkit/fault_loop.h"
#include "testkit/screen.h"

namespace {

using korven::UserRecord;

// Cuts as well as fills, so the result is exactly width characters long whatever comes in.
std::string Pad(const std::string& s, std::size_t width) {
  return (s + std::string(width, ' ')).substr(0, width);
}

// Three raw bytes in the order year, month, day: Packed(92, 7, 4) is listed as 07-04-92.
std::string Packed(int yy, int mm, int dd) { return {char(yy), char(mm), char(dd)}; }

// The three header lines, as an operator reads them.
const std::string kHeader1 = Pad("", 78) + "Last     First    Subscrp." + Pad("", 52) +
                             "Last" + Pad("", 18) + "Acum";
// The columns start at offsets 0, 32, 48, 73, 78, 87, 96, 105, 110, 118, 125, 130, 138, 145, 150,
// 156, 164, 170, 174 and 178. The substr calls in the tests depend on these offsets, so a changed
// width moves every one after it.
const std::string kHeader2 =
    "Name                            Password        City, State              Logs Logon    "
    "Logon    End Date ULs  KbUL    HrUL   DLs  KbDL    HrDL   Msgs Rate  Message Proto Xpr Acc "
    "Time";
// The dashes give each column's width: 163 dashes and 19 separating blanks make 182, the width
// every line has while its values fit.
const std::string kHeader3 =
    "------------------------------- --------------- ------------------------ ---- -------- "
    "-------- -------- ---- ------- ------ ---- ------- ------ ---- ----- ------- ----- --- --- "
    "----";

// Carries version 512, which the first record of USERS needs for the file to be accepted. Lists
// that are meant to be listed therefore start with this record or with one made from it.
UserRecord Sysop() {
  UserRecord u;
  u.SetUserName("SYSOP");
  u.SetPassword("SECRET");
  u.SetCity("Anytown, ST");
  u.SetLogons(1234);
  u.SetLastLogon(Packed(92, 7, 4));
  u.SetFirstLogon(Packed(89, 1, 15));
  u.SetUploadCount(12);
  u.SetUploadKBytes(1536.5f);
  u.SetUploadHours(2.5f);
  u.SetDownloadCount(30);
  u.SetDownloadKBytes(4096.5f);
  u.SetDownloadHours(1.25f);
  u.SetMessagesLeft(5);
  u.SetHMP(123456);
  u.SetProtocol('Z');
  u.SetExpertise(2);
  u.SetAccessLevel(255);
  u.SetAccumTime(42);
  u.SetFormatVersion(512);
  return u;
}

// Every column of SYSOP's line, one blank between them. Up = 12 + 1536.5 +
// 2.5 + 5 + 1234 = 2790, Down = 30 + 4096.5 + 1.25: rating 1.479...
const std::string kSysopLine = Pad("SYSOP", 31) + " ***************" + " " +
                               Pad("Anytown, ST", 24) + " 1234 07-04-92 01-15-89    n/a  " +
                               "   12  1536.5   2.50   30  4096.5   1.25    5   1.5  123456" +
                               "   Z    E  255   42";

// Sets no format version. It is accepted as a later record, but a file that starts with it is
// refused, which RefusesUsersOfAnotherVersion relies on.
UserRecord NewComer() {
  UserRecord u;
  u.SetUserName("ANNA BELL");
  u.SetPassword("PW");
  u.SetCity("");
  u.SetDownloadCount(7);
  u.SetProtocol('X');
  u.SetAccessLevel(10);
  return u;
}

// No dates, no uploads, messages or logons: the upload sum 0 counts as 1.
const std::string kNewComerLine = Pad("ANNA BELL", 31) + " ***************" + " " + Pad("", 24) +
                                  "    0 Unknown  Unknown     n/a  " +
                                  "    0     0.0   0.00    7     0.0   0.00    0   7.0       0" +
                                  "   X    B   10    0";

// The order of the list is the order in the file, and so gives the user numbers, counted from 1,
// that the stop messages quote.
std::string Users(const std::vector<UserRecord>& users) {
  std::string bytes;
  for (const UserRecord& u : users) bytes += u.Bytes();
  return bytes;
}

// Lines are passed without their ends; CR LF is added after each one, the last included.
std::string Report(const std::vector<std::string>& lines) {
  std::string text = kHeader1 + "\r\n" + kHeader2 + "\r\n" + kHeader3 + "\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<std::string> ReportLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

// Users that differ in every column, for listings of many batches.
UserRecord Numbered(int i) {
  // Odd numbers start from Sysop, so user 1 has version 512 and any list counted from 1 is
  // accepted. Even numbers have no version, dates or city.
  UserRecord u = i % 2 ? Sysop() : NewComer();
  u.SetUserName("USER " + std::to_string(i));
  u.SetLogons(i);
  u.SetUploadKBytes(float(i) * 1.5f);
  u.SetDownloadHours(float(i % 97) / 60.0f);
  u.SetHMP(i * 7);
  // Only the low 8 bits are kept, so the level repeats every 256 users: user 300 gets 44.
  u.SetAccessLevel(uint8_t(i));
  return u;
}

std::vector<UserRecord> NumberedUsers(int count) {
  std::vector<UserRecord> users;
  for (int i = 1; i <= count; ++i) users.push_back(Numbered(i));
  return users;
}

// Each user's line formatted on its own, with the fixture's weights (all 1).
std::vector<std::string> LinesOneByOne(const std::vector<UserRecord>& users) {
  korven::RatingWeights w;
  for (float* f : {&w.CfgRateDlWeight, &w.CfgRateDlExp, &w.CfgRateUlWeight, &w.CfgRateUlExp,
                   &w.CfgRateMsgWeight, &w.CfgRateMsgExp, &w.CfgRateLogonWeight, &w.CfgRateLogonExp,
                   &w.CfgRateDlKbWeight, &w.CfgRateDlKbExp, &w.CfgRateDlHoursWeight,
                   &w.CfgRateUlKbWeight, &w.CfgRateUlKbExp, &w.CfgRateUlHoursWeight})
    *f = 1;
  std::vector<std::string> lines;
  for (const UserRecord& u : users) {
    std::string line;
    // The * needs a rating to exist, which holds for the users of NumberedUsers under weights of
    // 1. The line comes without CR LF, as Report expects. Since this is the program's own line
    // formatter, the comparison shows order and completeness; the columns themselves are pinned by
    // kSysopLine and kNewComerLine.
    korven::rostdump::AppendReportLine(line, u, *korven::UserRating(u, w, korven::kListingRating));
    lines.push_back(line);
  }
  return lines;
}

// session is declared last and so destroyed first, while the board it was made on still exists.
struct Rostdump : ::testing::Test {
  testkit::Board board;
  std::map<int, std::string> config = testkit::Board::standardConfig();
  std::unique_ptr<testkit::Session> session;

  Rostdump() {
    // With all of these at 1 the rating is a plain quotient: download count, kilobytes and hours
    // over upload count, kilobytes, hours, messages and logons.
    for (int line : {52, 53, 54, 55, 56, 57, 58, 59, 104, 105, 106, 107, 108, 109})
      config[line] = "1";
  }
  // Writes the configuration first and then replaces the session, so changes to config must come
  // before the call. The screen, the beeps and any fault set on the former machine are gone
  // afterwards; the files on the board stay from one run to the next.
  int Run(const std::vector<std::string>& args, std::string_view keys = "") {
    board.config(config);
    session = std::make_unique<testkit::Session>(board, keys);
    return session->run(run_rostdump, args);
  }
  // Usable only once a session exists, through Run or made by the test itself.
  pc::Machine& m() { return session->m(); }
  std::string Row(int row) { return testkit::rowText(m(), row); }
};

TEST_F(Rostdump, WritesTheHeaderAndOneLinePerUser) {
  board.write("USERS", Users({Sysop(), NewComer()}));
  // The blanks around the name are dropped, and the report is then found under its name in
  // capitals.
  EXPECT_EQ(Run({" report.txt "}), 0);
  EXPECT_EQ(board.read("REPORT.TXT"), Report({kSysopLine, kNewComerLine}));
  for (const std::string& line : ReportLines(board.read("REPORT.TXT")))
    EXPECT_EQ(line.size(), korven::rostdump::kLineWidth);
  // Each password is printed as fifteen asterisks, so not even its length shows: SECRET and PW
  // look the same in the report.
  EXPECT_EQ(board.read("REPORT.TXT").find("SECRET"), std::string::npos);

  EXPECT_EQ(testkit::cells(m(), 1, 35, 10), " ROSTDUMP ");
  EXPECT_EQ(Row(2), "SYSOP");
  EXPECT_EQ(Row(3), "ANNA BELL");
  EXPECT_EQ(testkit::attrAt(m(), 3, 1), 0x17);
  // The status line is gone once the listing is done.
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(testkit::attrAt(m(), 25, 30), 0x17);
  EXPECT_EQ(m().speaker.beeps(), 0);
}

TEST_F(Rostdump, TheXprColumnShowsTheExpertiseLabel) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, " B"}, {1, " N"}, {2, " E"}, {3, " T"}, {255, " D"}, {4, " ?"}};
  std::vector<UserRecord> users;
  for (const auto& [expertise, column] : cases) {
    UserRecord u = Sysop();
    u.SetExpertise(uint8_t(expertise));
    users.push_back(u);
  }
  board.write("USERS", Users(users));
  EXPECT_EQ(Run({"R"}), 0);
  const std::vector<std::string> lines = ReportLines(board.read("R"));
  ASSERT_EQ(lines.size(), 3 + cases.size());
  // Offset 170 is the Xpr column, three wide with the label in the middle. 255 has a label of its
  // own, D, while 4 has none and prints a question mark.
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(lines[3 + i].substr(170, 3), cases[i].second + " ") << cases[i].first;
}

TEST_F(Rostdump, AValueWiderThanItsFieldLengthensOnlyItsLine) {
  UserRecord busy = Sysop();
  busy.SetLogons(12345);
  UserRecord leech = NewComer();
  leech.SetDownloadCount(1234);
  board.write("USERS", Users({Sysop(), busy, leech}));
  EXPECT_EQ(Run({"R"}), 0);
  const std::vector<std::string> lines = ReportLines(board.read("R"));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3], kSysopLine);
  // The Logs field starts at 73 and is 4 wide. 12345 doesn't fit and is printed with a % before
  // it, 6 characters, so the columns after it move by 2 and the line has 182 + 2 = 184.
  EXPECT_EQ(lines[4].substr(72, 8), " %12345 ");
  EXPECT_EQ(lines[4].size(), 184u);
  // 1234 downloads over an upload sum raised to 1 rate 1234.0. The Rate field at 150 is 5 wide and
  // %1234.0 takes 7, again two more than the field.
  EXPECT_EQ(lines[5].substr(149, 9), " %1234.0 ");
  EXPECT_EQ(lines[5].size(), 184u);
}

TEST_F(Rostdump, StoredRealsCountWithTheirSigns) {
  UserRecord odd = NewComer();
  odd.SetUploadKBytes(-100);  // Up = -100, raised to 1: the rating is the download sum
  board.write("USERS", Users({Sysop(), odd}));
  EXPECT_EQ(Run({"R"}), 0);
  const std::vector<std::string> lines = ReportLines(board.read("R"));
  ASSERT_EQ(lines.size(), 5u);
  // The KbUL column prints the stored value with its sign, although the rating beside it counts
  // the sum as 1.
  EXPECT_EQ(lines[4].substr(110, 7), " -100.0");
  EXPECT_EQ(lines[4].substr(150, 5), "  7.0");
}

TEST_F(Rostdump, AKeyEndsTheListingAfterTheLineBeingWritten) {
  board.write("USERS", Users({Sysop(), NewComer(), NewComer()}));
  // Enter ends the file name, and the x stays waiting until the listing first looks for a key.
  // That look comes with the first user, whose line is still written in full.
  EXPECT_EQ(Run({}, "REPORT{Enter}x"), 0);
  EXPECT_EQ(Row(12).substr(0, 22), "Output filespec REPORT");
  EXPECT_EQ(board.read("REPORT"), Report({kSysopLine}));
  EXPECT_EQ(Row(2), "SYSOP");
  EXPECT_EQ(Row(3), "");
  EXPECT_EQ(Row(25), "");
}

TEST_F(Rostdump, NamesScrollInANarrowWindow) {
  std::vector<UserRecord> users = {Sysop()};
  UserRecord u = NewComer();
  u.SetUserName(std::string(31, 'W'));
  users.push_back(u);
  u.SetUserName("");
  users.push_back(u);
  for (int i = 4; i <= 30; ++i) {
    u.SetUserName("USER " + std::to_string(i));
    users.push_back(u);
  }
  board.write("USERS", Users(users));
  board.mkdir("REPORT");
  // The report goes into a directory of its own here, so the directory has to exist before the
  // run.
  EXPECT_EQ(Run({}, "C:\\REPORT\\USERLIST.TXT{Enter}"), 0);
  // 30 names through rows 2-24: the last 22 stay and row 24 is cleared at
  // the end. The prompt's text right of column 31 never moves; left of it,
  // USER 11 was written over it and scrolled up with it.
  const std::string prompt = "Output filespec C:\\REPORT\\USERLIST.TXT";
  // Name n is first written on row n + 1, so USER 11 falls on the prompt's row 12. Name 30 would
  // need row 31 but stands on row 23, so the window has moved up by 8: USER 11 ends on row 4 and
  // row 2 holds USER 9. Its 7 letters covered the prompt's start, and substr(7, 24) is what was
  // left in columns 8 to 31.
  for (int row = 2; row <= 23; ++row) {
    const std::string name = "USER " + std::to_string(row + 7);
    if (row == 4)
      EXPECT_EQ(Row(row), name + prompt.substr(7, 24));
    else if (row == 12)
      EXPECT_EQ(Row(row), Pad(name, 31) + prompt.substr(31));
    else
      EXPECT_EQ(Row(row), name);
  }
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(ReportLines(board.read("REPORT/USERLIST.TXT")).size(), 33u);
}

TEST_F(Rostdump, AFullNameFillsTheWindowRowAndABlankNameStillTakesARow) {
  UserRecord full = NewComer();
  full.SetUserName(std::string(31, 'W'));
  UserRecord blank = NewComer();
  blank.SetUserName("");
  board.write("USERS", Users({Sysop(), full, blank, NewComer()}));
  EXPECT_EQ(Run({"R"}), 0);
  // A name of 31 letters reaches the window's last column. If that alone started a new row, the
  // blank name would fall on row 5 and ANNA BELL below it.
  EXPECT_EQ(Row(3), std::string(31, 'W'));
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(Row(5), "ANNA BELL");
}

TEST_F(Rostdump, TheForegroundIsFoldedAndTheBorderSet) {
  // 12 is folded to 12 - 8 = 4, which gives attribute 0x14 with the background 1 in the high
  // digit.
  config[14] = "12";
  board.write("USERS", Users({Sysop()}));
  EXPECT_EQ(Run({"R"}), 0);
  EXPECT_EQ(testkit::attrAt(m(), 2, 1), 0x14);
  EXPECT_EQ(m().con.borderColor(), 1);
}

TEST_F(Rostdump, RefusesUsersOfAnotherVersion) {
  // An empty file has no first record to carry a version and is refused with the same message. The
  // refusal comes before the report is created, so R must not exist after either pass.
  for (const std::string& users : {std::string(), Users({NewComer()})}) {
    board.write("USERS", users);
    EXPECT_EQ(Run({"R"}), 0);
    EXPECT_EQ(Row(1).substr(0, 29), "This isn't a 5.12 USERS file!");
    EXPECT_EQ(testkit::cursor(m()).row, 2);
    EXPECT_EQ(m().speaker.beeps(), 1);
    EXPECT_FALSE(board.exists("R"));
  }
}

TEST_F(Rostdump, StopsAndSilentEnds) {
  // The order of the steps matters: this run needs a board without USERS, which is written only
  // afterwards. Each Run starts with a fresh screen, so row 12 shows the message of its own run
  // only.
  EXPECT_EQ(Run({"R"}), 0);
  EXPECT_EQ(Row(12), "File USERS couldn't be found!  ROSTDUMP terminated.");

  const std::string users = Users({Sysop()});
  board.write("USERS", users);
  EXPECT_EQ(Run({}, "{Enter}"), 0);  // no name: nothing written, nothing said
  EXPECT_EQ(Row(12), "Output filespec");
  EXPECT_EQ(m().speaker.beeps(), 0);

  // The listing never replaces the database it lists.
  EXPECT_EQ(Run({"users"}), 0);
  EXPECT_EQ(Row(12), "The report can't be written over USERS itself.  ROSTDUMP terminated.");
  EXPECT_EQ(board.read("USERS"), users);
}

TEST_F(Rostdump, NeverWritesTheReportOverTheDatabaseOrTheConfiguration) {
  config[28] = "C:\\DATA\\";
  board.mkdir("DATA");
  const std::string users = Users({Sysop()});
  const std::vector<std::string> kept = {"USERS",      "USERS.IND",      "NEWUSERS.IND",
                                         "DATA/USERS", "DATA/USERS.IND", "DATA/NEWUSERS.IND"};
  for (const std::string& file : kept) board.write(file, users);
  // named is the path as the message must print it: in capitals, with . and .. resolved. Files in
  // the root appear by name alone, the others with drive and directory, so DATA\..\DATA\USERS.IND
  // becomes C:\DATA\USERS.IND.
  const struct {
    std::string reportName, named;
  } cases[] = {
      {"users.ind", "USERS.IND"},
      {"C:\\NEWUSERS.IND", "NEWUSERS.IND"},
      {".\\Korven.Cfg", "KORVEN.CFG"},
      {"C:\\KORVEN.CFG", "KORVEN.CFG"},
      {"data\\users", "C:\\DATA\\USERS"},
      {"DATA\\..\\DATA\\USERS.IND", "C:\\DATA\\USERS.IND"},
      {"c:\\data\\newusers.ind", "C:\\DATA\\NEWUSERS.IND"},
  };
  board.config(config);
  const std::string configText = board.read("KORVEN.CFG");
  for (const auto& c : cases) {
    // Made without Run, which would write KORVEN.CFG again before each case. The file compared
    // below is thus the one read into configText before the loop.
    session = std::make_unique<testkit::Session>(board);
    EXPECT_EQ(session->run(run_rostdump, {c.reportName}), 0);
    // The message can be longer than a row: with C:\DATA\NEWUSERS.IND it has 33 + 20 + 30 = 83
    // characters. So 160 cells, rows 12 and 13, are read and the trailing blanks cut off.
    std::string stop = testkit::cells(m(), 12, 1, 160);
    stop.erase(stop.find_last_not_of(' ') + 1);
    EXPECT_EQ(stop, "The report can't be written over " + c.named + " itself.  ROSTDUMP terminated.")
        << c.reportName;
    for (const std::string& file : kept) EXPECT_EQ(board.read(file), users) << file;
    EXPECT_EQ(board.read("KORVEN.CFG"), configText);
    EXPECT_EQ(m().speaker.beeps(), 1);
  }
}

TEST_F(Rostdump, ARatingWithoutAValueStopsAndKeepsTheOldReport) {
  config[108] = "0.5";  // the upload kilobytes' exponent
  UserRecord odd = NewComer();
  odd.SetUploadKBytes(-4);
  board.write("USERS", Users({Sysop(), odd}));
  board.write("R", "old");
  // This stop ends with status 0, as do the refusals above; the failed file operations further
  // down end with 1.
  EXPECT_EQ(Run({"R"}), 0);
  // Below the names listed, in place of the status line, as the listing's
  // end clears it.
  EXPECT_EQ(Row(2), "SYSOP");
  EXPECT_EQ(Row(3), "ANNA BELL");
  // Rows 24 and 25 are read as one text of 160 cells, since the message runs over from one to the
  // other. The padding checks that the rest of row 25 is blank.
  EXPECT_EQ(testkit::cells(m(), 24, 1, 80) + testkit::cells(m(), 25, 1, 80),
            Pad("The rating of user 2 has no value: see rating lines 52-59 and 104-109 of "
                "KORVEN.CFG.  ROSTDUMP terminated.",
                160));
  EXPECT_EQ(board.read("R"), "old");
  EXPECT_EQ(testkit::attrAt(m(), 25, 28), testkit::attrAt(m(), 24, 1));
  EXPECT_EQ(m().speaker.beeps(), 1);
}

// A stop after the window has filled and scrolled hides no name.
TEST_F(Rostdump, AStopAfterManyNamesHidesNone) {
  config[108] = "0.5";
  std::vector<UserRecord> list = {Sysop()};
  // With Sysop first, USER i is number i + 1 in the file. The last one, USER 29, is therefore the
  // user 30 that the message names.
  for (int i = 1; i <= 29; ++i) {
    UserRecord u = NewComer();
    u.SetUserName("USER " + std::to_string(i));
    list.push_back(u);
  }
  list.back().SetUploadKBytes(-4);
  board.write("USERS", Users(list));
  EXPECT_EQ(Run({"R"}), 0);
  // The 30 names have scrolled as at the end of a full listing: row 2 holds USER 8 and row 23
  // holds USER 29, with the message directly below.
  for (int row = 2; row <= 23; ++row)
    EXPECT_EQ(Row(row), "USER " + std::to_string(row + 6)) << row;
  EXPECT_EQ(testkit::cells(m(), 24, 1, 21), "The rating of user 30");
}

TEST_F(Rostdump, AFailedWriteKeepsTheOldReport) {
  board.write("USERS", Users({Sysop(), NewComer()}));
  board.write("R", "old");
  board.config(config);
  // The fault has to be set after the machine exists and before the program starts. Run leaves no
  // room for that, as it makes a new machine and starts at once.
  session = std::make_unique<testkit::Session>(board);
  m().dos.failWriteAfter(1);
  EXPECT_EQ(session->run(run_rostdump, {"R"}), 1);
  EXPECT_EQ(Row(24).substr(0, 8), "Cannot w");  // below the names
  EXPECT_EQ(board.read("R"), "old");
}

TEST_F(Rostdump, AReportAnotherProgramHoldsIsKeptAndTheStopSaysSo) {
  board.write("USERS", Users({Sysop(), NewComer()}));
  board.write("R", "old");
  board.config(config);
  pc::Machine viewer(board.options());
  int e = 0;
  // This handle must stay open through the run. Reading isn't disturbed by it; what fails is
  // putting the new report in the old one's place.
  const auto held = viewer.dos.open("R", pc::Access::Read, pc::Share::Shared, e);
  ASSERT_TRUE(held);
  session = std::make_unique<testkit::Session>(board);
  EXPECT_EQ(session->run(run_rostdump, {"R"}), 1);
  // The message stands below the names and speaks of replacing, not writing: the listing had gone
  // through before the stop.
  EXPECT_EQ(testkit::cells(m(), 24, 1, 16), "Cannot replace R");
  EXPECT_EQ(board.read("R"), "old");
}

// What a killed run left beside the report goes at the next run, unless a
// live run holds it; a stopped run leaves nothing behind.
TEST_F(Rostdump, LeavesNoTemporaryAndRemovesThoseAKilledRunLeft) {
  board.write("USERS", Users({Sysop(), NewComer()}));
  board.write("R", "old");
  board.config(config);
  pc::Machine other(board.options());
  int e = 0;
  // Held open by another machine until the test ends, like the temporary of a run still going on.
  // Its name is not known beforehand and is taken from its path below.
  const auto live = other.dos.createTemporary("R", e);
  ASSERT_TRUE(live);
  // Only a file of that name, which nobody holds open, and so the mark of a run that was killed.
  board.write("R.korven-killed01", "partial");
  const auto files = [&] {
    std::set<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(board.dir()))
      names.insert(f.path().filename().string());
    return names;
  };
  const std::string liveName = std::filesystem::path(live->linuxPath()).filename().string();
  // The same set is expected after both runs: the live temporary stays, while the abandoned ones
  // and the run's own are gone.
  const std::set<std::string> expected = {"KORVEN.CFG", "R", "USERS", liveName};

  session = std::make_unique<testkit::Session>(board);
  // This run fails, yet the abandoned file must be gone afterwards, so the clearing doesn't depend
  // on a finished report. A second one is written below to give the successful run something to
  // remove too.
  m().dos.failWriteAfter(1);
  EXPECT_EQ(session->run(run_rostdump, {"R"}), 1);
  EXPECT_EQ(files(), expected);
  EXPECT_EQ(board.read("R"), "old");

  board.write("R.korven-killed02", "partial");
  EXPECT_EQ(Run({"R"}), 0);
  EXPECT_EQ(files(), expected);
  EXPECT_EQ(board.read("R"), Report({kSysopLine, kNewComerLine}));
}

// Two users, and a listing of many batches.
TEST(RostdumpFaults, NoFailedFileOperationLosesTheOldReport) {
  // 5 * kReportBatch + 1 users fill five batches and leave a single user for the sixth.
  for (const std::string& users : {Users({Sysop(), NewComer()}),
                                   Users(NumberedUsers(5 * int(korven::rostdump::kReportBatch) + 1))}) {
    testkit::FaultLoop loop;
    // The board comes from the loop, not from the fixture, so the configuration is written here in
    // full. users is taken by reference, which holds because loop ends within the same pass.
    loop.setUp = [&users](const testkit::Board& b) {
      auto lines = testkit::Board::standardConfig();
      for (int line : {52, 53, 54, 55, 56, 57, 58, 59, 104, 105, 106, 107, 108, 109}) lines[line] = "1";
      b.config(lines);
      b.write("USERS", users);
      b.write("REPORT.TXT", "old");
    };
    loop.program = run_rostdump;
    loop.args = {"REPORT.TXT"};
    // USERS is watched along with the report, as a failed operation must not harm the file being
    // listed either.
    loop.watched = {"REPORT.TXT", "USERS"};
    testkit::ExpectFaultLoopHolds(loop);
  }
}

// The lines are formatted a batch at a time on a thread of their own and
// written in turn: at, just short of and just past a batch, and through
// more batches than are ever held at once, the report is the lines one by
// one.
TEST_F(Rostdump, ListingsOfManyBatchesHoldEveryLineInOrder) {
  const int batch = int(korven::rostdump::kReportBatch);
  for (const int count : {batch - 1, batch, batch + 1, 9 * batch + 3}) {
    const std::vector<UserRecord> users = NumberedUsers(count);
    board.write("USERS", Users(users));
    EXPECT_EQ(Run({"R"}), 0);
    EXPECT_EQ(board.read("R"), Report(LinesOneByOne(users))) << count;
    // The last name stands on row 23 only after at least 22 users. The smallest count is batch -
    // 1, so the check needs a kReportBatch of 23 or more.
    EXPECT_EQ(Row(23), "USER " + std::to_string(count));
  }
}

// Keys that come only after a number of looks for one.
struct KeyAfterLooks : pc::KeySource {
  // The count falls with each look that doesn't wait, and the n-th brings the key. The listing
  // looks once for each user, so with n, user n's line is the last one written.
  int looks;
  explicit KeyAfterLooks(int n) : looks(n) {}
  std::optional<pc::Key> next(bool block) override {
    if (!block && --looks > 0) return std::nullopt;
    return pc::Key{'x', 45};
  }
};

// A key in a later batch ends the listing after the line being written:
// the lines before it, that one, and none after, as the names shown say.
TEST_F(Rostdump, AKeyInALaterBatchEndsTheListingAfterItsLine) {
  const int batch = int(korven::rostdump::kReportBatch);
  const std::vector<UserRecord> users = NumberedUsers(9 * batch);
  board.write("USERS", Users(users));
  // The three places are the very first user, the middle of the third batch and the last user of
  // the fifth.
  for (const int shown : {1, 2 * batch + 5, 5 * batch}) {
    board.config(config);
    session = std::make_unique<testkit::Session>(board);
    m().setKeys(std::make_unique<KeyAfterLooks>(shown));
    EXPECT_EQ(session->run(run_rostdump, {"R"}), 0);
    const std::vector<std::string> lines = LinesOneByOne(users);
    // LinesOneByOne formats all the users, and only the first shown lines are kept for the
    // comparison.
    EXPECT_EQ(board.read("R"), Report({lines.begin(), lines.begin() + shown})) << shown;
    // Name n stands on row n + 1 until the window has filled, and after that the last one is on
    // row 23: 1 gives row 2, and 22 gives row 23 either way.
    EXPECT_EQ(Row(shown < 22 ? shown + 1 : 23), "USER " + std::to_string(shown));
  }
}

// A user without a rating far into the listing stops it there: the old
// report stays, nothing is left beside it, and the stop takes rows 24-25.
TEST_F(Rostdump, ARatingWithoutAValueInALaterBatchKeepsTheOldReport) {
  config[108] = "0.5";  // the upload kilobytes' exponent
  const int batch = int(korven::rostdump::kReportBatch);
  std::vector<UserRecord> users = NumberedUsers(6 * batch);
  // Index 4 * batch is user 4 * batch + 1, the first of the fifth batch, so four whole batches are
  // listed before the stop.
  users[std::size_t(4 * batch)].SetUploadKBytes(-4);
  board.write("USERS", Users(users));
  board.write("R", "old");
  EXPECT_EQ(Run({"R"}), 0);
  EXPECT_EQ(board.read("R"), "old");
  std::set<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(board.dir()))
    names.insert(f.path().filename().string());
  // R is the old report; a temporary left by the stopped run would be a fourth name here.
  EXPECT_EQ(names, (std::set<std::string>{"KORVEN.CFG", "R", "USERS"}));
  EXPECT_EQ(testkit::cells(m(), 24, 1, 23), "The rating of user " + std::to_string(4 * batch + 1));
  // The name of the user without a rating is shown before the stop, so it is the last one above
  // the message.
  EXPECT_EQ(Row(23), "USER " + std::to_string(4 * batch + 1));
}

// A listing sent to the console reaches the screen among the names as a
// report written in pieces of 64 KB always did: the header with the first
// piece, the rest at the end or at a key, none at a stop.
struct ConsoleListing {
  const char* what;
  int users;
  int keyAfter;  // looks for a key before one comes (0: none)
  int unrated;   // the user without a rating (0: none)
  const char* screen;
};

// The fixture already derives from ::testing::Test, so only WithParamInterface is added:
// TestWithParam would bring in a second Test base.
class RostdumpToTheConsole : public Rostdump, public ::testing::WithParamInterface<ConsoleListing> {};

TEST_P(RostdumpToTheConsole, ShowsTheReportAmongTheNamesAsInPiecesOf64KB) {
  const ConsoleListing& run = GetParam();
  config[108] = "0.5";  // the upload kilobytes' exponent: no rating for a negative sum
  std::vector<UserRecord> users = NumberedUsers(run.users);
  // unrated counts users from 1 and the vector counts from 0.
  if (run.unrated) users[std::size_t(run.unrated - 1)].SetUploadKBytes(-4);
  board.write("USERS", Users(users));
  board.config(config);
  session = std::make_unique<testkit::Session>(board);
  if (run.keyAfter) m().setKeys(std::make_unique<KeyAfterLooks>(run.keyAfter));
  EXPECT_EQ(session->run(run_rostdump, {"CON"}), 0);
  EXPECT_EQ(testkit::screenText(m()), run.screen) << run.what;
}

// The final screens of the report written at those moments.
const char* const kShortListing = R"(                                   ROSTDUMP
USER 1
USER 2
USER 3







                                                                              La
st     First    Subscrp.                                                    Last
                  Acum♪◙Name                            Password        City, St
ate              Logs Logon    Logon    End Date ULs  KbUL    HrUL   DLs  KbDL
  HrDL   Msgs Rate  Message Proto Xpr Acc Time♪◙-------------------------------
--------------- ------------------------ ---- -------- -------- -------- ---- --
----- ------ ---- ------- ------ ---- ----- ------- ----- --- --- ----♪◙USER 1
                        *************** Anytown, ST                 1 07-04-92 0
1-15-89    n/a     12     1.5   2.50   30  4096.5   0.02    5 189.9       7   Z
   E    1   42♪◙USER 2                          ***************
            2 Unknown  Unknown     n/a      0     3.0   0.00    7     0.0   0.03
    0   1.9      14   X    B    2    0♪◙USER 3                          ********


)";
// Each line is 184 bytes with CR LF, and 357 of them, 65,688 bytes, are the first to pass 64 KB.
// The 1430 lines here, header included, make four such pieces; users 1426 and 1427 are left for
// the end, and their text starts on row 2 over the names and text already there.
const char* const kLongListing = R"(   n/a     12  2122.5   2.50   30  4096.5   0.95    5   2.8    9905   Z    E  13
USER 1426                       ***************                          1426 Un
known  Unknown     n/a      0  2139.0   0.00    7     0.0   1.13    0   0.0    9
982   X    B  146    0♪◙USER 1427                       *************** Anytown,
 ST              1427 07-04-92 01-15-89    n/a     12  2140.5   2.50   30  4096.
5   1.15    5   2.8    9989   Z    E  147   42♪◙7   42♪◙USER 1418
USER 1419                                        1418 Unknown  Unknown     n/a
-04-92 01-15-89    n/a     12  .0   1.00    0   0.0    9926   X    B  138    0♪◙
933   Z    E  139   42♪◙USER 14 *************** Anytown, ST              1419 07
                 1420 Unknown  2128.5   2.50   30  4096.5   1.02    5   2.8    9
0   1.03    0   0.0    9940   X20                       ***************
*************** Anytown, ST    Unknown     n/a      0  2130.0   0.00    7     0.
131.5   2.50   30  4096.5   1.0    B  140    0♪◙USER 1421
2                       *******          1421 07-04-92 01-15-89    n/a     12  2
nknown     n/a      0  2133.0  5    5   2.8    9947   Z    E  141   42♪◙USER 142
   B  142    0♪◙USER 1423      ********                          1422 Unknown  U
         1423 07-04-92 01-15-89 0.00    7     0.0   1.07    0   0.0    9954   X
    5   2.8    9961   Z    E  1                 *************** Anytown, ST
*******                            n/a     12  2134.5   2.50   30  4096.5   1.08
0.00    7     0.0   1.10    0  43   42♪◙USER 1424                       ********
                ***************  1424 Unknown  Unknown     n/a      0  2136.0
USER 1426  12  2137.5   2.50    0.0    9968   X    B  144    0♪◙USER 1425
USER 1427                       Anytown, ST              1425 07-04-92 01-15-89


)";
// The 900th look brings the key, so no user after 900 appears. User 900's line breaks off after
// the asterisks because the rest of it would fall on rows 24 and 25, which are blank at the end.
const char* const kListingToAKey = R"(                          890 Unknown  Unknown     n/a      0  1335.0   0.00
7     0.0   0.28    0   0.0    6230   X    B  122    0♪◙USER 891
        *************** Anytown, ST               891 07-04-92 01-15-89    n/a
   12  1336.5   2.50   30  4096.5   0.30    5   4.4    6237   Z    E  123   42♪◙
USER 892                        ***************                           892 Un
known  Unknown     n/a      0  1338.0   0.00    7     0.0   0.32    0   0.0    6
244   X    B  124    0♪◙USER 893                        *************** Anytown,
 ST               893 07-04-92 01-15-89    n/a     12  1339.5   2.50   30  4096.
5   0.33    5   4.3    6251   Z    E  125   42♪◙USER 894
***************                           894 Unknown  Unknown     n/a      0  1
341.0   0.00    7     0.0   0.35    0   0.0    6258   X    B  126    0♪◙USER 895
                        *************** Anytown, ST               895 07-04-92 0
1-15-89    n/a     12  1342.5   2.50   30  4096.5   0.37    5   4.3    6265   Z
   E  127   42♪◙USER 896                        ***************
          896 Unknown  Unknown     n/a      0  1344.0   0.00    7     0.0   0.38
    0   0.0    6272   X    B  128    0♪◙USER 897                        ********
******* Anytown, ST               897 07-04-92 01-15-89    n/a     12  1345.5
2.50   30  4096.5   0.40    5   4.3    6279   Z    E  129   42♪◙USER 898
                ***************                           898 Unknown  Unknown
   n/a      0  1347.0   0.00    7     0.0   0.42    0   0.0    6286   X    B  13
0    0♪◙USER 899                        *************** Anytown, ST
  899 07-04-92 01-15-89    n/a     12  1348.5   2.50   30  4096.5   0.43    5
4.3    6293   Z    E  131   42♪◙USER 900                        ***************


)";
// Two pieces are 714 lines, 3 of the header and users 1 to 711, so user 711 is the last whose
// report text is seen. The lines of the third piece are dropped at the stop. The names went on to
// USER 800 and scrolled within their 31 columns, while the report text to the right stayed where
// it was.
const char* const kListingToAStop = R"(   n/a     12  1051.5   2.50   30  4096.5   0.37    5   5.5    4907   Z    E  18
USER 779                                ***************
USER 780                            0  1053.0   0.00    7     0.0   0.38    0
USER 781                       ◙USER 703                        ***************
USER 782                       7-04-92 01-15-89    n/a     12  1054.5   2.50   3
USER 783                       4921   Z    E  191   42♪◙USER 704
USER 784                                          704 Unknown  Unknown     n/a
USER 785                       .0   0.42    0   0.0    4928   X    B  192    0♪◙
USER 786                        *************** Anytown, ST               705 07
USER 787                       1057.5   2.50   30  4096.5   0.43    5   5.5    4
USER 788                       6                        ***************
USER 789                       Unknown     n/a      0  1059.0   0.00    7     0.
USER 790                           B  194    0♪◙USER 707
USER 791                                  707 07-04-92 01-15-89    n/a     12  1
USER 792                       7    5   5.4    4949   Z    E  195   42♪◙USER 708
USER 793                       ********                           708 Unknown  U
USER 794                        0.00    7     0.0   0.48    0   0.0    4956   X
USER 795                                        *************** Anytown, ST
USER 796                           n/a     12  1063.5   2.50   30  4096.5   0.50
USER 797                       97   42♪◙USER 710                        ********
USER 798                          710 Unknown  Unknown     n/a      0  1065.0
USER 799                        0.0    4970   X    B  198    0♪◙USER 711
USER 800                        Anytown, ST               711 07-04-92 01-15-89
The rating of user 800 has no value: see rating lines 52-59 and 104-109 of KORVE
N.CFG.  ROSTDUMP terminated.
)";

INSTANTIATE_TEST_SUITE_P(
    Rostdump, RostdumpToTheConsole,
    ::testing::Values(ConsoleListing{"a listing shorter than a piece", 3, 0, 0, kShortListing},
                      ConsoleListing{"four pieces and two lines", 1427, 0, 0, kLongListing},
                      ConsoleListing{"a key in the third piece", 1500, 900, 0, kListingToAKey},
                      ConsoleListing{"a user without a rating in the third piece", 1500, 0, 800,
                                     kListingToAStop}),
    [](const ::testing::TestParamInfo<ConsoleListing>& info) {
      // Test names can't contain blanks, so the index serves as the name and the text in what is
      // printed only on a mismatch.
      return "Case" + std::to_string(info.index);
    });

TEST_F(Rostdump, RunsAsAnExecutableWithoutATerminal) {
  board.write("USERS", Users({Sysop(), NewComer()}));
  board.config(config);
  // KORVEN_DRIVE_C makes the board's directory drive C for the separate process, so its report is
  // found on the same board, under its name in capitals.
  const auto r = testkit::runExecutable("rostdump", {"list.txt"}, board.dir(), "",
                                        {{"KORVEN_DRIVE_C", board.dir()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(board.read("LIST.TXT"), Report({kSysopLine, kNewComerLine}));
  // Without a terminal the screen comes out as plain lines. The title keeps its place, 34 blanks
  // and then the text, but the blank after it is not written.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), Pad("", 34) + " ROSTDUMP");
  EXPECT_NE(r.out.find("\nSYSOP\nANNA BELL\n"), std::string::npos) << r.out;
}

}  // namespace
