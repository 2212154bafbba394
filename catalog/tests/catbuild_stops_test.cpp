// The builder's orderly stops: a missing or unusable catalogue text, a sort
// that leaves no output, and a catalogue too large for 16-bit record numbers.
#include <gtest/gtest.h>

#include <cstdio>

#include "catalog/tests/catbuild_test_board.h"
#include "testkit/screen.h"

namespace catbuild_test {
namespace {

using testkit::rowText;

// None of the texts here lists this name, so creating or merging a history would lose it; finding
// it unchanged shows that neither happened.
const std::string kOldHistory = HistBytes("KEPT     ZIP", 12, "\x5C\x01\x02");

struct SortFailure {
  const char* name;
  const char* colatScript;  // nullptr: no COLAT at all
  const char* message;
};

class CatbuildSortFailure : public ::testing::TestWithParam<SortFailure> {};

TEST_P(CatbuildSortFailure, StopsBeforeTheHistoryIsTouched) {
  testkit::Board bin;
  if (GetParam().colatScript) {
    bin.write("colat", GetParam().colatScript);
    // Without the execute bit the script could not run, and the failing case would not reach a
    // sort that starts and fails.
    std::filesystem::permissions(bin.path("colat"), std::filesystem::perms::owner_all);
  }
  CatbuildBoard b;
  b.Text({"H1", "H2", "ONE      ZIP     1 01-01-92 UT"});
  b.board.write("FILEHIST.RND", kOldHistory);
  // A sorted file of an earlier run must not pass for this run's sort.
  b.board.write("DIRSRT.TMP", std::string(24, 'S'));
  // An orderly stop also ends with status 0, so the message on row 12 is what tells it from a
  // completed build. The planted DIRSRT.TMP is 24 bytes, one whole sort record, so its size would
  // not give it away.
  ASSERT_EQ(b.Run("", bin.dir()), 0);
  if (!GetParam().colatScript) {
    ASSERT_TRUE(b.m().shell.locate("COLAT").empty()) << "COLAT on PATH";
  }

  EXPECT_EQ(rowText(b.m(), 12), GetParam().message);
  EXPECT_EQ(b.board.read("FILEHIST.RND"), kOldHistory);
  // A missing FILEHIST.BAK shows that the history was not being replaced, and a missing
  // HOST/DIR.RND that the copying was not reached.
  for (const char* name : {"FILEHIST.BAK", "DIRSRT.TMP", "SRTDIR.IND", "DIR.IND", "HOST/DIR.RND"})
    EXPECT_FALSE(b.board.exists(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Colat, CatbuildSortFailure,
    ::testing::Values(
        SortFailure{"Missing", nullptr,
                    "COLAT could not be found, so DIRSRT.TMP was not created.  CATBUILD terminated."},
        SortFailure{"Failing", "#!/bin/sh\nexit 1\n",
                    "The sort did not create DIRSRT.TMP.  CATBUILD terminated."}),
    [](const auto& info) { return std::string(info.param.name); });

// The old outputs go from both directories even though no text is found, so a stopped run leaves
// no index describing an earlier catalogue.
TEST(CatbuildStops, AMissingTextStopsAfterTheOldOutputsAreGone) {
  CatbuildBoard b;
  b.board.write("DIR.RND", "old");
  b.board.write("HOST/DIR.IND", "old");
  ASSERT_EQ(b.Run(), 0);
  EXPECT_EQ(rowText(b.m(), 3), "Counter:      File:");
  EXPECT_EQ(rowText(b.m(), 12), "File C:\\DIRLIST couldn't be found!  CATBUILD terminated.");
  EXPECT_FALSE(b.board.exists("DIR.RND"));
  EXPECT_FALSE(b.board.exists("HOST/DIR.IND"));
}

TEST(CatbuildStops, ATextWithoutItsTwoHeaderLines) {
  for (const std::string text : {"", "Header only\r\n"}) {
    CatbuildBoard b;
    b.board.write("DIRLIST", text);
    ASSERT_EQ(b.Run(), 0);
    EXPECT_EQ(rowText(b.m(), 12),
              "The catalogue text C:\\DIRLIST has fewer than two lines.  CATBUILD terminated.");
    // What was read is kept.
    EXPECT_EQ(b.board.read("DIR.RND").size(), text.empty() ? 0u : 79u);
    EXPECT_FALSE(b.board.exists("DIR.IND"));
  }
}

TEST(CatbuildStops, ATextWithoutAnEntryLineIsNotSorted) {
  CatbuildBoard b;
  b.Text({"H1", "H2", " only a continuation", ""});
  b.board.write("FILEHIST.RND", kOldHistory);
  ASSERT_EQ(b.Run(), 0);
  EXPECT_EQ(rowText(b.m(), 12),
            "The catalogue text C:\\DIRLIST holds no entry line.  CATBUILD terminated.");
  // Row 5 would report DIR.RND and its sort, so a blank row shows that the stop came first. The
  // empty line is not stored: four lines give three records.
  EXPECT_EQ(rowText(b.m(), 5), "");
  EXPECT_EQ(b.board.read("DIR.RND").size(), 3u * 79);
  EXPECT_FALSE(b.board.exists("DIR.IND"));
  EXPECT_EQ(b.board.read("FILEHIST.RND"), kOldHistory);
}

// Two header lines and entries up to `lines` lines in all.
std::string NumberedText(int lines) {
  std::string text = "H1\r\nH2\r\n";
  char name[16];
  for (int i = 1; i <= lines - 2; ++i) {
    // The name fills exactly 12 columns, and its leading zeros make name order the same as line
    // order.
    std::snprintf(name, sizeof name, "F%07d ZIP", i);
    text += std::string(name) + "       1 01-01-92 UT\r\n";
  }
  return text;
}

TEST(CatbuildStops, ThirtyTwoThousandSevenHundredSixtySevenLinesFit) {
  CatbuildBoard b;
  b.cfg[32] = "C:\\";
  b.board.write("DIRLIST", NumberedText(32767));
  ASSERT_EQ(b.Run(), 0) << b.session->err;
  EXPECT_EQ(rowText(b.m(), 3), "Counter:32765 File: F0032765 ZIP");
  EXPECT_EQ(b.board.read("DIR.RND").size(), 32767u * 79);
  const std::string index = b.board.read("DIR.IND");
  ASSERT_EQ(index.size(), 32765u * 18);
  // Two header lines come first, so the last of 32,765 entries is record 32,767, the largest
  // signed 16-bit number.
  EXPECT_EQ(index.substr(index.size() - 18), IndexBytes("F0032765 ZIP", 32767, 0, "UT"));
  // The range counts places in the index, 1 to 32,765, not record numbers, which would run from 3
  // to 32,767.
  EXPECT_EQ(b.board.read("ALPHADEX.IND"), "F" + Word(1) + Word(32765));
}

TEST(CatbuildStops, OneLineMoreStopsBeforeRecord32768) {
  CatbuildBoard b;
  b.board.write("DIRLIST", NumberedText(32768));
  ASSERT_EQ(b.Run(), 0);
  EXPECT_EQ(rowText(b.m(), 12),
            "DIR.RND cannot hold more than 32,767 lines.  CATBUILD terminated.");
  // The lines that fit are written before the stop; the next would need number 32,768, which wraps
  // to -32,768 in a signed word.
  EXPECT_EQ(b.board.read("DIR.RND").size(), 32767u * 79);
  EXPECT_FALSE(b.board.exists("DIR.IND"));
}

}  // namespace
}  // namespace catbuild_test
