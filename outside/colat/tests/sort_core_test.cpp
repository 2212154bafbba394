// The sort core on buffers: command parsing, key order, record framing and
// the external merge.
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "outside/colat/colat_command.h"
#include "outside/colat/external_sort.h"
#include "outside/colat/record_io.h"
#include "outside/colat/sort_error.h"
#include "outside/colat/tests/string_sink.h"

namespace colat {
namespace {

// Hands out its text a few bytes at a time, so records straddle reads.
class StringSource : public ByteSource {
 public:
  // step caps what one read returns; with the default of 7, an 8-byte record needs at least two
  // reads.
  explicit StringSource(std::string text, std::size_t step = 7) : text_(std::move(text)), step_(step) {}
  std::size_t read(char* buf, std::size_t n) override {
    // At the end of the text k is 0, which RecordReader takes as the end of the source.
    std::size_t k = std::min({n, step_, text_.size() - pos_});
    text_.copy(buf, k, pos_);
    pos_ += k;
    return k;
  }

 private:
  std::string text_;
  std::size_t step_, pos_ = 0;
};

// Supplies lines that are already cut, so a text sort runs without RecordReader on its input side.
// The views point into lines_, which does not change after construction.
class LineSource : public RecordSource {
 public:
  explicit LineSource(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool next(std::string_view& record) override {
    if (next_ == lines_.size()) return false;
    record = lines_[next_++];
    return true;
  }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/colat-core-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    EXPECT_EQ(entries(), 0) << "scratch files left behind";
    rmdir(dir.c_str());
  }
  int entries() const {
    int n = 0;
    if (DIR* d = opendir(dir.c_str())) {
      while (dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") ++n;
      closedir(d);
    }
    return n;
  }
  // Fixed-length records, given back to back.
  std::string sort(const std::string& input, const std::vector<std::string>& options,
                   SortLimits limits = {}) {
    ColatCommand cmd = command(options);
    StringSource bytes(input);
    RecordReader records(bytes, cmd.spec.recordLength, 5);
    return run(records, cmd.spec, limits);
  }
  // Text lines; the result comes back with CR LF line ends.
  std::string sortLines(const std::vector<std::string>& lines,
                        const std::vector<std::string>& options) {
    ColatCommand cmd = command(options);
    LineSource records(lines);
    return run(records, cmd.spec, {});
  }
  static ColatCommand command(const std::vector<std::string>& options) {
    std::vector<std::string> args{"IN", "OUT"};
    args.insert(args.end(), options.begin(), options.end());
    return parseColatCommand(args);
  }
  std::string run(RecordSource& records, const SortSpec& spec, const SortLimits& limits) {
    StringSink out;
    sortRecords(records, out, spec, dir, limits);
    return out.text;
  }
  std::string dir;
};

// ---- command line ----

struct CommandCase {
  std::vector<std::string> args;
  std::size_t recordLength;
  // Offsets count from 0, while the columns in the options count from 1.
  std::vector<SortKey> keys;
  bool quiet;
};

TEST(ColatCommand, AcceptsTheCommandLinesOfTheCallers) {
  const std::size_t End = SortKey::ToEnd;
  // For example, /-19,6 becomes {18, 6, true}: column 19 is offset 18, and the minus sign means
  // descending. A key without a width, such as /+1, runs to the end of the record.
  const CommandCase cases[] = {
      {{"C:\\BBS\\USERS", "C:\\BBS\\USERS.SRT", "/L512", "/+1,31", "/Q"}, 512, {{0, 31, false}}, true},
      {{"DIR.TMP", "DIRSRT.TMP", "/L24", "/-19,6", "/+1,12", "/Q"}, 24,
       {{18, 6, true}, {0, 12, false}}, true},
      {{"SRTDIR.IND", "DIR.IND", "/L18", "/+1,12", "/Q"}, 18, {{0, 12, false}}, true},
      {{"SRTDIR.IND", "SRTCATS.IND", "/L18", "/+17,2", "/+1,12", "/Q"}, 18,
       {{16, 2, false}, {0, 12, false}}, true},
      {{"TEMPDIR.$$1", "TEMPDIR.$$2", "/+1,12/Q"}, 0, {{0, 12, false}}, true},
      {{"HELP.IND", "$$$$$$$$.TMP", "/L24", "/+1,20", "/Q"}, 24, {{0, 20, false}}, true},
      // glued, lower case, no width, no keys, options before the names
      {{"A", "B", "/l10/-2,3/+1/q"}, 10, {{1, 3, true}, {0, End, false}}, true},
      {{"/+3,2", "A", "B"}, 0, {{2, 2, false}}, false},
      {{"A/L4", "B/+1,4"}, 4, {{0, 4, false}}, false},
      {{"A", "B"}, 0, {}, false},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    ColatCommand cmd = parseColatCommand(c.args);
    EXPECT_EQ(cmd.spec.recordLength, c.recordLength);
    EXPECT_EQ(cmd.quiet, c.quiet);
    // Fatal on a mismatch, because the loop below indexes both lists by the expected count.
    ASSERT_EQ(cmd.spec.keys.size(), c.keys.size());
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      EXPECT_EQ(cmd.spec.keys[i].offset, c.keys[i].offset);
      EXPECT_EQ(cmd.spec.keys[i].width, c.keys[i].width);
      EXPECT_EQ(cmd.spec.keys[i].descending, c.keys[i].descending);
    }
  }
  // The slash ends the file name even with no blank before it, so /Q does not become part of the
  // output name.
  ColatCommand names = parseColatCommand({"TEMPDIR.$$1", "TEMPDIR.$$2/Q"});
  EXPECT_EQ(names.input, "TEMPDIR.$$1");
  EXPECT_EQ(names.output, "TEMPDIR.$$2");
}

TEST(ColatCommand, RefusesWhatItCannotDo) {
  // Each row pairs arguments with a fragment of the message they must produce. In the last two,
  // /+17,3 would cover columns 17 to 19 of an 18-byte record, and /-19 starts one column past its
  // end.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "input and output files expected"},
      {{"A"}, "output file expected"},
      {{"A", "B", "C"}, "unexpected argument \"C\""},
      {{"A", "B", "/X"}, "unknown option"},
      {{"A", "B", "/"}, "option letter expected"},
      {{"A", "B", "/L"}, "record length expected"},
      {{"A", "B", "/L0"}, "at least 1"},
      {{"A", "B", "/L99999999999"}, "too large"},
      {{"A", "B", "/L4", "/L8"}, "given twice"},
      {{"A", "B", "/+0,3"}, "column must be at least 1"},
      {{"A", "B", "/+1,"}, "width expected"},
      {{"A", "B", "/+1,0"}, "width must be at least 1"},
      {{"A", "B", "/+1;2"}, "unexpected \";2\""},
      {{"A", "B", "/Qx"}, "unexpected \"x\""},
      {{"A", "B", "/L18", "/+17,3"}, "key /+17,3 reaches past the end of the 18-byte record"},
      {{"A", "B", "/L18", "/-19"}, "key /-19 reaches past"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    try {
      parseColatCommand(args);
      // Reached only when the parser did not throw; the failure is recorded and the loop goes on
      // to the next row.
      ADD_FAILURE() << "accepted";
    } catch (const SortError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

// ---- key order ----

TEST(KeyOrder, ComparesUnsignedBytesWithMissingBytesLowest) {
  // asc2 and desc2 cover the second and third bytes, so the leading x in the rows lies outside
  // them; whole keeps the defaults, offset 0 to the end.
  const SortKey asc2{1, 2, false}, desc2{1, 2, true}, whole{};
  struct Case {
    std::string a, b;
    std::vector<SortKey> keys;
    int sign;
  };
  // In the row with "xa" and "xa\0" the keys are "a" and "a\0": the one common byte is equal, so
  // the lengths decide, 1 against 2, giving -1, which desc2 turns into 1.
  const Case cases[] = {
      {"xab", "xac", {asc2}, -1},
      {"xab", "xac", {desc2}, 1},
      {"x\x80", "x\x7f", {asc2}, 1},           // unsigned: 80h above 7Fh
      {"xa", std::string("xa\0", 3), {asc2}, -1},  // missing byte below NUL
      {"xa", std::string("xa\0", 3), {desc2}, 1},  // and so last when descending
      {"x", "", {asc2}, 0},                     // both keys wholly missing
      {"xabZ", "xabA", {asc2}, 0},              // bytes outside the key do not count
      {"xabZ", "xabA", {asc2, SortKey{3, 1, false}}, 1},  // a later key breaks the tie
      {"ab", "abc", {whole}, -1},
      {"b", "abc", {}, 1},                      // no keys: the whole record
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " vs " + c.b);
    int r = compareRecords(c.a, c.b, c.keys);
    // memcmp promises only the sign of its result, so r is reduced to -1, 0 or 1 before the
    // comparison.
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
  }
}

// ---- record framing ----

std::vector<std::string> readAll(const std::string& bytes, std::size_t length = 0) {
  StringSource src(bytes, 3);
  RecordReader reader(src, length, 1);
  std::vector<std::string> records;
  std::string_view r;
  while (reader.next(r)) records.emplace_back(r);
  return records;
}

// Scratch runs keep every byte of a line but its LF.
TEST(RecordFraming, ScratchRunLines) {
  using Lines = std::vector<std::string>;
  // CR and Ctrl-Z are plain data in a run, and an empty line is a record. The 10000-byte line
  // makes the buffer double twice, from 4096 to 8192 to 16384.
  const std::pair<std::string, Lines> cases[] = {
      {"", {}},
      {"a\r\n\x1a\nb\n", {"a\r", "\x1a", "b"}},
      {"\n\n", {"", ""}},
      {std::string("n\0l\n", 4), {std::string("n\0l", 3)}},
      {std::string(10000, 'x') + "\ny\n", {std::string(10000, 'x'), "y"}},  // longer than the buffer
  };
  for (const auto& [bytes, lines] : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes.substr(0, 40)));
    EXPECT_EQ(readAll(bytes), lines);
  }
}

TEST(RecordFraming, FixedRecordsAndAPartialLastOne) {
  const struct {
    std::string bytes;
    std::vector<std::string> records;
    std::string leftover;
  } cases[] = {
      {"abcdefgh", {"abcd", "efgh"}, ""},
      {"", {}, ""},
      {"abcdefghij", {"abcd", "efgh"}, "ij"},
      {"abc", {}, "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    StringSource src(c.bytes, 3);
    RecordReader reader(src, 4, 1);
    std::vector<std::string> records;
    std::string_view r;
    while (reader.next(r)) records.emplace_back(r);
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(reader.leftover(), c.leftover);
  }
}

// ---- sorting ----

using SortTest = ScratchDir;

TEST_F(SortTest, FixedRecordsOnSeveralKeys) {
  // 8-byte records: name (4), category (2), date (2); date descending, then name.
  std::string in = "DDDDc107" "AAAAb199" "CCCCa107" "BBBBa150";
  // Dates run 99, 50, 07, 07; the two records dated 07 tie, and the name puts CCCC before DDDD.
  EXPECT_EQ(sort(in, {"/L8", "/-7,2", "/+1,4", "/Q"}), "AAAAb199" "BBBBa150" "CCCCa107" "DDDDc107");
  // The category comes first here: a1 holds BBBB and CCCC, which the name orders, then b1 and c1.
  EXPECT_EQ(sort(in, {"/L8", "/+5,2", "/+1,4"}), "BBBBa150" "CCCCa107" "AAAAb199" "DDDDc107");
  EXPECT_EQ(sort(in, {"/L8", "/-1,4"}), "DDDDc107" "CCCCa107" "BBBBa150" "AAAAb199");
}

TEST_F(SortTest, EqualKeysKeepTheirInputOrder) {
  // The digit lies outside the one-byte key and records the input position of each record within
  // its letter.
  EXPECT_EQ(sort("b1a1b2a2b3a3", {"/L2", "/+1,1"}), "a1a2a3b1b2b3");
  // Descending reverses the keys but not the records that tie, so b1 still precedes b2.
  EXPECT_EQ(sort("b1a1b2a2b3a3", {"/L2", "/-1,1"}), "b1b2b3a1a2a3");
  EXPECT_EQ(sortLines({"x 3", "x 1", "x 2"}, {"/+1,1"}), "x 3\r\nx 1\r\nx 2\r\n");
}

TEST_F(SortTest, KeyPastTheEndOfALineSortsShorterFirst) {
  const std::vector<std::string> in{"ab", "abc", "", "a", "ab "};
  // A blank is a byte like any other: "ab " is longer than "ab", and its blank is lower than c, so
  // it falls between "ab" and "abc".
  EXPECT_EQ(sortLines(in, {"/+1,3"}), "\r\na\r\nab\r\nab \r\nabc\r\n");
  EXPECT_EQ(sortLines(in, {"/-1,3"}), "abc\r\nab \r\nab\r\na\r\n\r\n");
  // Lines wholly short of the key tie, and keep their order.
  EXPECT_EQ(sortLines({"b", "a", "zz9", "zz1"}, {"/+3,1"}), "b\r\na\r\nzz1\r\nzz9\r\n");
}

// The in-memory sort settles most comparisons on the first eight key bytes;
// these records agree there.
TEST_F(SortTest, RecordsAlikeInTheirFirstKeyBytesCompareInFull) {
  using namespace std::string_literals;
  // Nine equal bytes, so only the tenth can decide.
  EXPECT_EQ(sortLines({"aaaaaaaaaB", "aaaaaaaaaA"}, {"/+1,12"}), "aaaaaaaaaA\r\naaaaaaaaaB\r\n");
  // Zero padding in an eight-byte prefix would make "a" and "a\0" look alike; the key lengths have
  // to settle it.
  EXPECT_EQ(sortLines({"a\0"s, "a"}, {"/+1,3"}), "a\r\na\0\r\n"s);  // missing below NUL
  EXPECT_EQ(sortLines({"a", "a\0"s}, {"/-1,3"}), "a\0\r\na\r\n"s);
  // Eight x's agree and the ninth byte decides; descending, 2 comes before 1, as in the input.
  EXPECT_EQ(sort("xxxxxxxx2xxxxxxxx1"s, {"/L9", "/-1,9"}), "xxxxxxxx2xxxxxxxx1"s);
}

// Random records through runs of a few hundred bytes and two-way merges, so
// several merge passes run; the result must equal a stable sort in memory.
TEST_F(SortTest, ExternalMergeEqualsAStableSortInMemory) {
  std::mt19937 rng(42);
  const SortLimits tiny{300, 2, 16};
  for (bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "fixed");
    std::vector<std::string> records;
    std::string input;  // fixed records back to back
    for (int i = 0; i < 500; ++i) {
      std::string r;
      std::size_t len = text ? rng() % 8 : 6;
      for (std::size_t j = 0; j < len; ++j) r += static_cast<char>("ab\x80\xff"[rng() % 4]);
      if (!text) r += static_cast<char>('0' + i % 10);  // tie-breaker byte outside the keys
      records.push_back(r);
      input += r;
    }
    std::vector<SortKey> keys{{1, 2, true}, {0, 1, false}};
    LineSource lines(records);  // in input order
    std::stable_sort(records.begin(), records.end(), [&](const std::string& a, const std::string& b) {
      return compareRecords(a, b, keys) < 0;
    });
    std::string expected;
    for (const std::string& r : records) expected += text ? r + "\r\n" : r;

    SortSpec spec{text ? 0u : 7u, keys};
    StringSource bytes(input);
    RecordReader fixed(bytes, 7, 16);
    StringSink out;
    SortStats stats =
        sortRecords(text ? static_cast<RecordSource&>(lines) : fixed, out, spec, dir, tiny);
    EXPECT_EQ(out.text, expected);
    EXPECT_EQ(stats.records, 500u);
    EXPECT_GT(stats.passes, 2u);
  }
}

// Fixed records sort in memory on a prefix of all their keys packed; on any
// mix of key widths and directions (a short first key, keys running past the
// record's end, fewer and more than eight key bytes) the order must be the
// stable sort's.
TEST_F(SortTest, PackedKeyPrefixesGiveTheStableOrder) {
  const std::vector<std::vector<SortKey>> keySets{
      {{0, 2, false}, {2, 12, false}},  // the catalogue's category, then name
      {{0, 2, true}, {2, 12, false}},
      {{3, 1, false}, {0, 1, true}},    // under eight bytes in all
      {{10, 8, true}, {1, 3, false}},   // the first key runs past the end
      {{20, 4, false}, {5, SortKey::ToEnd, true}},  // a key wholly past the end
      {{1, 9, false}},
  };
  std::mt19937 rng(7);
  std::vector<std::string> records;
  std::string input;
  for (int i = 0; i < 2000; ++i) {
    std::string r;
    for (int j = 0; j < 14; ++j) r += static_cast<char>("ab\x00\x80\xff"[rng() % 5]);
    records.push_back(r);
    input += r;
  }
  for (const auto& keys : keySets) {
    std::vector<std::string> expected = records;
    std::stable_sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
      return compareRecords(a, b, keys) < 0;
    });
    StringSource bytes(input);
    RecordReader reader(bytes, 14, 4096);
    StringSink out;
    const SortStats stats = sortRecords(reader, out, SortSpec{14, keys}, dir, SortLimits{});
    EXPECT_EQ(stats.runs, 0u);  // one run in memory
    std::string joined;
    for (const std::string& r : expected) joined += r;
    EXPECT_EQ(out.text, joined) << "keys from " << keys.front().offset;
  }
}

