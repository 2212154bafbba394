/*
 * Runs the transfer ranking on a test board and checks the report, the screen and the exit status,
 * then takes its parts one at a time. A log line is counted for its caller by TransferTally,
 * RankTable returns the order of the entries by number without moving them, and EntryText lays out
 * one entry of the report. The ranking and the tally are checked against plain standard library
 * versions of the same work on fixed and seeded random data. Further tests cover missing, held and
 * failing files, a report sent to the console, and the built executable.
 */
#include "stats/xferrnk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <random>

#include "testkit/board.h"
#include "testkit/exec.h"
#include "testkit/screen.h"

namespace {

using korven::xferrnk::TransferCount;
using korven::xferrnk::TransferTable;

// Pads and also cuts: a name longer than width loses its end, as it does in the report.
std::string Pad(const std::string& s, std::size_t width) {
  return (s + std::string(width, ' ')).substr(0, width);
}
// The expected text of one entry, 36 characters wide. The count is passed already right-aligned to
// three characters, such as "  7".
std::string Entry(const std::string& name, const std::string& count) {
  return Pad(name, 30) + count + "   ";
}
// Every line ends with CR and LF, the last one included, as in the report file.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}
// The direction and the caller are the fields that matter for the ranking; the rest fill the line
// out to a full log record.
std::string Transfer(const std::string& direction, const std::string& user) {
  return direction + "," + user + ",12-24-2026,19:05,GAME.ZIP,Z,12345,1900\r\n";
}

struct Xferrnk : ::testing::Test {
  testkit::Board board;
  std::map<int, std::string> config = {{14, "7"}, {15, "1"}, {72, "XFER.LOG"}};
  // The number of lines the file gets. A test lowers it to 71 to leave out the line with the log's
  // name.
  int configLines = 72;
  std::unique_ptr<testkit::Session> session;

  // Writes the configuration anew on each call, so a test can change config or configLines and run
  // again on the same board. The new session replaces the last one, and with it the screen that
  // Row reads.
  int Run(const std::vector<std::string>& args = {}) {
    board.config(config, configLines);
    session = std::make_unique<testkit::Session>(board);
    return session->run(run_xferrnk, args);
  }
  pc::Machine& m() { return session->m(); }
  std::string Row(int row) { return testkit::rowText(m(), row); }
};

// Thirty-five characters, five more than the name column of the report.
const std::string kName35 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678";

// The leftover has the report's name with a suffix and lies in the report's own directory. A later
// run that writes the same report clears it away.
TEST_F(Xferrnk, ATemporaryAKilledRunLeftGoes) {
  board.mkdir("OUT");
  board.write("XFER.LOG", Transfer("(D)", "AMY"));
  board.write("OUT/RANK.TXT.korven-deadbeef", "left by a killed run");
  EXPECT_EQ(Run({"OUT\\RANK.TXT"}), 0);
  EXPECT_TRUE(board.exists("OUT/RANK.TXT"));
  EXPECT_FALSE(board.exists("OUT/RANK.TXT.korven-deadbeef"));
}

// CY, BEN and AMY come in reverse order with 7 each, so the report shows them sorted by name and
// not by first appearance. A direction other than (D) counts as an upload: (u), (X) and an empty
// one all do. Five downloaders leave the last one alone on its line.
TEST_F(Xferrnk, RanksBothDirectionsTwoCallersToALine) {
  std::string log;
  for (int i = 0; i < 7; ++i)
    log += Transfer("(D)", "CY") + Transfer("(D)", "BEN") + Transfer("(D)", "AMY");
  for (int i = 0; i < 12; ++i) log += Transfer("(D)", "ZED");
  log += Transfer("(D)", kName35);
  log += Transfer("(U)", "AMY") + Transfer("(u)", "ZED") + Transfer("", "NOBODY") +
         Transfer("(X)", "CY") + Transfer("(U)", "AMY");
  log += "(D)\r\n\r\n";  // no name field: counts for nobody
  board.write("XFER.LOG", log);
  EXPECT_EQ(Run(), 0);

  const std::string expected = Lines({
      "Downloaders", "-----------", " ",
      Entry("ZED", " 12") + Entry("AMY", "  7"),
      Entry("BEN", "  7") + Entry("CY", "  7"),
      Entry(kName35, "  1"),
      " ",
      "Uploaders", "---------", " ",
      Entry("AMY", "  2") + Entry("CY", "  1"),
      Entry("NOBODY", "  1") + Entry("ZED", "  1"),
      " ",
  });
  EXPECT_EQ(board.read("XFERRNK.TXT"), expected);

  // The title takes columns 36 to 44, in light grey on red. The bar on either side has red as both
  // colours, so the attributes are checked at the two cells next to each edge.
  EXPECT_EQ(testkit::cells(m(), 1, 1, 80), std::string(35, ' ') + " XFERRNK " + std::string(36, ' '));
  EXPECT_EQ(testkit::attrAt(m(), 1, 1), 0x44);
  EXPECT_EQ(testkit::attrAt(m(), 1, 36), 0x47);
  EXPECT_EQ(testkit::attrAt(m(), 1, 44), 0x47);
  EXPECT_EQ(testkit::attrAt(m(), 1, 45), 0x44);
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "");
  EXPECT_EQ(Row(4), "Scanning XFER.LOG...");
  EXPECT_EQ(Row(5), "");
  // Five downloaders and four uploaders both fall in the range from 4 to 7 entries that gives
  // three dots.
  EXPECT_EQ(Row(6), "Sorting Downloaders...");
  EXPECT_EQ(Row(7), "Sorting Uploaders...");
  EXPECT_EQ(Row(8), "XFERRNK.TXT Created.");
  EXPECT_EQ(testkit::attrAt(m(), 4, 1), 0x17);
  EXPECT_EQ(m().con.borderColor(), 1);
  // The cursor is left visible on the row below the last message, ready for whatever is printed
  // next.
  const testkit::Cursor c = testkit::cursor(m());
  EXPECT_EQ(c.row, 9);
  EXPECT_TRUE(c.visible);
  EXPECT_EQ(m().speaker.beeps(), 0);
}

