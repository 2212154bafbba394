// A complete build on a small catalogue written by hand: every output byte
// for byte, the screen, and the copies to line 32's directory.
#include <gtest/gtest.h>

#include <cstdio>

#include "catalog/tests/catbuild_test_board.h"
#include "testkit/screen.h"

namespace catbuild_test {
namespace {

using testkit::attrAt;
using testkit::rowText;

std::string Pad(const std::string& s, std::size_t n) {
  std::string out = s.substr(0, n);
  out.resize(n, ' ');
  return out;
}

std::string LongLine() {
  std::string l = " ";
  for (int i = 0; i < 99; ++i) l += static_cast<char>('a' + i % 26);
  return l;
}

// Two header lines (the second empty), a continuation before any entry, an
// entry with two continuation lines, an empty line, an entry without date or
// category, and a last entry whose continuation is longer than 79.
const std::vector<std::string> kText = {
    "Header one",
    "",
    " orphan continuation",
    "ZETA     ZIP   12345  1-05-92 UT Zeta tool",
    "                                 more zeta",
    "                                 still more",
    "",
    "ALPHA    EXE     100 03-14-91 GA Alpha game",
    "BETA     TXT",
    "ALPHB    ZIP     200 12-31-99 GA",
    LongLine(),
};

const std::string kAlpha = "ALPHA    EXE", kAlphb = "ALPHB    ZIP", kBeta = "BETA     TXT",
                  kZeta = "ZETA     ZIP";

std::string ExpectedDirRnd() {
  std::string out;
  for (int i : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10}) out += Pad(kText[i], 79);
  return out;
}

const std::map<std::string, std::string>& ExpectedIndexes() {
  static const std::map<std::string, std::string> files = {
      {"DIR.RND", ExpectedDirRnd()},
      {"DIR.IND", IndexBytes(kAlpha, 7, 0, "GA") + IndexBytes(kAlphb, 9, 1, "GA") +
                      IndexBytes(kBeta, 8, 0, "  ") + IndexBytes(kZeta, 4, 2, "UT")},
      // Newest first: 99-12-31, 92-01-05, 91-03-14, then the entry without a date.
      {"SRTDIR.IND", IndexBytes(kAlphb, 9, 1, "GA") + IndexBytes(kZeta, 4, 2, "UT") +
                         IndexBytes(kAlpha, 7, 0, "GA") + IndexBytes(kBeta, 8, 0, "  ")},
      {"SRTCATS.IND", IndexBytes(kBeta, 8, 0, "  ") + IndexBytes(kAlpha, 7, 0, "GA") +
                          IndexBytes(kAlphb, 9, 1, "GA") + IndexBytes(kZeta, 4, 2, "UT")},
      {"ALPHADEX.IND", "A" + Word(1) + Word(2) + "B" + Word(3) + Word(3) + "Z" + Word(4) + Word(4)},
      {"CATINDEX.IND",
       "  " + Word(1) + Word(1) + "GA" + Word(2) + Word(3) + "UT" + Word(4) + Word(4)},
  };
  return files;
}

std::string FreshHistory() {
  return HistBytes(kAlpha, 0, kNoDate) + HistBytes(kAlphb, 0, kNoDate) +
         HistBytes(kBeta, 0, kNoDate) + HistBytes(kZeta, 0, kNoDate);
}

TEST(Catbuild, BuildsEveryFileByteForByteAndCopiesTheSix) {
  CatbuildBoard b;
  b.Text(kText);
  ASSERT_EQ(b.Run(), 0) << b.session->err;

  for (const auto& [name, bytes] : ExpectedIndexes()) {
    EXPECT_EQ(b.board.read(name), bytes) << name;
    EXPECT_EQ(b.board.read("HOST/" + name), bytes) << "HOST/" << name;
  }
  EXPECT_EQ(b.board.read("FILEHIST.RND"), FreshHistory());
  EXPECT_FALSE(b.board.exists("HOST/FILEHIST.RND"));
  EXPECT_FALSE(b.board.exists("FILEHIST.BAK"));
  for (const char* scratch : {"DIR.TMP", "DIRSRT.TMP", "$FH$.TMP"})
    EXPECT_FALSE(b.board.exists(scratch)) << scratch;
}

TEST(Catbuild, ScreenOfACompleteRun) {
  CatbuildBoard b;
  b.Text(kText);
  ASSERT_EQ(b.Run(), 0);
  pc::Machine& m = b.m();

  EXPECT_EQ(rowText(m, 3), "Counter:    4 File: ALPHB    ZIP");
  EXPECT_EQ(attrAt(m, 3, 1), 0x17);   // the labels in colour 7 on line 15
  EXPECT_EQ(attrAt(m, 3, 13), 0x1E);  // the counter and the name in the text colours
  EXPECT_EQ(attrAt(m, 3, 21), 0x1E);
  EXPECT_EQ(rowText(m, 4), "");
  const std::vector<std::string> rows = {
      "DIR.RND created.  Sorting ... done.",
      "Creating SRTDIR.IND ... done.  Sorting ... done.",
      "DIR.IND created.  Sorting ... done.",
      "SRTCATS.IND created.",
      "Creating ALPHADEX.IND ... done.",
      "Creating CATINDEX.IND ... done.",
      "Creating FILEHIST.RND ... done.",
      "",
      "DIR.RND copied to C:\\HOST\\.",
      "DIR.IND copied to C:\\HOST\\.",
      "SRTDIR.IND copied to C:\\HOST\\.",
      "SRTCATS.IND copied to C:\\HOST\\.",
      "ALPHADEX.IND copied to C:\\HOST\\.",
      "CATINDEX.IND copied to C:\\HOST\\.",
      "",
      "CATBUILD completed.",
  };
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rowText(m, 5 + static_cast<int>(i)), rows[i]) << "row " << 5 + i;
  for (int row = 5 + static_cast<int>(rows.size()); row <= 25; ++row) EXPECT_EQ(rowText(m, row), "");
  EXPECT_EQ(attrAt(m, 5, 1), 0x1E);
  EXPECT_EQ(rowText(m, 1).find("CATBUILD"), 35u);  // the title stayed
}