// A file torn in its last record still sorts: the whole records in order,
// then the partial one as it was, so no byte is lost or invented; in memory
// and through scratch runs alike.
TEST_F(SortTest, APartialLastRecordStaysLastAndUnchanged) {
  std::string input;
  for (int i = 0; i < 300; ++i) input += std::string{char('a' + (i * 7) % 26), char('0' + i % 10), 'r', 'e'};
  input += "zz";  // the torn record: it would sort first if it were taken for one
  std::string sorted;
  std::vector<std::string> records;
  for (std::size_t i = 0; i + 4 <= input.size(); i += 4) records.push_back(input.substr(i, 4));
  std::stable_sort(records.begin(), records.end(),
                   [](const std::string& a, const std::string& b) { return a.substr(0, 1) < b.substr(0, 1); });
  for (const std::string& r : records) sorted += r;
  sorted += "zz";
  for (const SortLimits& limits : {SortLimits{}, SortLimits{100, 2, 16}}) {
    SCOPED_TRACE(limits.runBytes);
    StringSource bytes(input);
    RecordReader reader(bytes, 4, 16);
    StringSink out;
    sortRecords(reader, out, SortSpec{4, {SortKey{0, 1, false}}}, dir, limits);
    EXPECT_EQ(out.text, sorted);
  }
}