// The downloaders' heading and its closing blank line are written even with nothing to rank, while
// the uploaders' section is left out altogether. Neither "Sorting" line appears. The report name
// given in lower case is used and shown in upper case.
TEST_F(Xferrnk, AnEmptyLogStillGivesTheDownloadersHeading) {
  board.write("XFER.LOG", "");
  EXPECT_EQ(Run({"empty.txt"}), 0);
  EXPECT_EQ(board.read("EMPTY.TXT"), Lines({"Downloaders", "-----------", " ", " "}));
  EXPECT_EQ(Row(4), "Scanning XFER.LOG...");
  EXPECT_EQ(Row(5), "");
  EXPECT_EQ(Row(6), "");
  EXPECT_EQ(Row(7), "EMPTY.TXT Created.");
}

TEST_F(Xferrnk, UploadsAloneLeaveTheDownloadersEmptyAndAnEmptyRow) {
  board.write("XFER.LOG", Transfer("(U)", "AMY"));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(board.read("XFERRNK.TXT"),
            Lines({"Downloaders", "-----------", " ", " ", "Uploaders", "---------", " ",
                   Entry("AMY", "  1"), " "}));
  // The row where "Sorting Downloaders" would stand stays empty, and the uploaders keep their
  // place on row 7.
  EXPECT_EQ(Row(6), "");
  EXPECT_EQ(Row(7), "Sorting Uploaders.");
  EXPECT_EQ(Row(8), "XFERRNK.TXT Created.");
}

// A table of callers whose names the test holds (a table's names are views).
struct Callers {
  // A deque leaves its elements where they are when more are added at the end, so the views in
  // table stay valid. A vector would move the strings as it grew. Copying a Callers would leave
  // the copy's table viewing the names of the original.
  std::deque<std::string> names;
  TransferTable table;
  // The name is stored first, and the entry is then made from the stored string and not from the
  // parameter, which is gone when Add returns.
  void Add(std::string name, int64_t count) { table.push_back({names.emplace_back(std::move(name)), count}); }
};

// The ranking's order as a plain sort by count and name gives it.
TransferTable SortedAsRanked(TransferTable table) {
  std::sort(table.begin(), table.end(), [](const TransferCount& a, const TransferCount& b) {
    return a.count != b.count ? a.count > b.count : a.name < b.name;
  });
  return table;
}

