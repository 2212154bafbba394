// The pack's screen shown in batches against the same changes shown one by
// one: the same cells, attributes, cursor and colours after every batch, and
// a draw of the terminal, whenever it comes, sees no screen the changes shown
// one by one never had (names of later users beside counts of earlier ones).
#include "membmgr/pack_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "lib/picture.h"
#include "membmgr/tests/membmgr_test_board.h"
#include "platform/machine.h"
#include "testkit/screen.h"

namespace {

using membmgr_test::MembmgrBoard;

std::string Picture(const pc::Machine& m) {
  std::string all;
  for (int row = 1; row <= 25; ++row) {
    all += testkit::cells(m, row, 1, 80);
    for (int col = 1; col <= 80; ++col) all += char(testkit::attrAt(m, row, col));
  }
  const testkit::Cursor c = testkit::cursor(m);
  return all + "cursor " + std::to_string(c.row) + " " + std::to_string(c.col) + " " +
         std::to_string(c.visible) + " colour " + std::to_string(m.con.attr());
}

struct Pass {
  const char* what;
  float firstKept;       // the copied count before the first user
  float lapse, swing;    // the average lapse wanders by up to swing around lapse
  double purgeChance;    // of each user after the first purge
  int firstPurge;        // the user the first purge comes with (0: none)
  int users;
};

class PackScreenBatches : public MembmgrBoard, public ::testing::WithParamInterface<Pass> {};

TEST_P(PackScreenBatches, LeaveTheScreenAsEachChangeShownAtOnce) {
  const Pass& run = GetParam();
  ASSERT_EQ(StartOnly(), -1);
  testkit::Session one(board.options()), batched(board.options());
  korven::PackScreen oneByOne(one.m(), state), inBatches(batched.m(), state);
  oneByOne.DrawWindows();
  inBatches.DrawWindows();
  // The screens after each user shown, and those the batches' display saw.
  std::unordered_set<std::string> shownOneByOne;
  std::vector<std::string> drawn;
  batched.m().mem.onVideoWrites = [&] { drawn.push_back(Picture(batched.m())); };

  std::mt19937 random(12);
  std::uniform_real_distribution<double> unit(0, 1);
  const std::vector<std::string> names = {"USER 0000123", "", std::string(31, ' '),
                                          "A", std::string(31, 'W')};
  float kept = run.firstKept, purged = 0;
  int untilShown = 1;
  for (int i = 1; i <= run.users; ++i) {
    const bool purge =
        run.firstPurge != 0 && (i == run.firstPurge || (i > run.firstPurge && unit(random) < run.purgeChance));
    const std::string& name = names[std::size_t(i) % names.size()];
    for (korven::PackScreen* screen : {&oneByOne, &inBatches}) {
      if (purge) {
        screen->Purged(name);
      } else {
        screen->Kept(name, kept + 1, 100.0f / float(i) * (kept + 1),
                     run.lapse + run.swing * float(std::sin(i * 0.05)));
      }
      const float purgedNow = purged + (purge ? 1 : 0);
      if (purgedNow != 0) screen->PurgedCount(purgedNow, 100.0f / float(i) * purgedNow);
    }
    (purge ? purged : kept) += 1;
    oneByOne.Show();
    shownOneByOne.insert(Picture(one.m()));
    if (--untilShown == 0 || i == run.users) {
      drawn.clear();
      inBatches.Show();
      ASSERT_EQ(Picture(batched.m()), Picture(one.m())) << run.what << ", user " << i;
      // The display is given the batch's end at least.
      ASSERT_FALSE(drawn.empty()) << run.what << ", user " << i;
      for (const std::string& screen : drawn)
        ASSERT_TRUE(shownOneByOne.count(screen)) << run.what << ", a draw in the batch up to user " << i;
      untilShown = 1 + int(unit(random) * 300);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pack, PackScreenBatches,
    ::testing::Values(
        Pass{"counts past their places, the lapse across 1000 both ways", 9900, 1000, 8, 0.3, 1, 3000},
        Pass{"the first purge within a batch", 0, 20, 5, 0.5, 1234, 2000},
        Pass{"nobody purged, the lapse up and down within its places", 0, 500, 499.9f, 0, 0, 2500},
        Pass{"a purge of nearly everyone", 0, 6, 0, 0.97, 2, 2000}),
    [](const ::testing::TestParamInfo<Pass>& info) { return "Case" + std::to_string(info.index); });

// The batches rest on this: a count's printed text is never shorter for a
// greater value.
TEST(PackScreenCounts, TextsGrowWithTheirValues) {
  // Each item in turn, the other one held.
  const auto lengths = [](std::string_view mask, int items, int varied, float held) {
    std::vector<std::size_t> sizes;
    for (float v = 0; v < 200000; v = v < 1100 ? v + 0.05f : v * 1.0003f) {
      const float a = varied == 0 ? v : held, b = varied == 1 ? v : held;
      sizes.push_back(items == 1 ? korven::FormatPicture(mask, {a}).size()
                                 : korven::FormatPicture(mask, {a, b}).size());
    }
    return sizes;
  };
  for (const float held : {0.0f, 99.95f, 12345.0f}) {
    for (const int varied : {0, 1}) {
      for (const std::string_view mask : {korven::kMaskPackShare, korven::kMaskPackPurgedShare}) {
        const auto sizes = lengths(mask, 2, varied, held);
        EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end())) << mask << " item " << varied;
      }
    }
    const auto sizes = lengths(korven::kMaskPackAverageLapse, 1, 0, held);
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
  }
}

}  // namespace
