#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "catalog/catalog_records.h"
#include "catalog/purglist.h"
#include "catalog/tests/pathscan_late_key.h"
#include "platform/numbers.h"
#include "testkit/board.h"
#include "testkit/exec.h"
#include "testkit/screen.h"

// Declared outside the unnamed namespace so that it links to the program's entry; inside, it would
// name a different function with no definition.
int run_purglist(pc::Machine& m, const std::vector<std::string>& args);

namespace {

using catalog_test::SetLateKeys;

// However wide the gap between name and extension, it becomes a single dot; leading blanks are
// dropped, and a name without an extension gets no dot.
TEST(Purglist, ListedNames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"FOO      ZIP", "FOO.ZIP"},          // the padded name of the checker's list
      {"FOO.ZIP", "FOO.ZIP"},
      {"  FOO.ZIP   and a comment", "FOO.ZIP"},
      {"ABCDEFGH TXTX", "ABCDEFGH.TXT"},  // only the first 12 characters
      {"README", "README"},
      {"A        B", "A.B"},
      {"", ""},
  };
  for (const auto& [line, name] : cases) EXPECT_EQ(korven::PurgeListFileName(line), name);
}

// Line 25: DL1 and DL2 without its backslash; the line-148 file adds DL3.
void MakeBoard(testkit::Board& board, const std::string& list) {
  for (const char* dir : {"DL1", "DL2", "DL3"}) board.mkdir(dir);
  board.write("PATHS.LST", "C:\\DL3\\\r\n");
  auto lines = testkit::Board::standardConfig();
  lines[25] = "C:\\DL1\\;C:\\DL2";
  lines[148] = "PATHS.LST";
  board.config(lines, 148);
  board.write("LIST.TXT", list);
}

TEST(Purglist, DeletesFromTheFirstPathThatHoldsEachName) {
  testkit::Board board;
  MakeBoard(board, "BOTH     ZIP\r\nPADDED   TXT   comment\r\nONLY2.ZIP\r\nMISSING.ZIP\r\nRO.ZIP\r\n");
  board.write("DL1/BOTH.ZIP", "12345");
  board.write("DL3/BOTH.ZIP", "1234567");
  board.write("DL3/PADDED.TXT", "1234567");
  board.write("DL2/ONLY2.ZIP", "x");
  board.write("DL1/RO.ZIP", "read-only");
  chmod(board.path("DL1/RO.ZIP").c_str(), 0444);
  testkit::Session s(board);
  SetLateKeys(s.m(), "list.txt{Enter}");
  // RO.ZIP could not be deleted: the run goes on, and its status says so.
  EXPECT_EQ(s.run(run_purglist), 1);

  EXPECT_EQ(testkit::rowText(s.m(), 3),
            "What's the name of the file containing the list of files to be deleted?");
  EXPECT_EQ(testkit::rowText(s.m(), 4), "list.txt");
  const std::vector<std::string> expected = {
      "C:\\DL1\\BOTH.ZIP",
      "C:\\DL3\\PADDED.TXT",
      "ONLY2.ZIP not found.",  // DL2 lacks its backslash: nothing is ever found there
      "MISSING.ZIP not found.",
      "C:\\DL1\\RO.ZIP couldn't be deleted.",
      "",
  };
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(testkit::rowText(s.m(), int(6 + i)), expected[i]) << i;
  EXPECT_EQ(testkit::rowText(s.m(), 22),
            "PURGLIST completed.  2 files were deleted freeing up 12 bytes.");
  EXPECT_EQ(testkit::rowText(s.m(), 25), "");

  EXPECT_FALSE(board.exists("DL1/BOTH.ZIP"));
  EXPECT_TRUE(board.exists("DL3/BOTH.ZIP"));  // only the first path's copy
  EXPECT_FALSE(board.exists("DL3/PADDED.TXT"));
  EXPECT_TRUE(board.exists("DL2/ONLY2.ZIP"));
  EXPECT_TRUE(board.exists("DL1/RO.ZIP"));
}

TEST(Purglist, AKeyStopsAfterTheCurrentNameOrBeforeTheFirst) {
  struct Case {
    std::string list;
    int keyAtPoll;
    int deleted;
  };
  // Polls count from 1, and 0 means that no key comes. With one poll before each name, a key at
  // poll 1 leaves both files, a key at poll 2 comes when A.ZIP is already gone, and without a key
  // both go.
  for (const Case& c : {Case{"", 0, 0}, Case{"A.ZIP\r\nB.ZIP\r\n", 1, 0},
                        Case{"A.ZIP\r\nB.ZIP\r\n", 2, 1}, Case{"A.ZIP\r\nB.ZIP\r\n", 0, 2}}) {
    testkit::Board board;
    MakeBoard(board, c.list);
    board.write("DL1/A.ZIP", "aa");
    board.write("DL1/B.ZIP", "bb");
    testkit::Session s(board);
    SetLateKeys(s.m(), "LIST.TXT{Enter}", c.keyAtPoll);
    EXPECT_EQ(s.run(run_purglist), 0);
    // intText brings its own leading blank, so the text before it ends in one blank or none. Each
    // file holds 2 bytes.
    EXPECT_EQ(testkit::rowText(s.m(), 22),
              "PURGLIST completed. " + pc::intText(c.deleted) +
                  " files were deleted freeing up" + pc::intText(2 * c.deleted) + " bytes.");
    EXPECT_EQ(board.exists("DL1/A.ZIP"), c.deleted < 1);
    EXPECT_EQ(board.exists("DL1/B.ZIP"), c.deleted < 2);
    EXPECT_EQ(testkit::rowText(s.m(), 6), c.deleted > 0 ? "C:\\DL1\\A.ZIP" : "");
  }
}