// The counter counts up in its digits: the count stands right-aligned
// after every carry.
TEST(Catbuild, TheCounterShowsTheCountAfterEachCarry) {
  for (const int count : {1, 9, 10, 99, 100, 999, 1000, 9999, 10000}) {
    std::vector<std::string> text = {"H1", "H2"};
    char name[16];
    for (int i = 1; i <= count; ++i) {
      std::snprintf(name, sizeof name, "F%07d ZIP", i);
      text.push_back(std::string(name) + "       1 01-01-92 UT");
    }
    CatbuildBoard b;
    b.Text(text);
    ASSERT_EQ(b.Run(), 0) << count;
    char shown[64];
    std::snprintf(shown, sizeof shown, "Counter:%5d File: %s", count, name);
    EXPECT_EQ(rowText(b.m(), 3), shown);
  }
}

TEST(Catbuild, TheEntryRecordsFollowTheTextsLayout) {
  // Two continuation lines right after the header, then an entry with one:
  // the entry is record 5 with one extra line.
  CatbuildBoard b;
  b.Text({"H1", "H2", " c1", " c2", "ONLY     ZIP       1  2-02-02 XX", " c3"});
  ASSERT_EQ(b.Run(), 0);
  EXPECT_EQ(b.board.read("DIR.IND"), IndexBytes("ONLY     ZIP", 5, 1, "XX"));
  EXPECT_EQ(b.board.read("DIR.RND").size(), 6u * 79);
}

TEST(Catbuild, AnEarlierLongerCatalogueLeavesNoRecordsBehind) {
  // Run outside line 28's directory: the old outputs here are not deleted
  // first, so only creating every file empty keeps their records out.
  CatbuildBoard b;
  b.cfg[28] = "C:\\DATA\\";
  b.board.mkdir("DATA");
  const std::string stale(100 * 79, 'S');
  for (const char* name : {"DIR.RND", "DIR.TMP", "SRTDIR.IND", "DIR.IND", "SRTCATS.IND",
                           "ALPHADEX.IND", "CATINDEX.IND", "DIRSRT.TMP"})
    b.board.write(name, stale);
  b.Text(kText);
  ASSERT_EQ(b.Run(), 0) << b.session->err;
  for (const auto& [name, bytes] : ExpectedIndexes()) EXPECT_EQ(b.board.read(name), bytes) << name;
  EXPECT_FALSE(b.board.exists("DIR.TMP"));
  EXPECT_FALSE(b.board.exists("DIRSRT.TMP"));
}

TEST(Catbuild, OldOutputsAreDeletedFromBothDirectories) {
  CatbuildBoard b;
  for (const char* name : {"TOPTEN.IND", "TRENDER.TXT", "HOST/TOPTEN.IND", "HOST/TRENDER.TXT",
                           "HOST/DIR.RND"})
    b.board.write(name, "old");
  b.Text(kText);
  ASSERT_EQ(b.Run(), 0);
  for (const char* name : {"TOPTEN.IND", "TRENDER.TXT", "HOST/TOPTEN.IND", "HOST/TRENDER.TXT"})
    EXPECT_FALSE(b.board.exists(name)) << name;
  EXPECT_EQ(b.board.read("HOST/DIR.RND"), ExpectedDirRnd());
}

TEST(Catbuild, EqualLinesCopyNothing) {
  CatbuildBoard b;
  b.cfg[32] = "C:\\";
  b.Text(kText);
  ASSERT_EQ(b.Run(), 0);
  pc::Machine& m = b.m();
  EXPECT_EQ(rowText(m, 11), "Creating FILEHIST.RND ... done.");
  EXPECT_EQ(rowText(m, 12), "");
  EXPECT_EQ(rowText(m, 13), "CATBUILD completed.");
  EXPECT_FALSE(b.board.exists("HOST/DIR.RND"));
}

TEST(Catbuild, LinesDifferingInCaseOnlyCountAsDifferentAndNothingIsTruncated) {
  // c:\ is the current directory spelt another way: each copy would land on
  // the file itself.
  CatbuildBoard b;
  b.cfg[32] = "c:\\";
  b.Text(kText);
  ASSERT_EQ(b.Run(), 0);
  pc::Machine& m = b.m();
  EXPECT_EQ(rowText(m, 13), "DIR.RND copied to c:\\.");
  EXPECT_EQ(rowText(m, 18), "CATINDEX.IND copied to c:\\.");
  for (const auto& [name, bytes] : ExpectedIndexes()) EXPECT_EQ(b.board.read(name), bytes) << name;
}

TEST(Catbuild, AFailedCopyIsReportedByName) {
  CatbuildBoard b;
  b.cfg[32] = "C:\\NOWHERE\\";
  b.Text(kText);
  // The build completes; the status tells a batch file that the host's copies are old.
  ASSERT_EQ(b.Run(), 1);
  pc::Machine& m = b.m();
  EXPECT_EQ(rowText(m, 13), "DIR.RND could not be copied to C:\\NOWHERE\\.");
  EXPECT_EQ(rowText(m, 18), "CATINDEX.IND could not be copied to C:\\NOWHERE\\.");
  EXPECT_EQ(rowText(m, 20), "CATBUILD completed.");
}

}  // namespace
}  // namespace catbuild_test
