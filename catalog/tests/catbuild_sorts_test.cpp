// The name and category sorts start with the date sort, on the entries in
// the text's order; their outputs count only when they are what the sorts
// of the date index give, else both run again on it.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalog/tests/catbuild_test_board.h"
#include "testkit/screen.h"

namespace catbuild_test {
namespace {

using testkit::rowText;

std::string Dated(const std::string& name, const std::string& date, const std::string& category) {
  return name + "       1 " + date + " " + category;
}

const std::string kDup = "DUP      ZIP", kSame = "SAME     ZIP";

// A name listed twice, once in two categories and once in one: the text
// lists the older entry of each first, the date index the newer, so the
// sorts of the entries in the text's order would differ from those of the
// date index where the names tie.
TEST(CatbuildSorts, NamesListedTwiceKeepTheDateIndexsOrder) {
  CatbuildBoard b;
  b.Text({"H1", "H2", Dated(kDup, "01-01-90", "UT"), Dated(kDup, "01-01-95", "GA"),
          Dated(kSame, "01-01-90", "UT"), Dated(kSame, "01-01-95", "UT")});
  ASSERT_EQ(b.Run(), 0) << b.session->err;
  const std::string dup3 = IndexBytes(kDup, 3, 0, "UT"), dup4 = IndexBytes(kDup, 4, 0, "GA"),
                    same5 = IndexBytes(kSame, 5, 0, "UT"), same6 = IndexBytes(kSame, 6, 0, "UT");
  const std::map<std::string, std::string> expected = {
      {"SRTDIR.IND", dup4 + same6 + dup3 + same5},
      {"DIR.IND", dup4 + dup3 + same6 + same5},
      {"SRTCATS.IND", dup4 + dup3 + same6 + same5},
  };
  for (const auto& [name, bytes] : expected) {
    EXPECT_EQ(b.board.read(name), bytes) << name;
    EXPECT_EQ(b.board.read("HOST/" + name), bytes) << "HOST/" << name;
  }
  EXPECT_EQ(b.board.read("ALPHADEX.IND"), "D" + Word(1) + Word(2) + "S" + Word(3) + Word(4));
  EXPECT_EQ(b.board.read("CATINDEX.IND"), "GA" + Word(1) + Word(1) + "UT" + Word(2) + Word(4));
  for (const char* scratch : {"DIR.TMP", "DIRSRT.TMP", "SRTDIR.TMP", "DIRIND.TMP", "SRTCATS.TMP"})
    EXPECT_FALSE(b.board.exists(scratch)) << scratch;
}

// A sort that leaves no output the first time runs again, on the date index,
// and the build ends as one whose sorts never failed.
TEST(CatbuildSorts, ASortThatFailsOnlyAtFirstRunsAgainOnTheDateIndex) {
  const std::vector<std::string> text = {"H1", "H2", Dated("ZETA     ZIP", "01-05-92", "UT"),
                                         Dated("ALPHA    EXE", "03-14-91", "GA"),
                                         Dated("BETA     TXT", "12-31-99", "GA")};
  CatbuildBoard plain;
  plain.Text(text);
  ASSERT_EQ(plain.Run(), 0) << plain.session->err;
  for (const char* failing : {"DIRIND.TMP", "SRTCATS.TMP"}) {
    testkit::Board bin;
    bin.write("colat", std::string("#!/bin/sh\nif [ \"$2\" = ") + failing +
                           " ] && [ ! -e FAILED.ONCE ]; then echo > FAILED.ONCE; exit 1; fi\nexec " +
                           KORVEN_TEST_BIN_DIR + "/colat \"$@\"\n");
    std::filesystem::permissions(bin.path("colat"), std::filesystem::perms::owner_all);
    CatbuildBoard b;
    b.Text(text);
    ASSERT_EQ(b.Run("", bin.dir()), 0) << failing << ": " << b.session->err;
    ASSERT_TRUE(b.board.exists("FILEHIST.RND")) << failing;
    b.board.remove("FAILED.ONCE");
    EXPECT_EQ(b.board.files(), plain.board.files()) << failing;
    for (int row = 3; row <= 25; ++row)
      EXPECT_EQ(rowText(b.m(), row), rowText(plain.m(), row)) << failing << ", row " << row;
  }
}

}  // namespace
}  // namespace catbuild_test
