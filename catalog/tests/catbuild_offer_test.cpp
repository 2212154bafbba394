// The offer to run the popular-files command TRX after the build.
#include <gtest/gtest.h>

#include "catalog/tests/catbuild_test_board.h"
#include "testkit/screen.h"

namespace catbuild_test {
namespace {

using testkit::attrAt;
using testkit::rowText;

const std::vector<std::string> kText = {"H1", "H2", "ONE      ZIP     1 01-01-92 UT"};

struct OfferCase {
  const char* name;  // the test's name: stable, unlike the bytes of the case
  const char* keys;
  bool runs;
};

class CatbuildOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(CatbuildOffer, OneKeyDecides) {
  FakeBinDir bin(true);
  CatbuildBoard b;
  b.cfg[75] = "T";
  b.Text(kText);
  ASSERT_EQ(b.Run(GetParam().keys, bin.path()), 0) << b.session->err;
  EXPECT_EQ(b.board.exists("TRX.RAN"), GetParam().runs);
  pc::Machine& m = b.m();
  EXPECT_EQ(rowText(m, 20), "Since you have configured to run Trender STATICALLY, do you want to run");
  EXPECT_EQ(rowText(m, 21), "TRENDER.EXE now (Y/n) ?");
  EXPECT_EQ(attrAt(m, 21, 18), 0x9E);  // the Y blinks in colour 14 + 16
  EXPECT_EQ(attrAt(m, 21, 19), 0x1E);
  if (GetParam().runs) {
    // After TRX the cursor goes to row 23; an empty line, then the last two.
    EXPECT_EQ(rowText(m, 24), "");
    EXPECT_EQ(rowText(m, 25), "CATBUILD completed.");
  } else {
    EXPECT_EQ(rowText(m, 22), "");
    EXPECT_EQ(rowText(m, 23), "");
    EXPECT_EQ(rowText(m, 24), "CATBUILD completed.");
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, CatbuildOffer,
                         ::testing::Values(OfferCase{"Enter", "{Enter}", true},
                                           OfferCase{"LowerY", "y", true},
                                           OfferCase{"UpperY", "Y", true},
                                           OfferCase{"N", "N", false},
                                           OfferCase{"Esc", "{Esc}", false},
                                           OfferCase{"F1", "{F1}", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CatbuildOfferLine, OnlyAnExactTOffers) {
  for (const char* line : {"t", " T", "T ", "F", ""}) {
    CatbuildBoard b;
    b.cfg[75] = line;
    b.Text(kText);
    // No key is scripted: asking for one would end the run with status 3.
    ASSERT_EQ(b.Run(), 0) << "line 75 \"" << line << "\"";
    EXPECT_EQ(rowText(b.m(), 20), "CATBUILD completed.") << line;
  }
}

TEST(CatbuildOfferLine, AMissingTrxIsSaidAndTheBuildCompletes) {
  FakeBinDir bin(false);
  CatbuildBoard b;
  b.cfg[75] = "T";
  b.Text(kText);
  ASSERT_EQ(b.Run("{Enter}", bin.path()), 0);
  ASSERT_TRUE(b.m().shell.locate("TRX").empty()) << "a TRX on PATH";
  pc::Machine& m = b.m();
  EXPECT_EQ(rowText(m, 22), "TRX could not be found; the popular-files list was not rebuilt.");
  EXPECT_EQ(rowText(m, 25), "CATBUILD completed.");
  EXPECT_EQ(rowText(m, 1).find("CATBUILD"), 35u);  // nothing scrolled
}

}  // namespace
}  // namespace catbuild_test