TEST(XferrnkRanking, OrdersByCountThenNameWithOneDotMoreThanPasses) {
  // entries -> dots: 1 -> 1, 2-3 -> 2, 4-7 -> 3, 8 -> 4.
  const std::vector<std::pair<int, int>> cases = {{0, 1}, {1, 1}, {2, 2}, {3, 2},
                                                  {4, 3}, {7, 3}, {8, 4}, {200, 8}};
  // The fixed seed gives the same names and counts on every run.
  std::mt19937 random(12);
  for (const auto& [size, dots] : cases) {
    Callers callers;
    // Adding i * 1000 keeps the names unique: entry 3 gets a number from 3000 to 3999. Five
    // possible counts for up to 200 entries make plenty of ties.
    for (int i = 0; i < size; ++i) callers.Add("USER " + std::to_string(random() % 1000 + i * 1000), int(random() % 5));
    TransferTable& table = callers.table;
    const TransferTable expected = SortedAsRanked(table);
    testkit::Board board;
    testkit::Session s(board);
    // The table isn't rearranged. The result lists entry numbers, best first, so the ranked
    // entries are read as table[order[i]].
    const korven::xferrnk::RankOrder order = korven::xferrnk::RankTable(s.m(), table);
    EXPECT_EQ(testkit::rowText(s.m(), 1), std::string(std::size_t(dots), '.')) << size;
    ASSERT_EQ(order.size(), table.size()) << size;
    for (std::size_t i = 0; i < table.size(); ++i)
      EXPECT_EQ(table[order[i]].name, expected[i].name) << size << " at " << i;
  }
}

// All the counts are equal, so the name alone decides. The blank (0x20) sorts before the capitals,
// the capitals before the small letters, and 0x80 after them all. AMY comes before AMY with a
// blank, because a name sorts before any longer one that begins with it.
TEST(XferrnkRanking, NamesCompareAsUnsignedBytesWithCaseAndBlanks) {
  TransferTable table = {{"\x80X", 1}, {"amy", 1}, {"AMY", 1}, {"AMY ", 1}, {" AMY", 1}};
  testkit::Board board;
  testkit::Session s(board);
  std::vector<std::string> names;
  for (const uint32_t entry : korven::xferrnk::RankTable(s.m(), table)) names.emplace_back(table[entry].name);
  EXPECT_EQ(names, (std::vector<std::string>{" AMY", "AMY", "AMY ", "amy", "\x80X"}));
}

// RankTable's order of table against SortedAsRanked's, names and counts.
void ExpectRankedAsThePlainSort(TransferTable table, int label) {
  const TransferTable expected = SortedAsRanked(table);
  testkit::Board board;
  testkit::Session s(board);
  // The label tells which data failed. Counts are compared as well as names, so an entry that
  // turned up at the wrong count would be noticed.
  const korven::xferrnk::RankOrder order = korven::xferrnk::RankTable(s.m(), table);
  ASSERT_EQ(order.size(), expected.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(table[order[i]].name, expected[i].name) << label << " at " << i;
    EXPECT_EQ(table[order[i]].count, expected[i].count) << label << " at " << i;
  }
}

// Names that agree in their first 8 or 16 bytes, or differ only by zero
// bytes there, still rank by the whole name, at every count.
TEST(XferrnkRanking, NamesThatShareALongStartRankByTheirWholeName) {
  const std::string z(1, '\0');
  // The first two names are 18 bytes long and differ in the last one. "USER 000" fills exactly 8
  // bytes, and its copies with one and two zero bytes added would look the same as it in a key
  // filled up with zeros. The two names of 40 Qs first differ in byte 41.
  const std::vector<std::string> names = {
      "USER 0000000000001", "USER 0000000000002", "USER 000000000000", "USER 00000000000",
      "USER 0000\xFF", "USER 0000\x7F", "USER 000", "USER 000" + z, "USER 000" + z + z,
      "USER 00000000000" + z + "B", "USER 00000000000" + z + "A", "AMY" + z + "Z", "AMY", "",
      std::string(40, 'Q') + "2", std::string(40, 'Q') + "1"};
  // With one count, all the names compete with each other. With two or three they fall into
  // groups, and each group has to be in order by itself.
  for (int counts = 1; counts <= 3; ++counts) {
    TransferTable table;
    for (std::size_t i = 0; i < names.size(); ++i) table.push_back({names[i], int(i % counts) + 1});
    ExpectRankedAsThePlainSort(table, counts);
  }
}