TEST(Purglist, Stops) {
  {
    testkit::Board board;
    MakeBoard(board, "");
    testkit::Session s(board, "NOLIST.TXT{Enter}");
    EXPECT_EQ(s.run(run_purglist), 0);
    EXPECT_EQ(testkit::rowText(s.m(), 12),
              "File NOLIST.TXT couldn't be found!  PURGLIST terminated.");
  }
  {
    // Another program holds the file open: its length cannot be read unshared.
    // The stop follows the lines shown before it, row 12's included.
    testkit::Board board;
    std::string list;
    for (int i = 1; i <= 7; ++i) list += "GONE" + std::to_string(i) + ".ZIP\r\n";
    MakeBoard(board, list + "HELD.ZIP\r\n");
    board.write("DL1/HELD.ZIP", "held");
    testkit::Session s(board);
    SetLateKeys(s.m(), "LIST.TXT{Enter}");
    int error = 0;
    pc::Dos other(board.options().dos);
    auto held = other.open("C:\\DL1\\HELD.ZIP", pc::Access::Read, pc::Share::Shared, error);
    ASSERT_TRUE(held);
    EXPECT_EQ(s.run(run_purglist), 1);
    EXPECT_EQ(testkit::rowText(s.m(), 12), "GONE7.ZIP not found.");
    EXPECT_EQ(testkit::rowText(s.m(), 13), "");
    EXPECT_EQ(testkit::rowText(s.m(), 14),
              "C:\\DL1\\HELD.ZIP couldn't be opened (DOS error 5).  PURGLIST terminated.");
    EXPECT_EQ(s.m().speaker.log().size(), 1u);
    EXPECT_TRUE(board.exists("DL1/HELD.ZIP"));
    // The halt line drawn before the first name stays on the stopped screen.
    EXPECT_EQ(testkit::cells(s.m(), 25, 28, 23), " Press ANY Key to Halt ");
    EXPECT_EQ(testkit::attrAt(s.m(), 25, 1), 0x17);
    EXPECT_EQ(testkit::attrAt(s.m(), 25, 28), 0x71);
  }
}

TEST(Purglist, ANameThatReachesOutsideItsDownloadPathIsNotFound) {
  // The user database at the root, a subdirectory's file, another path's,
  // a drive-relative name, devices and wildcards: none is a file of DL1 itself.
  const std::vector<std::string> names = {"..\\USERS",   "../USERS",    "SUB\\IN.TXT",
                                          "SUB/IN.TXT",  "..\\DL3\\X", "\\USERS",
                                          "C:USERS",     "NUL",         "CON",
                                          "PRN",         "*.ZIP",       "IN?.TXT"};
  std::string list;
  for (const std::string& name : names) list += name + "\r\n";
  testkit::Board board;
  MakeBoard(board, list);
  board.write("USERS", std::string(5120, 'u'));
  board.write("DL1/SUB/IN.TXT", "in");
  board.write("DL1/IN1.TXT", "in");
  board.write("DL1/A.ZIP", "zip");
  board.write("DL3/X", "x");
  const auto before = board.files();
  testkit::Session s(board);
  SetLateKeys(s.m(), "LIST.TXT{Enter}");
  EXPECT_EQ(s.run(run_purglist), 0);
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(testkit::rowText(s.m(), int(6 + i)), names[i] + " not found.");
  EXPECT_EQ(testkit::rowText(s.m(), 22),
            "PURGLIST completed.  0 files were deleted freeing up 0 bytes.");
  EXPECT_EQ(board.files(), before);
}

TEST(Purglist, TheFreedTotalGoesBeyondThirtyTwoBits) {
  testkit::Board board;
  MakeBoard(board, "BIG1.IMG\r\nBIG2.IMG\r\n");
  for (const char* name : {"DL1/BIG1.IMG", "DL3/BIG2.IMG"}) {
    board.write(name, "");
    std::filesystem::resize_file(board.path(name), std::uintmax_t(3) << 30);
  }
  testkit::Session s(board);
  SetLateKeys(s.m(), "LIST.TXT{Enter}");
  EXPECT_EQ(s.run(run_purglist), 0);
  EXPECT_EQ(testkit::rowText(s.m(), 22),
            "PURGLIST completed.  2 files were deleted freeing up 6442450944 bytes.");
}

TEST(PurglistExecutable, DeletesTheListedFile) {
  testkit::Board board;
  MakeBoard(board, "GONE     ZIP\r\n");
  board.write("DL3/GONE.ZIP", "0123456789");
  // The process gets its keys from the input text, with \r as Enter, and its drive C from
  // KORVEN_DRIVE_C.
  const testkit::ExecResult r = testkit::runExecutable("purglist", {}, board.dir(), "LIST.TXT\r",
                                                       {{"KORVEN_DRIVE_C", board.dir()}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\nC:\\DL3\\GONE.ZIP\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("PURGLIST completed.  1 files were deleted freeing up 10 bytes."),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(board.exists("DL3/GONE.ZIP"));
}

}  // namespace
