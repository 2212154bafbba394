#include <gtest/gtest.h>

#include <vector>

#include "lib/bisection.h"

namespace {

// Every key of sorted tables of 0 to 9 records is found, and a missing key
// is not, with both midpoint rules; the records looked at follow the rule.
TEST(Bisection, FindsEveryRecordAndNothingElse) {
  for (auto rule : {korven::Midpoint::RoundHalfEven, korven::Midpoint::Truncate}) {
    for (int n = 0; n <= 9; ++n) {
      std::vector<int> table;
      for (int i = 1; i <= n; ++i) table.push_back(10 * i);
      auto find = [&](int key) {
        return korven::Bisect(n + 1, [&](int64_t r) { return table.at(r - 1) - key; }, rule);
      };
      for (int i = 1; i <= n; ++i) EXPECT_EQ(find(10 * i), i) << n;
      for (int key : {5, 15, 10 * n + 5}) EXPECT_EQ(find(key), 0) << n;
    }
  }
}

TEST(Bisection, MidpointRules) {
  std::vector<int64_t> seen;
  auto probe = [&](int64_t r) {
    seen.push_back(r);
    return 1;  // every record sorts after the key: hi moves down
  };
  korven::Bisect(4, probe);  // (0 + 4) / 2 = 2, then (0 + 2) / 2 = 1
  EXPECT_EQ(seen, (std::vector<int64_t>{2, 1}));
  seen.clear();
  korven::Bisect(3, probe);  // 1.5 rounds to 2
  EXPECT_EQ(seen, (std::vector<int64_t>{2, 1}));
  seen.clear();
  korven::Bisect(3, probe, korven::Midpoint::Truncate);  // 1.5 drops to 1
  EXPECT_EQ(seen, (std::vector<int64_t>{1}));
  seen.clear();
  korven::Bisect(5, probe);  // 2.5 rounds to 2, the even neighbour
  EXPECT_EQ(seen, (std::vector<int64_t>{2, 1}));
  seen.clear();
  korven::Bisect(7, probe);  // 3.5 rounds to 4
  EXPECT_EQ(seen, (std::vector<int64_t>{4, 2, 1}));
}

}  // namespace
