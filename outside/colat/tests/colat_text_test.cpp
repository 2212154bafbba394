// Text sorts in-process on a board: the input read as the suite reads DOS
// text, the output written with CR LF line ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/board.h"

int run_colat(pc::Machine& m, const std::vector<std::string>& args);

namespace {

TEST(ColatText, LinesOfADosTextFile) {
  using namespace std::string_literals;
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"\x1a", ""},
      {"pear\r\napple\r\nfig\r\n", "apple\r\nfig\r\npear\r\n"},
      {"pear\r\napple\r\nfig", "apple\r\nfig\r\npear\r\n"},  // the last line gets its end
      {"pear\napple\n", "apple\r\npear\r\n"},                 // LF lines come out CR LF
      {"pear\r\napple\r\n\x1a\0junk\r\n"s, "apple\r\npear\r\n"},  // Ctrl-Z ends the text
      {"b\r\n\r\na\r\n", "\r\na\r\nb\r\n"},                   // an empty line is a record
      {"b\rx\r\na\r\n", "a\r\nb\rx\r\n"},                     // a CR inside a line is data
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(::testing::PrintToString(in));
    testkit::Board board;
    board.write("IN.TXT", in);
    testkit::Session s(board);
    EXPECT_EQ(s.run(run_colat, {"IN.TXT", "OUT.TXT", "/+1,12/Q"}), 0) << s.err;
    EXPECT_EQ(board.read("OUT.TXT"), out);
    EXPECT_EQ(board.read("IN.TXT"), in);
  }
}

// The input may be the output: it is read whole before the output takes its name.
TEST(ColatText, SortsAFileOntoItself) {
  testkit::Board board;
  board.write("NAMES.TXT", "c\r\nb\r\na\r\n");
  testkit::Session s(board);
  EXPECT_EQ(s.run(run_colat, {"names.txt", "NAMES.TXT", "/Q"}), 0) << s.err;
  EXPECT_EQ(board.read("NAMES.TXT"), "a\r\nb\r\nc\r\n");
}

}  // namespace
