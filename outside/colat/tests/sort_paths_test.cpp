// The faster sort paths give exactly the order of one stable sort: the
// threaded stable sort, and the key-index sort of long fixed records; and the
// run size the machine's memory and the setting give.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "outside/colat/colat_command.h"
#include "outside/colat/key_index_sort.h"
#include "outside/colat/parallel_sort.h"
#include "outside/colat/sort_error.h"
#include "outside/colat/tests/string_sink.h"
#include "outside/colat/sort_memory.h"

namespace colat {
namespace {

TEST(ParallelStableSort, EqualsOneStableSortWithManyTies) {
  std::mt19937 rng(7);
  for (std::size_t n : {std::size_t{10}, std::size_t{100000}, std::size_t{300001}}) {
    std::vector<std::pair<int, int>> items(n);  // key, input position
    for (std::size_t i = 0; i < n; ++i) items[i] = {int(rng() % 50), int(i)};
    auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::vector<std::pair<int, int>> expected = items;
    std::stable_sort(expected.begin(), expected.end(), byKey);
    for (unsigned threads : {1u, 3u, 8u, 16u}) {
      std::vector<std::pair<int, int>> got = items;
      parallelStableSort(got, byKey, threads);
      EXPECT_EQ(got, expected) << n << " items on " << threads << " threads";
    }
  }
}

TEST(ParallelStableSort, AFailingJobIsThrownAfterAllHaveEnded) {
  std::vector<int> done(4, 0);
  EXPECT_THROW(forEachInParallel(4, [&](std::size_t i) {
                 done[i] = 1;
                 if (i == 1) throw SortError("job 1");
               }),
               SortError);
  EXPECT_EQ(done, std::vector<int>(4, 1));
}

class KeyIndexSort : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/colat-index-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    path = dir + "/USERS";
  }
  void TearDown() override {
    ::unlink(path.c_str());
    ::rmdir(dir.c_str());
  }
  void writeInput(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  std::string dir, path;
};

// Random 40-byte records with few distinct key bytes (many ties, keys alike
// past their first 16 bytes), on keys of both directions, through windows
// of a few records: the order of a stable sort in memory.
TEST_F(KeyIndexSort, GivesTheStableOrderThroughSeveralWindows) {
  std::mt19937 rng(11);
  constexpr std::size_t Len = 40, Count = 5000;
  std::vector<std::string> records;
  std::string input;
  for (std::size_t i = 0; i < Count; ++i) {
    std::string r(Len, ' ');
    for (std::size_t j = 0; j < 20; ++j) r[j] = "AB\x80\xff"[j < 17 ? 0 : rng() % 4];
    r[30] = static_cast<char>("xy"[rng() % 2]);
    std::snprintf(&r[32], 8, "%07zu", i);  // the input position, outside the keys
    r[39] = '\n';
    records.push_back(r);
    input += r;
  }
  writeInput(input);
  const std::vector<SortKey> keys{{30, 1, true}, {0, 20, false}};
  const SortSpec spec{Len, keys};
  std::vector<std::string> expected = records;
  std::stable_sort(expected.begin(), expected.end(),
                   [&](const std::string& a, const std::string& b) { return compareRecords(a, b, keys) < 0; });
  for (std::size_t window : {std::size_t{Len * 97}, std::size_t{Len * 777}, input.size()}) {
    StringSink out;
    const SortStats stats = sortByKeyIndex(path, input.size(), out, spec, window);
    std::string joined;
    for (const std::string& r : expected) joined += r;
    EXPECT_EQ(out.text, joined) << "window of " << window << " bytes";
    EXPECT_EQ(stats.records, Count);
  }
}

TEST_F(KeyIndexSort, AnInputChangedMeanwhileStopsTheSort) {
  // Told its input is longer than it is: the input "became shorter".
  writeInput(std::string(512 * 3, 'a'));
  StringSink out;
  EXPECT_THROW(sortByKeyIndex(path, 512 * 4, out, SortSpec{512, {{0, 31, false}}}, 1 << 20), SortError);
}

TEST(KeyIndexChoice, TakesOnlyLargeWholeFilesOfRecordsMuchLongerThanTheirKeys) {
  const std::uint64_t big = 64u << 20;
  EXPECT_TRUE(suitsKeyIndexSort(SortSpec{512, {{0, 31, false}}}, big));
  EXPECT_FALSE(suitsKeyIndexSort(SortSpec{512, {{0, 31, false}}}, big + 1));   // a partial record
  EXPECT_FALSE(suitsKeyIndexSort(SortSpec{512, {{0, 31, false}}}, 1u << 20));  // small
  EXPECT_FALSE(suitsKeyIndexSort(SortSpec{512, {}}, big));                     // the whole record
  EXPECT_FALSE(suitsKeyIndexSort(SortSpec{24, {{18, 6, true}, {0, 12, false}}}, big));
  EXPECT_FALSE(suitsKeyIndexSort(SortSpec{0, {{0, 12, false}}}, big));  // text lines
}

TEST(SortMemory, AnEighthOfWhatIsAvailableUpToTheCap) {
  constexpr std::uint64_t MB = 1u << 20;
  struct Case {
    std::optional<std::uint64_t> available;
    const char* setting;
    std::uint64_t run;
  };
  for (const Case& c : {Case{24576 * MB, nullptr, 64 * MB}, Case{256 * MB, nullptr, 32 * MB},
                        Case{8 * MB, nullptr, 4 * MB}, Case{std::nullopt, nullptr, 64 * MB},
                        Case{24576 * MB, "16", 16 * MB}, Case{24576 * MB, "1024", 1024 * MB},
                        Case{8 * MB, "2", 2 * MB}})
    EXPECT_EQ(runBytesFor(c.available, c.setting), c.run) << (c.setting ? c.setting : "unset");
  for (const char* bad : {"", "0", "2049", "64M", "-1", "1.5"})
    EXPECT_THROW(runBytesFor(24576 * MB, bad), SortError) << bad;
}

}  // namespace
}  // namespace colat