// Fixed records read whole from their file give the bytes of the streamed
// sort, whether the file holds the length it was opened at, has grown since
// (read through as the stream is) or has shrunk, and whether they fit in one
// run or go through scratch runs.
TEST_F(SortTest, FixedRecordsReadWholeGiveTheStreamedSort) {
  std::mt19937 rng(3);
  std::vector<std::string> records(400);
  for (std::string& r : records)
    for (int j = 0; j < 14; ++j) r += static_cast<char>("ab\x00\x80\xff"[rng() % 5]);
  const SortSpec spec{14, {{2, 3, true}, {0, 2, false}}};
  std::string shuffled, inOrder;
  for (const std::string& r : records) shuffled += r;
  std::stable_sort(records.begin(), records.end(),
                   [&](const std::string& a, const std::string& b) { return compareRecords(a, b, spec.keys) < 0; });
  std::swap(records[100], records[101]);  // in order but for a pair: runs of records as read
  for (const std::string& r : records) inOrder += r;
  // Records in order where they were read go out in runs of a buffer's
  // worth: buffers that end inside a record, on one, and the default.
  const SortLimits limitSets[] = {SortLimits{}, SortLimits{1000, 2, 16}, SortLimits{64u << 20, 64, 100},
                                  SortLimits{64u << 20, 64, 140}};
  for (const std::string& whole : {shuffled, inOrder})
    for (const SortLimits& limits : limitSets) {
      const std::string input = whole + "zzz";  // a torn last record
      for (const std::uint64_t told : {input.size(), input.size() - 200, input.size() + 50}) {
        SCOPED_TRACE(std::to_string(limits.runBytes) + " bytes a run, buffers of " +
                     std::to_string(limits.ioBuffer) + ", told " + std::to_string(told));
        StringSource streamed(input);
        RecordReader reader(streamed, 14, 64);
        StringSink expected;
        sortRecords(reader, expected, spec, dir, limits);
        StringSource held(input);
        StringSink out;
        EXPECT_EQ(sortFixedRecords(held, told, out, spec, dir, limits).records, 400u);
        EXPECT_EQ(out.text, expected.text);
      }
    }
}

}  // namespace
}  // namespace colat
