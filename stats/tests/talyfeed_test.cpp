// The download history update on a board: FILEHIST.RND byte for byte after
// a pass over either log, the window of counted names, and the stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "lib/strings.h"
#include "stats/talyfeed.h"
#include "stats/talyfeed_history.h"
#include "stats/tests/history_test_files.h"
#include "testkit/board.h"
#include "testkit/screen.h"

namespace stats_test {
namespace {

using testkit::cells;
using testkit::rowText;

// The byte that leads a download line in CALLERS, with two blanks on either side of it and the
// file name after them.
const std::string kMark = "\xDE";
const std::string kMenu = "Update FILEHIST.RND based on Data in 1) CALLERS or 2) XFER.LOG,";

// Five files in name order; the last stored in lower case.
std::string History() {
  // The starting counts and dates matter to the tests: GAME has 4 downloads up to 91-12-31, README
  // has 1 from 99-12-31, and ARC and NOTES have none. Names from the logs are looked up in upper
  // case, so the lower case zed record isn't found by ZED.LZH.
  return Joined({HistRecord("ARC      ZIP", 0x8000), HistRecord("GAME     ZIP", 0x8004, 91, 12, 31),
                 HistRecord("NOTES    TXT", 0x8000), HistRecord("README      ", 0x8001, 99, 12, 31),
                 HistRecord("zed      lzh", 0x8000)});
}

struct FeedBoard {
  FeedBoard() {
    auto cfg = testkit::Board::standardConfig();
    cfg[72] = "C:\\HOST\\XFER.LOG";
    board.config(cfg);
    board.write("FILEHIST.RND", History());
  }
  // The session outlives the run so that m() can still read the final screen.
  int Run(const std::string& keys) {
    session = std::make_unique<testkit::Session>(board, keys);
    return session->run(run_talyfeed);
  }
  pc::Machine& m() { return session->m(); }

