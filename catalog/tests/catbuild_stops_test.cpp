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
    std::filesystem::permissions(bin.path("colat"), std::filesystem::perms::owner_all);
  }
  CatbuildBoard b;
  b.Text({"H1", "H2", "ONE      ZIP     1 01-01-92 UT"});
  b.board.write("FILEHIST.RND", kOldHistory);
  // A sorted file of an earlier run must not pass for this run's sort.
  b.board.write("DIRSRT.TMP", std::string(24, 'S'));
  ASSERT_EQ(b.Run("", bin.dir()), 0);
  if (!GetParam().colatScript) {
    ASSERT_TRUE(b.m().shell.locate("COLAT").empty()) << "COLAT on PATH";
  }

  EXPECT_EQ(rowText(b.m(), 12), GetParam().message);
  EXPECT_EQ(b.board.read("FILEHIST.RND"), kOldHistory);
  for (const char* name : {"FILEHIST.BAK", "DIRSRT.TMP", "DIR.TMP", "SRTDIR.IND", "DIR.IND",
                           "DIR.RND", "HOST/DIR.RND"})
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

// An old set of outputs, in both directories, that a stopped build must
// leave as it was; the board's files are compared whole.
void OldOutputs(const CatbuildBoard& b) {
  for (const char* name : {"DIR.RND", "DIR.IND", "SRTDIR.IND", "SRTCATS.IND", "ALPHADEX.IND",
                           "CATINDEX.IND", "TOPTEN.IND", "TRENDER.TXT"}) {
    b.board.write(name, std::string("old ") + name);
    b.board.write(std::string("HOST/") + name, std::string("old host ") + name);
  }
  b.board.write("FILEHIST.RND", kOldHistory);
}

// The name and category sorts run at once: either failing stops the build as
// it would had it run alone, after the progress that comes before it, and
// neither sort's output outlives the stop. With a name listed twice both run
// again, on the date index; one that fails only then stops the build the
// same way: the first run's output does not pass for the second's.
TEST(CatbuildStops, EitherOfTheSortsRunTogetherFailingStopsTheBuild) {
  struct Case {
    const char* failing;
    int failingRun;  // of that sort
    const char *lastProgressRow, *message;
    int row;
  };
  const std::vector<std::string> once = {"H1", "H2", "ONE      ZIP     1 01-01-92 UT",
                                         "TWO      ZIP     1 01-01-91 GA"};
  std::vector<std::string> twice = once;
  twice.push_back("ONE      ZIP     1 01-01-93 GA");
  for (const Case& c :
       {Case{"DIRIND.TMP", 1, "Creating SRTDIR.IND ... done.  Sorting ...",
             "The sort did not create DIRIND.TMP.  CATBUILD terminated.", 6},
        Case{"SRTCATS.TMP", 1, "DIR.IND created.  Sorting ...",
             "The sort did not create SRTCATS.TMP.  CATBUILD terminated.", 7},
        Case{"DIRIND.TMP", 2, "Creating SRTDIR.IND ... done.  Sorting ...",
             "The sort did not create DIRIND.TMP.  CATBUILD terminated.", 6},
        Case{"SRTCATS.TMP", 2, "DIR.IND created.  Sorting ...",
             "The sort did not create SRTCATS.TMP.  CATBUILD terminated.", 7}}) {
    const std::string what = std::string(c.failing) + " at run " + std::to_string(c.failingRun);
    testkit::Board bin;
    const std::string runs = bin.path("runs");
    bin.write("colat", std::string("#!/bin/sh\nif [ \"$2\" = ") + c.failing + " ]; then\n  echo >> " +
                           runs + "\n  [ \"$(wc -l < " + runs + ")\" -ge " + std::to_string(c.failingRun) +
                           " ] && exit 1\nfi\nexec " + KORVEN_TEST_BIN_DIR + "/colat \"$@\"\n");
    std::filesystem::permissions(bin.path("colat"), std::filesystem::perms::owner_all);
    CatbuildBoard b;
    OldOutputs(b);
    b.Text(c.failingRun == 1 ? once : twice);
    b.board.config(b.cfg, 145);
    const auto before = b.board.files();
    ASSERT_EQ(b.Run("", bin.dir()), 0) << what;
    // A sort that made no output is run again too, and fails again.
    EXPECT_EQ(bin.read("runs"), "\n\n") << what;
    EXPECT_EQ(rowText(b.m(), c.row), c.lastProgressRow) << what;
    EXPECT_EQ(rowText(b.m(), 12), c.message) << what;
    // The old set whole, and no scratch file of either sort.
    EXPECT_EQ(b.board.files(), before) << what;
  }
}

TEST(CatbuildStops, AMissingTextStopsBeforeAnythingChanges) {
  CatbuildBoard b;
  OldOutputs(b);
  b.board.config(b.cfg, 145);
  const auto before = b.board.files();
  ASSERT_EQ(b.Run(), 0);
  EXPECT_EQ(rowText(b.m(), 3), "Counter:      File:");
  EXPECT_EQ(rowText(b.m(), 12), "File C:\\DIRLIST couldn't be found!  CATBUILD terminated.");
  EXPECT_EQ(b.board.files(), before);
}

