// The faster sort paths give exactly the order of one stable sort: the
// threaded stable sort, and the key-index sort of long fixed records; and the
// run size the machine's memory and the setting give.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "outside/colat/colat_command.h"
#include "outside/colat/key_index_sort.h"
#include "outside/colat/mapped_file.h"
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

// Mapped, the same records in three orders (shuffled, already sorted,
// reversed), with a partial last record and on 1 to 16 threads: the order of
// a stable sort in memory, the partial record last.
TEST_F(KeyIndexSort, FromAMappingGivesTheStableOrderAndKeepsAPartialRecordLast) {
  std::mt19937 rng(5);
  constexpr std::size_t Len = 64, Count = 7001;
  const std::vector<SortKey> keys{{40, 2, true}, {0, 20, false}};
  std::vector<std::string> records;
  for (std::size_t i = 0; i < Count; ++i) {
    std::string r(Len, '.');
    for (std::size_t j = 0; j < 20; ++j) r[j] = "AB\x80\xff"[j < 18 ? 0 : rng() % 4];
    r[40] = static_cast<char>("xy"[rng() % 2]);
    std::snprintf(&r[50], 8, "%07zu", i);
    records.push_back(r);
  }
  auto sorted = [&](std::vector<std::string> v) {
    std::stable_sort(v.begin(), v.end(),
                     [&](const std::string& a, const std::string& b) { return compareRecords(a, b, keys) < 0; });
    return v;
  };
  const std::vector<std::string> inOrder = sorted(records);
  const std::vector<std::string> reversed(inOrder.rbegin(), inOrder.rend());
  for (const std::vector<std::string>* order : std::vector<const std::vector<std::string>*>{&records, &inOrder, &reversed}) {
    std::string input;
    for (const std::string& r : *order) input += r;
    input += "partial";
    writeInput(input);
    std::string expected;
    for (const std::string& r : sorted(*order)) expected += r;
    expected += "partial";
    for (unsigned threads : {1u, 3u, 16u}) {
      const auto mapped = MappedFile::map(path, input.size());
      ASSERT_TRUE(mapped);
      StringSink out;
      const SortStats stats = sortMappedByKeyIndex(*mapped, out, SortSpec{Len, keys}, Len * 50, threads);
      EXPECT_EQ(out.text, expected) << threads << " threads";
      EXPECT_EQ(stats.records, Count);
    }
  }
}

// A file cut short after it was mapped reads as zeros past its new end, and
// the sort of it stops instead of keeping an output: whether the cut takes
// keys, or only the tails of long records that only the output reads.
TEST_F(KeyIndexSort, AMappedInputCutShortMeanwhileStopsTheSort) {
  writeInput(std::string(512 * 40, 'a'));
  const auto mapped = MappedFile::map(path, 512 * 40);
  ASSERT_TRUE(mapped);
  EXPECT_FALSE(MappedFile::map(path, 512 * 40)) << "one guarded mapping at a time";
  ASSERT_EQ(::truncate(path.c_str(), 512), 0);
  EXPECT_FALSE(mapped->cut());
  EXPECT_EQ(mapped->bytes()[512 * 39], '\0');
  EXPECT_TRUE(mapped->cut());
  StringSink out;
  EXPECT_THROW(sortMappedByKeyIndex(*mapped, out, SortSpec{512, {{0, 31, false}}}, 1 << 20, 4), SortError);
}

TEST_F(KeyIndexSort, AMappedInputCutInsideItsLastRecordStopsTheSort) {
  const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE)), len = 2 * page;
  writeInput(std::string(len * 8, 'a'));
  const auto mapped = MappedFile::map(path, len * 8);
  ASSERT_TRUE(mapped);
  ASSERT_EQ(::truncate(path.c_str(), off_t(len * 7 + page)), 0);
  // A file, so that the output is written by a system call.
  const std::string outPath = dir + "/OUT";
  const int fd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  FdSink out(fd, "the output");
  try {
    sortMappedByKeyIndex(*mapped, out, SortSpec{len, {{0, 31, false}}}, len, 2);
    ADD_FAILURE() << "the sort went on";
  } catch (const SortError& e) {
    EXPECT_EQ(std::string(e.what()), path + " was changed while it was sorted");
  }
  ::close(fd);
  ::unlink(outPath.c_str());
}

// A bus error sent by another program is not taken for a cut page: it ends
// the process as it would have without the mapping (by the signal, or, under
// a sanitizer that handles it, by the sanitizer's exit).
TEST_F(KeyIndexSort, ABusErrorSentMeanwhileIsNotSwallowed) {
  writeInput(std::string(512, 'a'));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const auto mapped = MappedFile::map(path, 512);
    ::kill(::getpid(), SIGBUS);
    ::_exit(mapped ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "not mapped";
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the signal was swallowed";
  if (WIFSIGNALED(status)) EXPECT_EQ(WTERMSIG(status), SIGBUS);
}

TEST_F(KeyIndexSort, OnlyAFileOfTheLengthSeenIsMapped) {
  writeInput(std::string(100, 'a'));
  EXPECT_FALSE(MappedFile::map(path, 99));
  EXPECT_FALSE(MappedFile::map(path + ".none", 100));
  EXPECT_TRUE(MappedFile::map(path, 100));
  writeInput("");
  EXPECT_FALSE(MappedFile::map(path, 0));
}

TEST(KeyIndexChoice, MapsOnlyRecordsMuchLongerThanTheirKeysThatFitInOneRun) {
  const std::uint64_t run = 64u << 20;
  EXPECT_TRUE(suitsMappedKeySort(SortSpec{512, {{0, 31, false}}}, 15u << 20, run));
  EXPECT_TRUE(suitsMappedKeySort(SortSpec{512, {{0, 31, false}}}, 512 * 3 + 7, run));  // a partial record
  EXPECT_FALSE(suitsMappedKeySort(SortSpec{512, {{0, 31, false}}}, 62u << 20, run));  // not with its index
  EXPECT_FALSE(suitsMappedKeySort(SortSpec{512, {}}, 1u << 20, run));                 // the whole record
  EXPECT_FALSE(suitsMappedKeySort(SortSpec{24, {{18, 6, true}, {0, 12, false}}}, 1u << 20, run));
  EXPECT_FALSE(suitsMappedKeySort(SortSpec{0, {{0, 12, false}}}, 1u << 20, run));  // text lines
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