// The ranking sorts its keys a byte at a time: counts that differ in any of
// their bytes, names of every length with bytes of every value, and many
// entries at one count rank as the plain sort ranks them.
TEST(XferrnkRanking, RanksAsThePlainSortAcrossEveryByteOfCountAndName) {
  std::mt19937 random(7);
  // The values lie on both sides of the steps from one byte to two and from two to three, with one
  // far above and a zero. A sort that skipped or swapped a byte of the count would misplace some
  // of them.
  const std::vector<int64_t> counts = {1, 2, 255, 256, 257, 65535, 65536, int64_t(1) << 40, 0};
  for (const std::size_t size : {std::size_t(2), std::size_t(300), std::size_t(5000)}) {
    Callers callers;
    const TransferTable& table = callers.table;
    // The loop runs until the table is full, not for a fixed number of turns, because a name that
    // is already taken is thrown away.
    for (std::size_t i = 0; table.size() < size; ++i) {
      std::string name = "USER " + std::to_string(random() % 100000);
      // One name in three is replaced by up to 23 random bytes, and may be empty. Below, one turn
      // in seven changes a single byte somewhere in the name.
      if (i % 3 == 0) {
        name.clear();
        for (std::size_t n = random() % 24; n > 0; --n) name += char(random() % 256);
      }
      if (i % 7 == 0 && !name.empty()) name[random() % name.size()] = char(random() % 256);
      // The names are unique, as the tally makes them.
      bool taken = false;
      for (const TransferCount& e : table) taken = taken || e.name == name;
      if (taken) continue;
      // Odd turns choose among all nine counts and even turns among the first three, so 1, 2 and
      // 255 gather large groups of equals.
      callers.Add(name, counts[random() % (i % 2 ? counts.size() : 3)]);
    }
    ExpectRankedAsThePlainSort(table, int(size));
  }
}

// Keys that agree in every bit the ranking packs (one count, names that
// share their first 16 bytes), and counts that differ in more bits than the
// packed word has room for beside the entries' numbers.
TEST(XferrnkRanking, RanksAsThePlainSortWhereThePackedBitsRunOutOrAgree) {
  std::mt19937 random(11);
  // Exactly 16 bytes, so these names differ only from byte 17 on.
  const std::string shared = "SIXTEEN BYTES AL";
  // Pairs of neighbours at both ends of the range and around its middle: they differ in the lowest
  // bit, while the set as a whole spreads over the highest ones.
  const std::vector<int64_t> wide = {0, 1, INT64_MAX, INT64_MAX - 1, int64_t(1) << 62, (int64_t(1) << 62) + 1};
  for (const std::size_t size : {std::size_t(2), std::size_t(3), std::size_t(700)}) {
    Callers agreeing, wideCounting;
    for (std::size_t i = 0; i < size; ++i) {
      // The entry's number after the # keeps the names unique whatever the random part gives.
      agreeing.Add(shared + std::to_string(random() % 1000000) + "#" + std::to_string(i), 3);
      // The digit repeats every 7 entries and the number of zero bytes every 5, so there are at
      // most 35 different names, many differing in their zero bytes alone. The repeats are removed
      // below.
      wideCounting.Add("W" + std::to_string(i % 7) + std::string(i % 5, '\0'), wide[i % wide.size()]);
    }
    const TransferTable& agree = agreeing.table;
    TransferTable& wideCounts = wideCounting.table;
    // std::unique drops an entry only when it equals the one right before it, so the table must be
    // sorted by name first.
    std::sort(wideCounts.begin(), wideCounts.end(),
              [](const TransferCount& a, const TransferCount& b) { return a.name < b.name; });
    wideCounts.erase(std::unique(wideCounts.begin(), wideCounts.end(),
                                 [](const TransferCount& a, const TransferCount& b) { return a.name == b.name; }),
                     wideCounts.end());
    // Undoes the order by name, so that the ranking isn't handed entries that are already sorted
    // within each count.
    std::shuffle(wideCounts.begin(), wideCounts.end(), random);
    ExpectRankedAsThePlainSort(agree, int(size));
    // The negative label tells a failure in this table from one in the table of agreeing names.
    ExpectRankedAsThePlainSort(wideCounts, -int(size));
  }
}

