// The download history: created, merged by bisection with the new name
// index, and the percentage shown meanwhile.
#include <algorithm>

#include <gtest/gtest.h>

#include "catalog/tests/catbuild_test_board.h"
#include "testkit/screen.h"

namespace catbuild_test {
namespace {

using korven::catbuild::LoadedRecords;
using testkit::rowText;

std::string Entry(const std::string& name, const std::string& cat = "UT") {
  return name + "       1 01-01-92 " + cat;
}

const std::string kApple = "APPLE    ZIP", kDup = "DUP      ZIP", kNew = "NEWONE   ZIP",
                  kGone = "GONE     ZIP", kZip = "ZZTOP    ARC";
const std::string kDateA = "\x5C\x03\x01", kDateZ = "\x01\x0C\x1F";

TEST(CatbuildHistory, AMergeKeepsTheCountsAndDatesOfFilesStillListed) {
  CatbuildBoard b;
  // The text lists APPLE, DUP twice, NEWONE and ZZTOP; the old history
  // (in name order, as the builder writes it) has APPLE, DUP, GONE, ZZTOP.
  b.Text({"H1", "H2", Entry(kZip), Entry(kDup), Entry(kApple), Entry(kNew), Entry(kDup, "GA")});
  const std::string old = HistBytes(kApple, 5, kDateA) + HistBytes(kDup, 3, kDateA) +
                          HistBytes(kGone, 9, kDateA) + HistBytes(kZip, 65535, kDateZ);
  b.board.write("FILEHIST.RND", old);
  b.board.write("FILEHIST.BAK", "an older backup");
  ASSERT_EQ(b.Run(), 0) << b.session->err;

  EXPECT_EQ(b.board.read("FILEHIST.RND"),
            HistBytes(kApple, 5, kDateA) + HistBytes(kDup, 3, kDateA) +
                HistBytes(kDup, 3, kDateA) + HistBytes(kNew, 0, kNoDate) +
                HistBytes(kZip, 65535, kDateZ));
  EXPECT_EQ(b.board.read("FILEHIST.BAK"), old);
  EXPECT_FALSE(b.board.exists("$FH$.TMP"));
  // "done." is written over the percentage.
  EXPECT_EQ(rowText(b.m(), 11), "Updating FILEHIST.RND ... done.");
}

TEST(CatbuildHistory, AHistoryShorterThanOneRecordStartsAfresh) {
  CatbuildBoard b;
  b.Text({"H1", "H2", Entry(kApple), Entry(kZip)});
  b.board.write("FILEHIST.RND", std::string(16, 'x'));
  ASSERT_EQ(b.Run(), 0);
  EXPECT_EQ(b.board.read("FILEHIST.RND"), HistBytes(kApple, 0, kNoDate) + HistBytes(kZip, 0, kNoDate));
  EXPECT_EQ(b.board.read("FILEHIST.BAK"), std::string(16, 'x'));
  EXPECT_EQ(rowText(b.m(), 11), "Creating FILEHIST.RND ... done.");
}

TEST(CatbuildHistory, ARemainderAfterTheLastWholeRecordIsDropped) {
  CatbuildBoard b;
  b.Text({"H1", "H2", Entry(kApple), Entry(kZip)});
  // A torn last record must not be found as a name.
  b.board.write("FILEHIST.RND", HistBytes(kApple, 7, kDateA) + kZip.substr(0, 12));
  ASSERT_EQ(b.Run(), 0);
  EXPECT_EQ(b.board.read("FILEHIST.RND"), HistBytes(kApple, 7, kDateA) + HistBytes(kZip, 0, kNoDate));
}

TEST(CatbuildHistory, AnUnsortedOldHistoryAndALineCutInsideItsDate) {
  CatbuildBoard b;
  // AAA's line ends inside its date: its key is "  0105", older than every
  // dated entry, so it comes last in the date index (with "050105" it would
  // have passed for a date of 2005, ahead of ZZTOP's 2003).
  b.Text({"H1", "H2", "AAA      ZIP       1  1-05", Entry(kApple),
          kZip + "       1 01-01-03 UT"});
  // The old history out of name order, as a repair by hand may leave it.
  b.board.write("FILEHIST.RND", HistBytes(kZip, 4, kDateZ) +
                                    HistBytes("AAA      ZIP", 2, kDateA) +
                                    HistBytes(kApple, 7, kDateA));
  ASSERT_EQ(b.Run(), 0) << b.session->err;
  EXPECT_EQ(b.board.read("FILEHIST.RND"), HistBytes("AAA      ZIP", 2, kDateA) +
                                               HistBytes(kApple, 7, kDateA) +
                                               HistBytes(kZip, 4, kDateZ));
  EXPECT_EQ(b.board.read("SRTDIR.IND"), IndexBytes(kApple, 4, 0, "UT") +
                                             IndexBytes(kZip, 5, 0, "UT") +
                                             IndexBytes("AAA      ZIP", 3, 0, "  "));
}

std::string Pad12(const std::string& name) { return name + std::string(12 - name.size(), ' '); }

TEST(CatbuildHistory, AHistoryHeldByAnotherProgramIsNotReplaced) {
  for (bool withBackup : {false, true}) {
    CatbuildBoard b;
    b.Text({"H1", "H2", Entry(kApple)});
    const std::string old = HistBytes(kApple, 5, kDateA);
    b.board.write("FILEHIST.RND", old);
    if (withBackup) b.board.write("FILEHIST.BAK", "backup");
    // A host node's download-history update holds the file unshared.
    pc::Dos node(b.board.options().dos);
    int error = 0;
    auto held = node.open("FILEHIST.RND", pc::Access::ReadWrite, pc::Share::Exclusive, error);
    ASSERT_TRUE(held);
    EXPECT_NE(b.Run(), 0);
    EXPECT_EQ(b.board.read("FILEHIST.RND"), old);
    EXPECT_EQ(b.board.exists("FILEHIST.BAK"), withBackup);
  }
}

// Builds a history image of 17-byte records from names.
LoadedRecords History(const std::vector<std::string>& names) {
  std::string bytes;
  for (std::size_t i = 0; i < names.size(); ++i)
    bytes += HistBytes(names[i], static_cast<int>(i) + 1, kNoDate);
  testkit::Board board;
  board.write("H", bytes);
  testkit::Session s(board);
  return LoadedRecords(s.m(), "H", 17);
}

LoadedRecords NameIndex(const std::vector<std::string>& names) {
  std::string bytes;
  for (const std::string& n : names) bytes += IndexBytes(n, 3, 0, "UT");
  testkit::Board board;
  board.write("I", bytes);
  testkit::Session s(board);
  return LoadedRecords(s.m(), "I", 18);
}

TEST(CatbuildHistory, LoadedRecordsReadInPlaceAsTheRecordFileGivesThem) {
  const std::string z4(4, '\0');
  struct Case {
    std::string bytes;
    int64_t count, whole;
    std::vector<std::string> records;  // records 1, 2, ...
  } cases[] = {
      {"", 0, 0, {z4, z4}},
      {"AAAABBBBCC", 2, 2, {"AAAA", "BBBB", std::string("CC\0\0", 4), z4, z4}},  // a torn last record
      {"AAAABBBBCCC", 3, 2, {"AAAA", "BBBB", std::string("CCC\0", 4), z4}},
      {"AAAABBBB", 2, 2, {"AAAA", "BBBB", z4}},
  };
  for (const Case& c : cases) {
    testkit::Board board;
    board.write("R", c.bytes);
    testkit::Session s(board);
    const LoadedRecords r(s.m(), "R", 4);
    EXPECT_EQ(r.data(), c.bytes);
    EXPECT_EQ(r.count(), c.count) << c.bytes;
    EXPECT_EQ(r.wholeCount(), c.whole) << c.bytes;
    for (std::size_t n = 0; n < c.records.size(); ++n)
      EXPECT_EQ(r.record(int64_t(n) + 1), c.records[n]) << c.bytes << " record " << n + 1;
    EXPECT_EQ(r.record(1000), z4);
  }
}

TEST(CatbuildHistory, ANameTheBisectionMissesInAnUnsortedHistoryKeepsItsCount) {
  // Out of order, the bisection never probes A at record 3 (the midpoint of
  // 0 and 5 is 2, a half going to the even neighbour); the exact lookup
  // finds it. A name listed twice in the old file takes its first record.
  const std::string a = Pad12("A"), b = Pad12("B"), n = Pad12("N"), x = Pad12("X"),
                    z = Pad12("Z");
  const LoadedRecords old = History({b, x, a, z, a});
  const std::string merged =
      korven::catbuild::MergedHistory(old, NameIndex({a, b, n, x}));
  EXPECT_EQ(merged, HistBytes(a, 3, kNoDate) + HistBytes(b, 1, kNoDate) +
                        HistBytes(n, 0, kNoDate) + HistBytes(x, 2, kNoDate));
}

TEST(CatbuildHistory, AHistoryInNameOrderGivesEveryNameItsOwnRecord) {
  // Whether the merge walks the history or bisects it for each name, a name
  // the history holds once keeps its record and any other starts afresh.
  const std::string a = Pad12("A"), b = Pad12("B"), c = Pad12("C"), d = Pad12("D"),
                    e = Pad12("E"), f = Pad12("F");
  using Names = std::vector<std::string>;
  struct Case {
    Names old, index;
  } cases[] = {
      {{b, d}, {a, b, c, d, e}},       // names before, between and after the old ones
      {{a, c, e}, {a, a, c, e, e}},    // a name listed twice takes its record twice
      {{a, b, c, d, e, f}, {f}},       // the last one alone
      {{a}, {a}},
      {{c}, {a, b}},                   // none found
      {{a, c, e}, {e, a, c, b}},       // the names out of order: bisected one by one
      {{a, b, d, f}, {Pad12("B1"), d, Pad12("F\xFF")}},  // bytes above 127 sort last
  };
  for (const Case& k : cases) {
    std::string expected;
    for (const std::string& name : k.index) {
      const auto at = std::find(k.old.begin(), k.old.end(), name);
      expected += at == k.old.end() ? HistBytes(name, 0, kNoDate)
                                    : HistBytes(name, int(at - k.old.begin()) + 1, kNoDate);
    }
    EXPECT_EQ(korven::catbuild::MergedHistory(History(k.old), NameIndex(k.index)),
              expected)
        << k.index.size() << " names over " << k.old.size();
  }
  // A name twice in the old history takes the record the bisection meets
  // (record 2 is its first midpoint), not the first of the two.
  EXPECT_EQ(korven::catbuild::MergedHistory(History({b, b, c}), NameIndex({b, c})),
            HistBytes(b, 2, kNoDate) + HistBytes(c, 3, kNoDate));
}

TEST(CatbuildHistory, ThePercentageIsComputedInSinglePrecision) {
  struct Case {
    int64_t d, n;
    int percent;
  } cases[] = {{1, 3, 33}, {2, 3, 66}, {3, 3, 100}, {1, 1, 100},
               {29, 100, 29},  // 0.29 * 100 in double would give 28
               {53, 100, 52},  // and here single precision falls short of 53
               {59, 100, 58}, {1, 32767, 0}, {32767, 32767, 100}};
  for (const Case& c : cases)
    EXPECT_EQ(korven::catbuild::MergePercent(c.d, c.n), c.percent) << c.d << "/" << c.n;
}

}  // namespace
}  // namespace catbuild_test
