// POSTSHFT and the other programs of the suite on one board, as real
// processes: while POSTSHFT runs, it holds the message base and USERS, so
// every program that writes them is refused and changes nothing; POSTSHFT
// and PKTTIDY started together end as one of them run after the other.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testkit/board.h"
#include "testkit/exec.h"
#include "testkit/keys_script.h"
#include "testkit/screen.h"

int run_postshft(pc::Machine&, const std::vector<std::string>&);

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

void CopySampleBoard(const testkit::Board& board) {
  fs::copy(KORVEN_SAMPLE_BOARD, board.dir(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Every file of the board but the printer's.
Files BoardFiles(const testkit::Board& board) {
  Files files = board.files();
  files.erase("LPT1.TXT");
  return files;
}

std::map<std::string, std::string> Env(const testkit::Board& board) {
  return {{"KORVEN_DRIVE_C", board.dir()}};
}

// The writers of USERS and of the message base, with the keys that take each
// through its job on the sample board.
const testkit::ExecRun kWriters[] = {
    {"postshft", {}, "", "1\r", {}},
    {"replylnk", {}, "", "", {}},
    {"postrelo", {}, "", "6\r2\r0\r", {}},
    {"penswap", {}, "", "IVO STERNE\rIVO STERN-WELLS\r", {}},
    {"callers", {}, "", "5200\r", {}},
    {"pkttidy", {"SUCCESS"}, "", "", {}},
    {"membmgr", {"P"}, "", "Y", {}},
    {"flagswep", {}, "", "S7 8\rQ", {}},
    {"lvlshift", {}, "", "10\r20\rY\r", {}},
    {"tierset", {}, "", "10,12\r0,0\r", {}},
    {"readmrk", {}, "", "1024\r", {}},
    {"rostsync", {"C:\\", "C:\\NEIGHBOR\\"}, "", "", {}},
    {"fileveto", {}, "", "n\r", {}},
};

// Runs every writer on the board, each of which must be refused and change
// nothing.
void ExpectEveryWriterRefused(const testkit::Board& board) {
  const Files before = BoardFiles(board);
  for (const testkit::ExecRun& run : kWriters) {
    SCOPED_TRACE(run.name);
    const auto r = testkit::runExecutable(run.name, run.args, board.dir(), run.input, Env(board));
    EXPECT_EQ(BoardFiles(board), before);
    // Refused in order: not an input that ran out, and the held file named.
    EXPECT_NE(r.status, 3) << r.err;
    const std::string said = r.out + r.err;
    bool named = false;
    for (const char* held : {"USERS", "MESSAGES.IND", "MESSAGES.TXT", "MSGINDEX.IND"})
      named = named || said.find(held) != std::string::npos;
    EXPECT_TRUE(named) << said;
  }
}

TEST(PostshftSharing, EveryWriterOfTheBaseIsRefusedWhilePostshftRuns) {
  testkit::Board board;
  CopySampleBoard(board);
  testkit::Board renumbered;
  CopySampleBoard(renumbered);
  ASSERT_EQ(testkit::runExecutable("postshft", {}, renumbered.dir(), "1\r", Env(renumbered)).status, 0);

  testkit::Session s(board);
  // At the start-number prompt every file is held.
  bool tried = false;
  s.m().setKeys(testkit::keysAfter(
      [&] {
        tried = true;
        ExpectEveryWriterRefused(board);
      },
      "1{Enter}"));
  EXPECT_EQ(s.run(run_postshft), 0);
  EXPECT_TRUE(tried);
  EXPECT_EQ(testkit::rowText(s.m(), 22), "POSTSHFT Completed.");
  EXPECT_EQ(BoardFiles(board), BoardFiles(renumbered));
}

TEST(PostshftSharing, TheNewFilesStayHeldUntilTheRunEnds) {
  // Between the replacement of MESSAGES.IND and the end of the run, the new
  // headers are in place but the pointers not yet written: a second run
  // must not start on that base.
  testkit::Board board;
  CopySampleBoard(board);
  testkit::Session s(board, "1{Enter}");
  bool tried = false;
  s.m().dos.setIoHook([&] {
    if (tried || board.exists("MESSAGES.SHF") || !board.exists("POSTSHFT.JNL")) return;
    tried = true;
    for (const char* name : {"postshft", "replylnk"}) {
      const auto r = testkit::runExecutable(name, {}, board.dir(), "1\r", Env(board));
      EXPECT_NE(r.status, 3) << name;
      const std::string said = r.out + r.err;
      EXPECT_TRUE(said.find("MESSAGES.IND") != std::string::npos ||
                  said.find("MSGINDEX.IND") != std::string::npos)
          << name << said;
    }
  });
  EXPECT_EQ(s.run(run_postshft), 0);
  EXPECT_TRUE(tried);
  testkit::Board renumbered;
  CopySampleBoard(renumbered);
  testkit::runExecutable("postshft", {}, renumbered.dir(), "1\r", Env(renumbered));
  EXPECT_EQ(BoardFiles(board), BoardFiles(renumbered));
}

TEST(PostshftSharing, PostshftAndPkttidyTogetherEndAsOneAfterTheOther) {
  const testkit::ExecRun postshft{"postshft", {}, "", "1\r", {}};
  const testkit::ExecRun pkttidy{"pkttidy", {"SUCCESS"}, "", "", {}};
  auto serial = [&](const testkit::ExecRun& first, const testkit::ExecRun& second) {
    testkit::Board b;
    CopySampleBoard(b);
    for (const testkit::ExecRun* run : {&first, &second})
      EXPECT_EQ(testkit::runExecutable(run->name, run->args, b.dir(), run->input, Env(b)).status, 0);
    return BoardFiles(b);
  };
  const Files renumberedFirst = serial(postshft, pkttidy);
  const Files tidiedFirst = serial(pkttidy, postshft);

  for (uint32_t round = 1; round <= 8; ++round) {
    SCOPED_TRACE(round);
    testkit::Board board;
    CopySampleBoard(board);
    std::vector<testkit::ExecRun> runs = {postshft, pkttidy};
    for (auto& run : runs) {
      run.cwd = board.dir();
      run.env = Env(board);
    }
    // Offsets within a run's length, so that most rounds overlap.
    const auto results = testkit::runConcurrently(runs, round, 5000);
    // A refused run says so, and the same command run again afterwards
    // finishes its job.
    for (std::size_t i = 0; i < runs.size(); ++i) {
      if (results[i].status == 0) continue;
      EXPECT_EQ(results[i].status, 1) << runs[i].name << results[i].out;
      EXPECT_NE(results[i].out.find("access was denied"), std::string::npos)
          << runs[i].name << results[i].out;
      const auto again = testkit::runExecutable(runs[i].name, runs[i].args, board.dir(),
                                                runs[i].input, Env(board));
      EXPECT_EQ(again.status, 0) << runs[i].name << again.out;
    }
    const Files now = BoardFiles(board);
    EXPECT_TRUE(now == renumberedFirst || now == tidiedFirst);
  }
}

}  // namespace