// The tally against a plain count: names around the length of the head its
// entries keep (0 to 40 bytes), names that differ only in zero bytes, in
// their length or past the head, as few names as the ring of names on their
// way in holds or one more, and enough to grow the table many times,
// whatever it was told to expect; and ranked as the table of its callers is.
TEST(XferrnkTally, CountsAsAPlainCountInTheOrderNamesFirstAppear) {
  std::mt19937 random(3);
  const std::string z(1, '\0');
  // These stand first in the list, so the runs with 15, 16 and 17 callers are made up of the hard
  // cases: empty, zero bytes, and lengths on both sides of 8 and 16.
  std::vector<std::string> edge = {"", z, z + z, "A", "A" + z, "AMY", "AMY ", std::string(8, 'B'),
                                   std::string(9, 'B'), std::string(16, 'C'), std::string(16, 'C') + z,
                                   std::string(17, 'C'), std::string(16, 'C') + "D", std::string(40, 'E'),
                                   std::string(39, 'E') + "F", std::string(16, '\xFF')};
  for (std::size_t n = 1; n <= 40; ++n) edge.push_back(std::string(n, char('a' + n % 26)));
  for (const std::size_t callers : {std::size_t(0), std::size_t(1), std::size_t(15), std::size_t(16),
                                    std::size_t(17), edge.size(), std::size_t(6000)}) {
    std::vector<std::string> names(edge.begin(), edge.begin() + std::ptrdiff_t(std::min(callers, edge.size())));
    while (names.size() < callers) {
      std::string name = "USER " + std::to_string(names.size());
      // Every fifth name gets up to 29 copies of a random byte in front, which varies its length
      // and its first bytes. The number at the end keeps it unique.
      if (names.size() % 5 == 0) name = std::string(random() % 30, char(random() % 256)) + name;
      names.push_back(name);
    }
    // Without a guess of the callers, with one far short and one far over.
    korven::xferrnk::TransferTally tallies[] = {korven::xferrnk::TransferTally(), korven::xferrnk::TransferTally(5),
                                                korven::xferrnk::TransferTally(100000)};
    TransferTable expected;
    std::map<std::string, std::size_t> place;
    // Three lines for each caller. With no callers the loop doesn't run at all, and random() %
    // callers never divides by zero.
    for (std::size_t line = 0; line < callers * 3; ++line) {
      // Every caller at least once, then callers at random.
      const std::string& name = names[line < callers ? line : random() % callers];
      for (korven::xferrnk::TransferTally& tally : tallies) tally.Count(name);
      // Maps a name to its place in expected. When the name is new, that place is the size before
      // the entry is added, which keeps the entries in the order of first appearance.
      const auto [at, added] = place.emplace(name, expected.size());
      // The entry views the string in names, which has stopped growing by now, so the view stays
      // good.
      if (added) expected.push_back({name, 0});
      ++expected[at->second].count;
    }
    for (korven::xferrnk::TransferTally& tally : tallies) {
      // Finish comes after the last Count and before the entries are read, since names may still
      // be on their way into the table until then.
      tally.Finish();
      ASSERT_EQ(tally.size(), expected.size()) << callers;
      for (std::size_t i = 0; i < tally.size(); ++i) {
        EXPECT_EQ(tally[i].name, expected[i].name) << callers << " at " << i;
        EXPECT_EQ(tally[i].count, expected[i].count) << callers << " at " << i;
      }
      // Ranked in place, the tally takes the order of the table of its callers.
      testkit::Board board;
      testkit::Session s(board);
      // RankTable takes the tally itself as well as a plain table, and since both hold the same
      // entries in the same order, the entry numbers it returns can be compared directly.
      EXPECT_EQ(korven::xferrnk::RankTable(s.m(), tally), korven::xferrnk::RankTable(s.m(), expected)) << callers;
    }
  }
}

TEST(XferrnkEntry, KeepsItsWidthWhateverTheCount) {
  // An entry is 36 characters: name and count share 33, and three blanks follow. A count of up to
  // three digits leaves 30 for the name, 1234 leaves 29 and 40000 leaves 28.
  const std::vector<std::pair<TransferCount, std::string>> cases = {
      {{"AMY", 7}, Pad("AMY", 30) + "  7   "},
      {{"AMY", 999}, Pad("AMY", 30) + "999   "},
      {{kName35, 12}, kName35.substr(0, 30) + " 12   "},
      // A wider count takes its room from the name and still ends in column 33.
      {{kName35, 1234}, kName35.substr(0, 29) + "1234   "},
      {{"AMY", 40000}, Pad("AMY", 28) + "40000   "},
  };
  for (const auto& [entry, text] : cases) {
    EXPECT_EQ(korven::xferrnk::EntryText(entry), text) << entry.count;
    EXPECT_EQ(korven::xferrnk::EntryText(entry).size(), 36u);
  }
}

