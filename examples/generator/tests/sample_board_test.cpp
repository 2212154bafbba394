// The sample board in examples/board: its binary files are what the
// generator makes, and every program of the suite runs on a fresh copy of it
// to the end, with no file missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "examples/generator/sample_board.h"
#include "testkit/board.h"
#include "testkit/exec.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSampleBoard = KORVEN_SAMPLE_BOARD;

TEST(SampleBoard, HoldsTheGeneratorsFilesByteForByte) {
  testkit::Board made;
  korven::sample::WriteSampleBoard(made.dir());
  for (const auto& [name, bytes] : korven::sample::SampleBoardFiles()) {
    SCOPED_TRACE(name);
    std::ifstream in(kSampleBoard / name, std::ios::binary);
    ASSERT_TRUE(in) << "examples/make-board.sh remakes the board";
    const std::string stored((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(stored, bytes);
    EXPECT_EQ(made.read(name), bytes);
  }
}

struct Try {
  const char* program;
  std::vector<std::string> args;
  const char* keys;
};

// The commands of the README's "Try each program", with the keys that take
// each program through its job to the end.
const Try kTries[] = {
    {"membmgr", {"P"}, "Y"},
    {"flagswep", {}, "S7 8\rQ"},
    {"lvlshift", {}, "10\r20\rY\r"},
    {"tierset", {}, "10,12\r0,0\r"},
    {"readmrk", {}, "1024\r"},
    {"rostdump", {"USERS.TXT"}, ""},
    {"rostsync", {"C:\\", "C:\\NEIGHBOR\\"}, ""},
    {"catbuild", {}, ""},
    {"pathscan", {}, "5\rNNNN"},
    {"listvrfy", {}, "FMISSING.TXT\r"},
    {"listtrim", {}, "MISSING.LST\r"},
    {"intake", {"C:\\FILES\\UPLOADS\\*.*"}, ""},
    {"purglist", {}, "PURGE.LST\r"},
    {"postshft", {}, "1\r"},
    {"replylnk", {}, ""},
    {"postrelo", {}, "6\r2\r0\r"},
    {"penswap", {}, "IVO STERNE\rIVO STERN-WELLS\r"},
    {"callers", {}, "5200\r"},
    {"pkttidy", {"SUCCESS"}, ""},
    {"guidepak", {}, "MAINHELP\r"},
    {"areabild", {}, ""},
    {"phrasbnk", {}, ""},
    {"evntclok", {"12-31-26", "23:30"}, ""},
    {"tailcut", {}, "A text\x1a"},
    {"talyfeed", {}, "1\r"},
    {"tallyfix", {}, "MEGADEMO.ZIP\rN7\r\r\r"},
    {"xferrnk", {}, ""},
    {"fileveto", {}, "n\r"},
    {"loadplot", {}, " "},
    {"lineshar", {}, ""},
};

TEST(SampleBoard, EveryProgramRunsOnAFreshCopyWithNoFileMissing) {
  const std::regex missing("couldn't be found!|wasn't found!|file not found|not found!");
  for (const Try& t : kTries) {
    SCOPED_TRACE(t.program);
    testkit::Board board;
    fs::copy(kSampleBoard, board.dir(), fs::copy_options::recursive);
    const auto r = testkit::runExecutable(t.program, t.args, board.dir(), t.keys,
                                          {{"KORVEN_DRIVE_C", board.dir()}});
    EXPECT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_FALSE(std::regex_search(r.out, missing)) << r.out;
    EXPECT_FALSE(std::regex_search(r.err, missing)) << r.err;
  }
}

}  // namespace