TEST(CatbuildStops, StopsInTheTextLeaveTheOldSetAndNoScratch) {
  struct Case {
    std::string text, message;
  };
  for (const Case& c :
       {Case{"",
             "The catalogue text C:\\DIRLIST has fewer than two lines.  CATBUILD terminated."},
        Case{"Header only\r\n",
             "The catalogue text C:\\DIRLIST has fewer than two lines.  CATBUILD terminated."},
        Case{Lines({"H1", "H2", " only a continuation", ""}),
             "The catalogue text C:\\DIRLIST holds no entry line.  CATBUILD terminated."},
        Case{NumberedText(32768),
             "DIR.RND cannot hold more than 32,767 lines.  CATBUILD terminated."}}) {
    CatbuildBoard b;
    OldOutputs(b);
    b.board.write("DIRLIST", c.text);
    b.board.config(b.cfg, 145);
    const auto before = b.board.files();
    ASSERT_EQ(b.Run(), 0);
    EXPECT_EQ(rowText(b.m(), 12), c.message);
    EXPECT_EQ(rowText(b.m(), 5), "");  // no sort was started
    EXPECT_EQ(b.board.files(), before) << c.message;
  }
}

TEST(CatbuildStops, ThirtyTwoThousandSevenHundredSixtySevenLinesFit) {
  CatbuildBoard b;
  b.cfg[32] = "C:\\";
  b.board.write("DIRLIST", NumberedText(32767));
  ASSERT_EQ(b.Run(), 0) << b.session->err;
  EXPECT_EQ(rowText(b.m(), 3), "Counter:32765 File: F0032765 ZIP");
  // Every line in its record, across the blocks the pass writes it in.
  std::string dirRnd;
  std::size_t start = 0;
  const std::string text = NumberedText(32767);
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    std::string line = text.substr(start, end - start);
    line.resize(79, ' ');
    dirRnd += line;
  }
  EXPECT_EQ(b.board.read("DIR.RND"), dirRnd);
  const std::string index = b.board.read("DIR.IND");
  ASSERT_EQ(index.size(), 32765u * 18);
  EXPECT_EQ(index.substr(index.size() - 18), IndexBytes("F0032765 ZIP", 32767, 0, "UT"));
  EXPECT_EQ(b.board.read("ALPHADEX.IND"), "F" + Word(1) + Word(32765));
}


// While one build holds the catalogue text (or a program holds an output
// open), a build stops before it changes anything and says why.
TEST(CatbuildStops, AHeldTextOrOutputStopsBeforeAnythingChanges) {
  struct Case {
    const char *held, *message;
    pc::Share share;
  };
  for (const Case& c :
       {Case{"C:\\DIRLIST", "Cannot open C:\\DIRLIST: access was denied.  CATBUILD terminated.",
             pc::Share::Exclusive},
        Case{"C:\\DIR.IND", "Cannot open DIR.IND: access was denied.", pc::Share::Shared},
        Case{"C:\\HOST\\DIR.IND", "Cannot open C:\\HOST\\DIR.IND: access was denied.",
             pc::Share::Shared},
        Case{"C:\\FILEHIST.RND", "Cannot open FILEHIST.RND: access was denied.",
             pc::Share::Exclusive}}) {
    CatbuildBoard b;
    OldOutputs(b);
    b.Text({"H1", "H2", "ONE      ZIP     1 01-01-92 UT"});
    b.board.config(b.cfg, 145);
    const auto before = b.board.files();
    pc::Dos other(b.board.options().dos);
    int error = 0;
    auto held = other.open(c.held, pc::Access::Read, c.share, error);
    ASSERT_TRUE(held) << c.held;
    EXPECT_EQ(b.Run(), 1) << c.held;
    EXPECT_NE(testkit::screenText(b.m()).find(c.message), std::string::npos)
        << testkit::screenText(b.m());
    EXPECT_EQ(b.board.files(), before) << c.held;
  }
}

// A killed run's scratch files and temporaries go at the next run's start;
// a temporary that a live run holds stays.
TEST(CatbuildStops, WhatAKilledRunLeftIsRemovedByTheNext) {
  CatbuildBoard b;
  b.Text({"H1", "H2", "ONE      ZIP       1 01-01-92 UT"});
  const std::vector<std::string> left = {
      "DIR.TMP",          "DIRSRT.TMP", "SRTDIR.TMP", "DIRIND.TMP", "SRTCATS.TMP",
      "DIR.RND.korven-a1b2c3d4", "DIRIND.TMP.korven-00000000", "HOST/DIR.IND.korven-zzzzzzzz"};
  for (const std::string& name : left) b.board.write(name, std::string(48, 'S'));
  pc::Dos other(b.board.options().dos);
  int error = 0;
  auto live = other.createTemporary("C:\\USERS", error);
  ASSERT_TRUE(live);
  ASSERT_EQ(b.Run(), 0) << b.session->err;
  for (const std::string& name : left) EXPECT_FALSE(b.board.exists(name)) << name;
  EXPECT_TRUE(std::filesystem::exists(live->linuxPath()));
  EXPECT_EQ(b.board.read("DIR.IND"), IndexBytes("ONE      ZIP", 3, 0, "UT"));
}

}  // namespace
}  // namespace catbuild_test