  testkit::Board board;
  std::unique_ptr<testkit::Session> session;
};

// A date line sets the date for the download lines that follow it. The date is the eight
// characters before " @ ", wherever that stands in the line, so "1-06-92" with seven characters
// leaves 01-05-92 in force. GAME goes from 4 to 6, and README from 1 to 4. UNKNOWN.ZIP has no
// record and changes nothing.
TEST(Talyfeed, CountsTheDownloadsOfTheCallLog) {
  FeedBoard b;
  b.board.write("CALLERS", TextLines({
                               "  " + kMark + "  GAME.ZIP     (120k)",  // before any dated call
                               "JOHN DOE         1-05-92 @ 10:15  Node 2",
                               "  Called from TOWN",
                               "  " + kMark + "  notes.txt 12k",
                               "  " + kMark + "  UNKNOWN.ZIP 3k",
                               "  " + kMark + "  ARC.ZIP",  // no blank after the name
                               "1-06-92 @ 11:00 Node 1",    // " @ " in column 8: no date
                               "  " + kMark + "  GAME.ZIP 120k",
                               "JANE ROE   01-02-00 @ 09:00 Node 1",
                               "  " + kMark + "  README 1k",
                               "  " + kMark + "  README 1k",
                               "  " + kMark + "  README 1k",
                               "  " + kMark + "  ZED.LZH 1k",
                           }));
  ASSERT_EQ(b.Run("1{Enter}"), 0);

  EXPECT_EQ(b.board.read("FILEHIST.RND"),
            Joined({HistRecord("ARC      ZIP", 0x8000),
                    // 91-12-31 gives way to 92-01-05; the undated download counts too.
                    HistRecord("GAME     ZIP", 0x8006, 92, 1, 5),
                    // Never downloaded: the first date is taken.
                    HistRecord("NOTES    TXT", 0x8001, 92, 1, 5),
                    // Year 00 sorts before 99: the date stays.
                    HistRecord("README      ", 0x8004, 99, 12, 31),
                    HistRecord("zed      lzh", 0x8000)}));

  EXPECT_EQ(cells(b.m(), 1, 35, 10), " TALYFEED ");
  EXPECT_EQ(rowText(b.m(), 3), kMenu);
  EXPECT_EQ(rowText(b.m(), 4), "Enter to Quit 1");
  // Names appear in the order they are counted, one row for each download and not one for each
  // file. Those that match no record, such as UNKNOWN.ZIP and ZED.LZH, are not shown, nor is
  // ARC.ZIP, whose line doesn't count.
  const char* shown[] = {"GAME     ZIP", "NOTES    TXT", "GAME     ZIP",
                         "README",       "README",       "README"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(rowText(b.m(), 5 + i), shown[i]) << i;
  EXPECT_EQ(rowText(b.m(), 11), "");
  EXPECT_EQ(testkit::attrAt(b.m(), 5, 1), 0x17);
  const testkit::Cursor c = testkit::cursor(b.m());
  // The pass ends with the cursor hidden at the foot of the window of names.
  EXPECT_EQ(c.row, 24);
  EXPECT_EQ(c.col, 1);
  EXPECT_FALSE(c.visible);
}

// The fields are split at commas: direction, caller, date, time, file. Only the second character
// of the direction is looked at, so "xDx" counts while "(U)" and "(d)" don't. A comma inside a
// caller's name shifts the fields by one. Four-digit years are stored as two digits, 1993 as 93.
// GAME gains two downloads, and its date moves to 92-01-05 and stays there when the 1991 line
// follows.
TEST(Talyfeed, CountsTheDownloadsOfTheTransferLog) {
  FeedBoard b;
  b.board.write("XFER.LOG",
                TextLines({
                    "(D),JOHN DOE,01-05-1992,10:15,GAME.ZIP,Z,120000,2400",
                    "(U),JOHN DOE,01-06-1992,10:20,NOTES.TXT,Z,5000,2400",
                    "xDx,JANE ROE,02-07-1993,10:20,notes.txt,Z,5000,2400",  // only "D" counts
                    "(D),SHORT,03-01-1993",  // no file of its own: not NOTES again
                    "(d),JANE ROE,02-08-1993,10:20,ARC.ZIP,Z,5000,2400",
                    "(D),ROE, JANE,03-09-1993,10:20,ARC.ZIP,Z,5000,2400",  // file field is 10:20
                    "",
                    "(D),JOHN DOE,12-31-1991,10:15,GAME.ZIP,Z,120000,2400",  // earlier date
                }));
  ASSERT_EQ(b.Run("2{Enter}"), 0);

  EXPECT_EQ(b.board.read("FILEHIST.RND"),
            Joined({HistRecord("ARC      ZIP", 0x8000), HistRecord("GAME     ZIP", 0x8006, 92, 1, 5),
                    HistRecord("NOTES    TXT", 0x8001, 93, 2, 7),
                    HistRecord("README      ", 0x8001, 99, 12, 31),
                    HistRecord("zed      lzh", 0x8000)}));
  EXPECT_EQ(rowText(b.m(), 3), kMenu);
  EXPECT_EQ(rowText(b.m(), 5), "GAME     ZIP");
  EXPECT_EQ(rowText(b.m(), 6), "NOTES    TXT");
  EXPECT_EQ(rowText(b.m(), 7), "GAME     ZIP");
  EXPECT_EQ(rowText(b.m(), 8), "");
}

TEST(Talyfeed, TheLogNameIsTheFilePartOfLine72) {
  // The name starts after the last colon or backslash, with or without an extension. It appears in
  // the menu and is also the name the log is opened by.
  const std::pair<std::string, std::string> cases[] = {{"C:XFER.LOG", "XFER.LOG"},
                                                       {"D:\\LOGS\\XFER", "XFER"}};
  for (const auto& [line, name] : cases) {
    FeedBoard b;
    auto cfg = testkit::Board::standardConfig();
    cfg[72] = line;
    b.board.config(cfg);
    b.board.write(name, TextLines({"(D),JOHN DOE,01-05-1992,10:15,ARC.ZIP,Z,1,1"}));
    ASSERT_EQ(b.Run("2{Enter}"), 0);
    EXPECT_EQ(rowText(b.m(), 3),
              "Update FILEHIST.RND based on Data in 1) CALLERS or 2) " + name + ",");
    // The first record is ARC, which goes from no downloads to one and so takes the date of the
    // log line, its year cut to 92.
    EXPECT_EQ(b.board.read("FILEHIST.RND").substr(0, 17), HistRecord("ARC      ZIP", 0x8001, 92, 1, 5));
  }
}

TEST(Talyfeed, AnyOtherAnswerEndsWithoutAPass) {
  // The whole answer has to match: "12" is not taken as 1. CALLERS holds a line that would count,
  // so an unwanted pass would change the history and put a name on row 5.
  for (const std::string answer : {"", "3", "12", "x"}) {
    FeedBoard b;
    b.board.write("CALLERS", TextLines({"  " + kMark + "  GAME.ZIP 1k"}));
    ASSERT_EQ(b.Run(answer + "{Enter}"), 0);
    EXPECT_EQ(b.board.read("FILEHIST.RND"), History()) << answer;
    EXPECT_EQ(rowText(b.m(), 5), "") << answer;
    EXPECT_EQ(testkit::cursor(b.m()).row, 24);
  }
}

TEST(Talyfeed, MissingFilesStopWithTheStandardStop) {
  struct Case {
    std::string missing, keys;
  };
  // A missing history stops the program before the menu, so that case needs no keys. A missing log
  // is noticed after the choice has been made, and the history must then be untouched. Each stop
  // sounds the speaker once and returns 0.
  for (const Case& c : {Case{"FILEHIST.RND", ""}, Case{"CALLERS", "1{Enter}"},
                        Case{"XFER.LOG", "2{Enter}"}}) {
    FeedBoard b;
    if (c.missing == "FILEHIST.RND") b.board.remove("FILEHIST.RND");
    ASSERT_EQ(b.Run(c.keys), 0);
    EXPECT_EQ(rowText(b.m(), 12), "File " + c.missing + " couldn't be found!  TALYFEED terminated.");
    EXPECT_EQ(b.m().speaker.log().size(), 1u) << c.missing;
    if (c.missing != "FILEHIST.RND") {
      EXPECT_EQ(b.board.read("FILEHIST.RND"), History());
    }
  }
}

TEST(Talyfeed, AFailedWriteStopsWithExitStatusOne) {
  FeedBoard b;
  b.board.write("CALLERS", TextLines({"JOHN DOE         1-05-92 @ 10:15  Node 2",
                                      "  " + kMark + "  GAME.ZIP 120k"}));
  // The session is made by hand because the write fault has to be set after it exists and before
  // the program starts.
  b.session = std::make_unique<testkit::Session>(b.board, "1{Enter}");
  b.m().dos.failWriteAfter(1);
  EXPECT_EQ(b.session->run(run_talyfeed), 1);
  EXPECT_EQ(rowText(b.m(), 12),
            "Cannot write FILEHIST.RND: the disk is full.  TALYFEED terminated.");
  // The download was found and counted before the write failed, yet the history on the disk still
  // holds its old bytes.
  EXPECT_EQ(b.board.read("FILEHIST.RND"), History());
}

TEST(Talyfeed, CountIntoTheRecord) {
  struct Case {
    std::string stored, date, expected;
  };
  // Dates come in as month-day-year and are compared year first, so 01-01-00 is earlier than
  // 99-12-31 and doesn't replace it. An empty date adds to the count and leaves the stored date
  // alone. The last row steps from 65534 to 65535, the highest count a record holds.
  const Case cases[] = {
      {HistRecord("A", 0x8000), "05-06-92", HistRecord("A", 0x8001, 92, 5, 6)},
      {HistRecord("A", 0x8002, 92, 5, 6), "", HistRecord("A", 0x8003, 92, 5, 6)},
      {HistRecord("A", 0x8002, 92, 5, 6), "05-06-92", HistRecord("A", 0x8003, 92, 5, 6)},
      {HistRecord("A", 0x8002, 92, 5, 6), "05-07-92", HistRecord("A", 0x8003, 92, 5, 7)},
      {HistRecord("A", 0x8002, 99, 12, 31), "01-01-00", HistRecord("A", 0x8003, 99, 12, 31)},
      // At 65535 the count stays rather than wrapping to 0; the date still moves.
      {HistRecord("A", 0x7FFF, 92, 5, 6), "05-07-92", HistRecord("A", 0x7FFF, 92, 5, 7)},
      {HistRecord("A", 0x7FFE), "", HistRecord("A", 0x7FFF)},
  };
  for (const Case& c : cases) {
    korven::FileHistRecord r(c.stored);
    korven::talyfeed::CountInto(r, c.date);
    EXPECT_EQ(r.Bytes(), c.expected) << c.date;
  }
}

TEST(Talyfeed, TheCountedNamesScrollInColumns1To13Only) {
  testkit::Board board;
  std::string history;
  for (int i = 1; i <= 25; ++i) history += HistRecord("F" + std::to_string(100 + i) + "     ZIP", 0x8000);
  board.write("FILEHIST.RND", history);
  testkit::Session s(board);
  pc::Machine& m = s.m();
  // What lies on the screen beside the window and above it.
  for (int row = 1; row <= 25; ++row) {
    // The BIOS call counts rows from 0, while the loop and the testkit count them from 1.
    // writeCells fills 80 cells from the cursor, so the cursor is set anew for each row.
    m.bios.setCursorPos(0, uint8_t(row - 1), 0);
    m.bios.writeCells(0, row == 4 ? 'm' : 'x', 0x07, 80);
  }
  pc::RecordFile file(m.dos, "FILEHIST.RND", 17, pc::Share::Exclusive);
  korven::PrintLine shown{korven::print_line::kTalyfeed, 5, 0x1E, 1, 5};
  // The tally works on the test's own file and print line, so both can be looked at after the
  // calls.
  korven::talyfeed::Tally t{m, file, file.count(), shown};
  for (int i = 1; i <= 25; ++i)
    korven::talyfeed::CountDownload(t, "F" + std::to_string(100 + i) + "     ZIP", "01-05-92");

  // Each line that reaches row 24 scrolls the window at once, so the
  // newest name stands on row 23 and row 24 waits empty.
  EXPECT_EQ(rowText(m, 4), std::string(80, 'm'));
  // After 25 names, the last 19 are left on rows 5 to 23: row 5 holds F107 and row 23 holds F125.
  // F101 to F106 have scrolled out at the top.
  for (int row = 5; row <= 24; ++row) {
    const std::string name = row == 24 ? "" : "F" + std::to_string(100 + row + 2) + "     ZIP";
    EXPECT_EQ(cells(m, row, 1, 12), name + std::string(12 - name.size(), ' ')) << row;
    EXPECT_EQ(cells(m, row, 14, 67), std::string(67, 'x')) << row;
  }
  EXPECT_EQ(rowText(m, 25), std::string(80, 'x'));
  EXPECT_EQ(shown.row, 24);
  // Record numbers start at 1, so 25 is the last. After the 12 bytes of the name come the count
  // 0x8001, low byte first, and the date as year 92 (0x5C), month 1, day 5.
  EXPECT_EQ(file.get(25).substr(12, 5), std::string("\x01\x80\x5C\x01\x05", 5));
}

// The histories run from 1 to 9 records, so the halving is tried on odd and even counts. The
// letters are C, E, G and so on, which leaves a missing letter after each one to search for.
TEST(FileHistory, BisectionFindsEveryRecordAndNothingBetween) {
  testkit::Board board;
  for (int letters = 0; letters <= 8; ++letters) {
    // Names compare as unsigned bytes: a name of a high byte sorts last.
    std::string history;
    for (int i = 1; i <= letters; ++i) history += HistRecord(std::string(1, char('A' + 2 * i)), 0x8000);
    history += HistRecord("\xDE", 0x8000);
    board.write("FILEHIST.RND", history);
    const int n = letters + 1;
    testkit::Session s(board);
    pc::RecordFile file(s.m().dos, "FILEHIST.RND", 17, pc::Share::Shared);
    // A search key has the full 12 bytes of a stored name, padded with blanks.
    const auto key = [](char c) { return std::string(1, c) + std::string(11, ' '); };
    for (int i = 1; i <= letters; ++i) {
      EXPECT_EQ(korven::FindHistoryRecord(file, n, key(char('A' + 2 * i))), i) << n << " " << i;
      EXPECT_EQ(korven::FindHistoryRecord(file, n, key(char('A' + 2 * i + 1))), 0) << n << " " << i;
    }
    // A is below the first record of every history here, so this search runs off the lower end.
    EXPECT_EQ(korven::FindHistoryRecord(file, n, key('A')), 0);
    EXPECT_EQ(korven::FindHistoryRecord(file, n, key('\xDE')), n);
    // With a count of 0, nothing is found, although the file does hold the name: the caller's
    // count bounds the search, not the file's size.
    EXPECT_EQ(korven::FindHistoryRecord(file, 0, key('\xDE')), 0);
  }
}

// The held history is searched by whole words of the name: every byte
// position counts, bytes from 128 up sort after the rest, and the answers are
// those of the search that reads each probed record from the file, and the
// index of a pass gives them too.
TEST(FileHistory, AHeldHistoryFindsWhatTheFileDoes) {
  std::vector<std::string> names;
  // The positions lie at both ends of the name and on either side of byte 8, where a second
  // eight-byte word would begin. The bytes lie below and above M, and on both sides of 0x80.
  for (const std::size_t at : {0, 3, 7, 8, 11})
    for (const char byte : {'\x20', '\x7F', '\x80', '\xDE'}) {
      std::string name(12, 'M');
      name[at] = byte;
      names.push_back(name);
    }
  // std::string compares its characters as unsigned bytes, which is the order the history must be
  // in for the bisection to work.
  std::sort(names.begin(), names.end());
  std::string history;
  for (const std::string& name : names) history += HistRecord(name, 0x8000);
  // A torn last record, whose name is still whole: it is found as well.
  names.push_back(std::string(12, '\xFE'));
  // Fourteen bytes hold the name and the count but no date. The name of 0xFE bytes sorts after the
  // others, so the file remains in order with the torn record at its end.
  history += HistRecord(names.back(), 0x8000).substr(0, 14);

  // Keys that are not 12 bytes long match no record: neither a shorter nor a longer run of M may
  // be taken for a name. The loop then adds each stored name and four changed copies of it.
  std::vector<std::string> keys = {std::string(11, 'M'), std::string(13, 'M'), ""};
  for (const std::string& name : names)
    for (const auto& [at, byte] : {std::pair{11, '\x00'}, {11, '\x81'}, {8, '\x01'}, {0, '\xFF'}}) {
      keys.push_back(name);
      std::string other = name;
      other[std::size_t(at)] = byte;
      keys.push_back(other);
    }

  testkit::Board board;
  board.write("FILEHIST.RND", history);
  testkit::Session s(board);
  // Both handles are open on the same file at once, hence the shared mode. One fetches records
  // from the file as it is asked for them, the other answers from memory.
  pc::RecordFile read(s.m().dos, "FILEHIST.RND", 17, pc::Share::Shared);
  pc::RecordFile held(s.m().dos, "FILEHIST.RND", 17, pc::Share::Shared);
  held.holdInMemory();
  const auto n = int64_t(names.size());
  const korven::HistoryIndex index(held, n);
  for (const std::string& key : keys) {
    const auto at = std::find(names.begin(), names.end(), key);
    // The expected answer comes from a plain walk through the sorted names. It is a record number
    // from 1, or 0 when the key is absent.
    const int64_t expected = at == names.end() ? 0 : at - names.begin() + 1;
    EXPECT_EQ(korven::FindHistoryRecord(held, n, key), expected) << testing::PrintToString(key);
    EXPECT_EQ(korven::FindHistoryRecord(read, n, key), expected) << testing::PrintToString(key);
    EXPECT_EQ(index.Find(key), expected) << testing::PrintToString(key);
  }
  // The torn last record must read the same from memory as from the file; record 2 checks the same
  // for a whole one.
  EXPECT_EQ(korven::HistoryRecord(held, n).Bytes(), read.get(n));
  EXPECT_EQ(korven::HistoryRecord(held, 2).Bytes(), read.get(2));
}

// A history out of order or with a name twice is no set of exact names: the
// index answers what the bisection finds there (a name it misses, the one of
// two equal names it meets first), for every count of records.
TEST(FileHistory, TheIndexAnswersAsTheBisectionOfAHistoryOutOfOrder) {
  // The lists cover names that are shuffled, repeated, the same throughout, reversed, or out of
  // place by a high byte. The last one is in order, to show that the index also agrees there.
  const std::vector<std::vector<std::string>> histories = {
      {"B", "A", "C", "E", "D", "F", "G"},
      {"A", "B", "B", "B", "C", "D"},
      {"A", "A"},
      {"G", "F", "E", "D", "C", "B", "A"},
      {"A", "B", "C", "\x80", "D"},
      {"A", "B", "C", "D", "E", "F", "G", "H", "I"},
  };
  for (const std::vector<std::string>& names : histories) {
    std::string history;
    for (const std::string& name : names) history += HistRecord(name, 0x8000);
    testkit::Board board;
    board.write("FILEHIST.RND", history);
    testkit::Session s(board);
    pc::RecordFile held(s.m().dos, "FILEHIST.RND", 17, pc::Share::Exclusive);
    held.holdInMemory();
    // A count below the size of the file leaves the later records out of the search. With a count
    // of 3, the reversed list offers just G, F and E, and a key of A must give the same answer
    // both ways.
    for (int64_t count = 0; count <= int64_t(names.size()); ++count) {
      const korven::HistoryIndex index(held, count);
      for (const char* letter : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "\x80", "Z"}) {
        const std::string key = korven::DirName(letter);
        // The bisection's own answer is the yardstick, because in a list out of order a name may
        // be present and still be missed. Z stands in none of the lists.
        EXPECT_EQ(index.Find(key), korven::FindHistoryRecord(held, count, key))
            << history.size() / 17 << " records, " << count << " counted, key " << letter;
      }
    }
  }
}

}  // namespace
}  // namespace stats_test