TEST_F(Xferrnk, CountsPastTwoThousandCallersAndSixteenBits) {
  std::string log;
  for (int i = 0; i < 2100; ++i) log += Transfer("(D)", "CALLER " + std::to_string(i));
  // 33000 is past 32767, the highest signed 16-bit number. These lines have two fields, which is
  // enough to be counted.
  for (int i = 0; i < 33000; ++i) log += "(U),BUSY\r\n";
  board.write("XFER.LOG", log);
  EXPECT_EQ(Run(), 0);
  const std::string report = board.read("XFERRNK.TXT");
  // 2100 entries, two to a line, after the three heading lines: a report
  // longer than the pieces it is written in, whole across their seams.
  std::vector<std::string> names;
  for (int i = 0; i < 2100; ++i) names.push_back("CALLER " + std::to_string(i));
  // All have one download, so they rank by name as text: CALLER 10 comes before CALLER 2.
  std::sort(names.begin(), names.end());
  std::vector<std::string> lines = {"Downloaders", "-----------", " "};
  // The number of callers is even, so names[i + 1] exists for every line.
  for (std::size_t i = 0; i < names.size(); i += 2)
    lines.push_back(Entry(names[i], "  1") + Entry(names[i + 1], "  1"));
  for (const std::string line : {" ", "Uploaders", "---------", " "}) lines.push_back(line);
  lines.push_back(Pad("BUSY", 28) + "33000   ");
  lines.push_back(" ");
  // Makes sure the report is long enough for the test to mean something: 1050 lines of 74 bytes
  // are already 77700 bytes, more than 65536.
  EXPECT_GT(report.size(), 64u * 1024);
  EXPECT_EQ(report, Lines(lines));
}

TEST_F(Xferrnk, StopsWithTheStandardMessage) {
  // A missing log is an expected stop with status 0 and one beep, and no report is left behind.
  EXPECT_EQ(Run(), 0);  // no log
  EXPECT_EQ(Row(12), "File XFER.LOG couldn't be found!  XFERRNK terminated.");
  EXPECT_EQ(m().speaker.beeps(), 1);
  EXPECT_EQ(Row(1), "");  // the title bar comes after the start-up
  EXPECT_FALSE(board.exists("XFERRNK.TXT"));

  // The message repeats the path as the configuration gives it, directory included.
  config[72] = "LOGS\\XFER.LOG";
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Row(12), "File LOGS\\XFER.LOG couldn't be found!  XFERRNK terminated.");

  board.write("XFER.LOG", Transfer("(D)", "AMY"));
  config[72] = "XFER.LOG";
  configLines = 71;
  EXPECT_EQ(Run(), 0);
  EXPECT_NE(Row(12), "");
  EXPECT_EQ(m().speaker.beeps(), 1);
  EXPECT_FALSE(board.exists("XFERRNK.TXT"));
}

TEST_F(Xferrnk, WithoutKorvenCfg) {
  // Run would write the configuration first, so the session is made and started directly.
  session = std::make_unique<testkit::Session>(board);
  EXPECT_EQ(session->run(run_xferrnk, {}), 0);
  EXPECT_EQ(Row(12), "File KORVEN.CFG couldn't be found!  XFERRNK terminated.");
}

TEST_F(Xferrnk, NeverWritesTheReportOverTheLog) {
  const std::string log = Transfer("(D)", "AMY");
  board.write("XFER.LOG", log);
  // The names differ in case, yet they mean the same DOS file, so the run stops and the log keeps
  // its contents.
  EXPECT_EQ(Run({"xfer.log"}), 0);
  EXPECT_EQ(board.read("XFER.LOG"), log);
  EXPECT_EQ(Row(12), "The report can't be written over the transfer log XFER.LOG.  XFERRNK terminated.");
  EXPECT_EQ(m().speaker.beeps(), 1);
}

