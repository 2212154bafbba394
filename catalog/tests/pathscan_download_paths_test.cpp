#include <gtest/gtest.h>

#include "catalog/download_paths.h"
#include "lib/startup.h"
#include "testkit/board.h"
#include "testkit/screen.h"

namespace {

using korven::Line25Paths;

// Both are file-wide because the entry point's fixed signature has no place for them. After a
// stop, this holds the paths gathered up to that moment.
std::vector<std::string> collected;
korven::DownloadPathRules rules;

int CollectFor(pc::Machine& m, const char* program) {
  collected.clear();
  korven::RunStartup(m, korven::StartupRowFor(program), [&](int number, korven::Config& cfg) {
    // The line number is passed on unfiltered; nothing here picks out 25 or 148.
    korven::CollectDownloadPaths(m, number, cfg, rules, collected);
  });
  return 0;
}
int RunPathscanStartup(pc::Machine& m, const std::vector<std::string>&) {
  return CollectFor(m, "PATHSCAN");
}

std::string Fields(int n) {
  std::string line;
  for (int i = 1; i <= n; ++i) line += (i > 1 ? ";" : "") + std::string("D") + std::to_string(i);
  return line;
}

struct PathsCase {
  std::string line25;
  Line25Paths form;
  std::vector<std::string> expected;
};

// An empty field counts as a path, even after a trailing semicolon, but an empty line gives no
// paths at all.
TEST(DownloadPaths, Line25FieldsAndTheLine148FileInOrder) {
  const std::vector<PathsCase> cases = {
      {"C:\\A\\; C:\\B ;C:\\C", Line25Paths::AddBackslash, {"C:\\A\\", "C:\\B\\", "C:\\C\\"}},
      {"C:\\A\\; C:\\B ;C:\\C", Line25Paths::AsTyped, {"C:\\A\\", "C:\\B", "C:\\C"}},
      {"C:\\A\\;;C:\\B;", Line25Paths::AddBackslash, {"C:\\A\\", "\\", "C:\\B\\", "\\"}},
      {"C:\\A\\;;C:\\B;", Line25Paths::AsTyped, {"C:\\A\\", "", "C:\\B", ""}},
      {"", Line25Paths::AddBackslash, {}},
  };
  for (const PathsCase& c : cases) {
    testkit::Board board;
    board.write("MORE.TXT", "E:\\UP\r\nF:\\X\\\r\n");
    auto lines = testkit::Board::standardConfig();
    lines[25] = c.line25;
    lines[148] = "MORE.TXT";
    board.config(lines, 150);
    rules = {.line25 = c.form};
    testkit::Session s(board);
    EXPECT_EQ(s.run(RunPathscanStartup), 0);
    std::vector<std::string> expected = c.expected;
    expected.push_back("E:\\UP");  // the file's lines are never corrected
    expected.push_back("F:\\X\\");
    EXPECT_EQ(collected, expected) << c.line25;
  }
  rules = {};
}

void ChirpStop(pc::Machine& m) {
  m.con.locate(12, 1);
  korven::PrintTooManyPaths(m);
}

TEST(DownloadPaths, NinetyNineInAllAndTheStopsPastThem) {
  struct Case {
    int line25Fields, fileLines;
    bool stops, line25Stop;
  };
  // The limit spans both sources: 97 + 2 is exactly 99 and passes, while with 98 + 2 the file's
  // second line is one too many.
  for (const Case c : {Case{99, 0, false, false}, Case{100, 0, true, true},
                       Case{97, 2, false, false}, Case{98, 2, true, false}}) {
    testkit::Board board;
    std::string file;
    for (int i = 0; i < c.fileLines; ++i) file += "X:\\F" + std::to_string(i) + "\\\r\n";
    board.write("MORE.TXT", file);
    auto lines = testkit::Board::standardConfig();
    lines[25] = Fields(c.line25Fields);
    lines[148] = "MORE.TXT";
    board.config(lines, 148);
    rules = {.line25 = Line25Paths::AddBackslash, .line25Stop = ChirpStop};
    testkit::Session s(board);
    EXPECT_EQ(s.run(RunPathscanStartup), 0);
    const std::string message = "You have too many download paths!  Only 99 are allowed.";
    if (!c.stops) {
      EXPECT_EQ(collected.size(), std::size_t(c.line25Fields + c.fileLines));
      EXPECT_TRUE(s.m().speaker.log().empty());
      continue;
    }
    if (c.line25Stop) {
      EXPECT_EQ(testkit::rowText(s.m(), 12), message);
      EXPECT_TRUE(collected.empty());
    } else {
      // The standard stop: a beep, an empty line, the message, an empty line.
      EXPECT_FALSE(s.m().speaker.log().empty());
      EXPECT_EQ(testkit::rowText(s.m(), 2), message);  // the line end after the clear's home
      EXPECT_EQ(testkit::cursor(s.m()).row, 4);
      // The 98 fields and the file's first line were kept before the stop.
      EXPECT_EQ(collected.size(), 99u);
    }
  }
  rules = {};
}

}  // namespace
