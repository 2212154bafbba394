// The line-index sort of large text files gives exactly the bytes of the
// in-memory text sort: the same lines cut the same way (LF, CR LF, a CR
// inside a line, a Ctrl-Z, a last line without its end) in the same stable
// order, through windows of any size, on any number of threads.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "outside/colat/line_index_sort.h"
#include "outside/colat/sort_error.h"
#include "outside/colat/tests/string_sink.h"
#include "testkit/board.h"

int run_colat(pc::Machine& m, const std::vector<std::string>& args);

namespace colat {
namespace {

// Lines of 100 to 300 bytes from a few byte values (many ties, keys alike for
// long stretches, bytes on both sides of 0x80, CRs inside) and a few of 0 to
// 3 bytes, some ended CR LF, some LF: long on average, so that the index
// suits them.
std::string randomText(std::mt19937& rng, std::size_t lines) {
  std::string text;
  for (std::size_t i = 0; i < lines; ++i) {
    if (rng() % 8 == 0) {  // short lines of A and NUL: a key cut short ties its zero padding
      for (std::size_t n = rng() % 4; n > 0; --n) text += "A\0"[rng() % 2];
    } else {
      const std::size_t n = 100 + rng() % 200;
      for (std::size_t j = 0; j < n; ++j) text += "AB\x80\xff\0\r"[j < 6 ? rng() % 2 : rng() % 6];
    }
    text += rng() % 2 ? "\r\n" : "\n";
  }
  return text;
}

// The in-memory path on a board (the file is small), and the line-index
// path on the same file.
std::string plainSort(const testkit::Board& board, const std::string& options) {
  testkit::Session s(board);
  EXPECT_EQ(s.run(run_colat, {"IN.TXT", "PLAIN.TXT", options}), 0) << s.err;
  return board.read("PLAIN.TXT");
}

std::string indexedSort(const testkit::Board& board, const SortSpec& spec, std::size_t window,
                        unsigned threads) {
  const std::string path = board.path("IN.TXT");
  const std::uint64_t bytes = board.read("IN.TXT").size();
  std::optional<LineIndex> index = indexLines(path, bytes, spec, threads);
  EXPECT_TRUE(index.has_value());
  if (!index) return {};
  StringSink out;
  const std::size_t lines = index->start.size();
  EXPECT_EQ(sortByLineIndex(path, std::move(*index), out, spec, window, threads).records, lines);
  return out.text;
}

TEST(LineIndexSort, GivesTheBytesOfTheInMemorySort) {
  using namespace std::string_literals;
  std::mt19937 rng(5);
  const std::string body = randomText(rng, 1000);
  const std::string longLine(150, 'Q');
  struct Ending {
    const char* what;
    std::string tail;
  };
  const Ending endings[] = {
      {"a line end last", ""},
      {"a last line without its end", longLine},
      {"a last line ended by a lone CR", longLine + "\r"},
      {"a Ctrl-Z after a line end", "\x1a" + longLine + "\r\n"},
      {"a Ctrl-Z inside a line", longLine + "\r\x1a\r\nZZZ\r\n"},
  };
  struct Keys {
    std::string options;
    SortSpec spec;
  };
  const Keys keySets[] = {
      {"/+1,12", SortSpec{0, {{0, 12, false}}}},
      {"/-3,5/+1,40", SortSpec{0, {{2, 5, true}, {0, 40, false}}}},
      {"/+2,1/-7,20", SortSpec{0, {{1, 1, false}, {6, 20, true}}}},
  };
  for (const Ending& e : endings)
    for (const Keys& k : keySets) {
      SCOPED_TRACE(std::string(e.what) + ", keys " + k.options);
      testkit::Board board;
      const std::string input = body + e.tail;
      board.write("IN.TXT", input);
      const std::string expected = plainSort(board, k.options + "/Q");
      // Slices of the file and of its lines on threads meet anywhere in a line.
      for (std::size_t window : {std::size_t{1}, std::size_t{4000}, std::size_t{77777}, input.size()})
        for (unsigned threads : {1u, 7u})
          EXPECT_EQ(indexedSort(board, k.spec, window, threads), expected)
              << "window of " << window << ", " << threads << " threads";
    }
}

TEST(LineIndexSort, TakesOnlyLargeFilesOfLinesMuchLongerThanTheirKeys) {
  const std::uint64_t big = 64u << 20;
  EXPECT_TRUE(mayIndexLines(SortSpec{0, {{0, 12, false}}}, big));
  EXPECT_FALSE(mayIndexLines(SortSpec{0, {{0, 12, false}}}, 1u << 20));        // small
  EXPECT_FALSE(mayIndexLines(SortSpec{0, {}}, big));                           // the whole line
  EXPECT_FALSE(mayIndexLines(SortSpec{0, {{0, SortKey::ToEnd, false}}}, big));  // to each line's end
  EXPECT_FALSE(mayIndexLines(SortSpec{0, {{0, 256, false}}}, big));
  EXPECT_FALSE(mayIndexLines(SortSpec{24, {{0, 12, false}}}, big));  // fixed records

  testkit::Board board;
  std::string shortLines;
  for (int i = 0; i < 1000; ++i) shortLines += "line " + std::to_string(i) + "\r\n";
  board.write("IN.TXT", shortLines);
  EXPECT_FALSE(indexLines(board.path("IN.TXT"), shortLines.size(), SortSpec{0, {{0, 12, false}}}));
  board.write("IN.TXT", "");
  EXPECT_FALSE(indexLines(board.path("IN.TXT"), 0, SortSpec{0, {{0, 12, false}}}));
}

TEST(LineIndexSort, AnInputChangedMeanwhileStopsTheSort) {
  std::mt19937 rng(9);
  const std::string input = randomText(rng, 200);
  const SortSpec spec{0, {{0, 12, false}}};
  struct Change {
    const char* what;
    std::string after;
  };
  std::string keyChanged = input, lineMoved = input;
  keyChanged[input.find('\n') + 3] ^= 0x40;   // a key byte of the second line
  lineMoved.insert(input.find('\n'), "X");    // the first line one byte longer
  for (const Change& c : {Change{"a key", keyChanged}, Change{"a line end", lineMoved}}) {
    SCOPED_TRACE(c.what);
    testkit::Board board;
    board.write("IN.TXT", input);
    std::optional<LineIndex> index = indexLines(board.path("IN.TXT"), input.size(), spec);
    ASSERT_TRUE(index);
    board.write("IN.TXT", c.after);
    StringSink out;
    EXPECT_THROW(sortByLineIndex(board.path("IN.TXT"), std::move(*index), out, spec, 1 << 20), SortError);
  }
}

}  // namespace
}  // namespace colat