TEST_F(Xferrnk, AReportThatCannotBeCreatedIsAnOrderlyStop) {
  board.write("XFER.LOG", Transfer("(D)", "AMY"));
  board.mkdir("OUT");
  // OUT is a directory, so no file of that name can be made. Unlike a missing log, this returns 1.
  EXPECT_EQ(Run({"OUT"}), 1);
  EXPECT_EQ(Row(12).substr(0, 15), "Cannot create O");
  EXPECT_NE(Row(12).find("XFERRNK terminated."), std::string::npos);
  EXPECT_EQ(m().speaker.beeps(), 1);
}

// The report is begun while the uploaders are still ranked: a failure to
// create it or to write its first section (longer than a piece, so written
// then) still stops the program after both rankings are shown, as a report
// begun at the end would, and leaves no report.
TEST_F(Xferrnk, AReportThatFailsWhileTheUploadersAreRankedStopsAfterBoth) {
  std::string log;
  for (int i = 0; i < 2100; ++i) log += Transfer("(D)", "CALLER " + std::to_string(i));
  log += Transfer("(U)", "BEN");
  board.write("XFER.LOG", log);
  // Run isn't used here, because each pass has to set its fault between making the session and
  // starting it. That is why the configuration is written by hand.
  board.config(config, configLines);
  // Fault 1 hits the creation of the report and fault 2 its first write. With 2100 callers the
  // first section is more than 64 KB, so that write falls due while the uploaders are being
  // ranked.
  for (const auto& [n, stop] : {std::pair<int, std::string>{1, "Cannot create XFERRNK.TXT"}, {2, "Cannot write XFERRNK.TXT"}}) {
    testkit::Session s(board);
    s.m().dos.failAt(n);
    EXPECT_EQ(s.run(run_xferrnk, {}), 1) << n;
    // Without this check, a run in which the fault was never reached could be mistaken for one
    // that dealt with it.
    EXPECT_TRUE(s.m().dos.faultFired()) << n;
    // 2100 lies between 2048 and 4095, which gives 12 dots; the single uploader gives one.
    EXPECT_EQ(testkit::rowText(s.m(), 6), "Sorting Downloaders" + std::string(12, '.')) << n;
    EXPECT_EQ(testkit::rowText(s.m(), 7), "Sorting Uploaders.") << n;
    EXPECT_EQ(testkit::rowText(s.m(), 8), "") << n;
    EXPECT_EQ(testkit::rowText(s.m(), 12).substr(0, stop.size()), stop) << n;
    EXPECT_FALSE(board.exists("XFERRNK.TXT")) << n;
  }
}

TEST_F(Xferrnk, ALogHeldOpenElsewhereIsAnOrderlyStop) {
  board.write("XFER.LOG", Transfer("(D)", "AMY"));
  testkit::Session host(board);
  // Held by a second session on the same board. The handle must live until Run returns, or the log
  // would be free again when the program tries to open it.
  const auto held = pc::RecordFile::openRead(host.m().dos, "XFER.LOG", 1, pc::Share::Shared);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Row(12).substr(0, 20), "Cannot open XFER.LOG");
  EXPECT_NE(Row(12).find("XFERRNK terminated."), std::string::npos) << Row(12);
  EXPECT_FALSE(board.exists("XFERRNK.TXT"));
}

// A report sent to the console reaches the screen after both rankings, as
// it always did: the screens are those of the report written at the end.
struct ConsoleReport {
  // Added to a failure to tell the cases apart; screen is the complete text expected at the end.
  const char* what;
  int downloaders, uploaders;
  const char* screen;
};

// Callers each with one to three transfers, as WHO 0, WHO 1 ...
std::string Transfers(const std::string& direction, const std::string& who, int callers) {
  std::string log;
  for (int i = 0; i < callers; ++i)
    for (int n = 0; n <= i % 3; ++n) log += Transfer(direction, who + " " + std::to_string(i));
  return log;
}

// Joins the fixture, with its board and Run, to the test parameter.
class XferrnkToTheConsole : public Xferrnk, public ::testing::WithParamInterface<ConsoleReport> {};

TEST_P(XferrnkToTheConsole, ShowsTheReportAfterBothRankings) {
  const ConsoleReport& run = GetParam();
  board.write("XFER.LOG", Transfers("(D)", "TAKER", run.downloaders) +
                              Transfers("(U)", "GIVER", run.uploaders));
  // Given CON, the DOS console device, the report is shown on the same screen as the progress
  // lines, so their order can be read from it: both "Sorting" lines first, then the report, then
  // "CON Created."
  EXPECT_EQ(Run({"CON"}), 0);
  EXPECT_EQ(testkit::screenText(m()), run.screen) << run.what;
}

// The final screens of the report written at the end.
const char* const kFewCallers = R"(                                    XFERRNK


Scanning XFER.LOG...

Sorting Downloaders...
Sorting Uploaders..
Downloaders♪◙-----------♪◙ ♪◙TAKER 2                         3   TAKER 1
                 2   ♪◙TAKER 4                         2   TAKER 0
           1   ♪◙TAKER 3                         1   ♪◙ ♪◙Uploaders♪◙---------♪◙
 ♪◙GIVER 2                         3   GIVER 1                         2   ♪◙GIV
ER 0                         1   ♪◙ ♪◙CON Created.













)";
// Just the end of the report fits on the screen. The line ends are shown as ♪ and ◙ instead of
// starting a new row, so entries wrap wherever column 80 falls. The last downloaders, the whole
// uploaders' section and the closing message are what remains in view.
const char* const kManyDownloaders = R"(                     1   ♪◙TAKER 879                       1   TAKER 882
               1   ♪◙TAKER 885                       1   TAKER 888
         1   ♪◙TAKER 891                       1   TAKER 894
   1   ♪◙TAKER 897                       1   TAKER 9                         1
 ♪◙TAKER 90                        1   TAKER 900                       1   ♪◙TAK
ER 903                       1   TAKER 906                       1   ♪◙TAKER 909
                       1   TAKER 912                       1   ♪◙TAKER 915
                 1   TAKER 918                       1   ♪◙TAKER 921
           1   TAKER 924                       1   ♪◙TAKER 927
     1   TAKER 93                        1   ♪◙TAKER 930                       1
   TAKER 933                       1   ♪◙TAKER 936                       1   TAK
ER 939                       1   ♪◙TAKER 942                       1   TAKER 945
                       1   ♪◙TAKER 948                       1   TAKER 951
                 1   ♪◙TAKER 954                       1   TAKER 957
           1   ♪◙TAKER 96                        1   TAKER 960
     1   ♪◙TAKER 963                       1   TAKER 966                       1
   ♪◙TAKER 969                       1   TAKER 972                       1   ♪◙T
AKER 975                       1   TAKER 978                       1   ♪◙TAKER 9
81                       1   TAKER 984                       1   ♪◙TAKER 987
                   1   TAKER 99                        1   ♪◙TAKER 990
             1   TAKER 993                       1   ♪◙TAKER 996
       1   TAKER 999                       1   ♪◙ ♪◙Uploaders♪◙---------♪◙ ♪◙GIV
ER 2                         3   GIVER 1                         2   ♪◙GIVER 0
                       1   GIVER 3                         1   ♪◙ ♪◙CON Created.

)";

// The second case has so many downloaders that their section is written in several pieces, the
// first has them all in one. The names Case0 and Case1 come from the index.
INSTANTIATE_TEST_SUITE_P(
    Xferrnk, XferrnkToTheConsole,
    ::testing::Values(
        ConsoleReport{"a few callers each way", 5, 3, kFewCallers},
        ConsoleReport{"downloaders past a piece, a few uploaders", 2500, 4, kManyDownloaders}),
    [](const ::testing::TestParamInfo<ConsoleReport>& info) { return "Case" + std::to_string(info.index); });

// Starts the built program as a process of its own. The environment variable makes the board's
// directory drive C, so the configured path C:\XFER.LOG leads to the log written here. The
// progress messages are looked for in the standard output, since there is no screen to read.
TEST(XferrnkExecutable, WritesTheReportWithoutATerminal) {
  testkit::Board board;
  board.config({{14, "7"}, {15, "1"}, {72, "C:\\XFER.LOG"}}, 72);
  board.write("XFER.LOG", Transfer("(D)", "AMY") + Transfer("(U)", "BEN"));
  const testkit::ExecResult r =
      testkit::runExecutable("xferrnk", {"rank.txt"}, board.dir(), "", {{"KORVEN_DRIVE_C", board.dir()}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(board.read("RANK.TXT"),
            Lines({"Downloaders", "-----------", " ", Entry("AMY", "  1"), " ", "Uploaders",
                   "---------", " ", Entry("BEN", "  1"), " "}));
  EXPECT_NE(r.out.find("Scanning C:\\XFER.LOG..."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("RANK.TXT Created."), std::string::npos) << r.out;
}

}  // namespace
