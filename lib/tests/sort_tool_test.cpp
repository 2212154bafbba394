// Starting the sort tool through the machine's command interpreter, with
// the command lines the programs issue.
#include "lib/sort_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testkit/board.h"

namespace {

// An 18-byte catalogue index record: name (12), first record, extra lines, category.
std::string indexRecord(const std::string& name, char first, const std::string& category) {
  std::string r = name;
  // A short name is padded with blanks and a longer one would be cut, so the category stays at
  // byte 17, where the /+17,2 key of the category sort looks.
  r.resize(12, ' ');
  // The braces build the string from four characters; a plain literal with zero bytes would end at
  // the first one.
  return r + std::string{first, '\0', '\0', '\0'} + category;
}

TEST(SortTool, CommandLinesAreTheProgramsOwn) {
  const std::pair<std::string, std::string> lines[] = {
      {korven::ColatUsersSortCommand("C:\\TAVRIN\\"),
       "COLAT C:\\TAVRIN\\USERS C:\\TAVRIN\\USERS.SRT /L512 /+1,31 /Q"},
      {korven::ColatUsersSortCommand(""), "COLAT USERS USERS.SRT /L512 /+1,31 /Q"},
      {std::string(korven::ColatCatalogueByDate), "COLAT DIR.TMP DIRSRT.TMP /L24 /-19,6 /+1,12 /Q"},
      {std::string(korven::ColatCatalogueByName), "COLAT SRTDIR.TMP DIRIND.TMP /L18 /+1,12 /Q"},
      {std::string(korven::ColatCatalogueByCategory),
       "COLAT SRTDIR.TMP SRTCATS.TMP /L18 /+17,2 /+1,12 /Q"},
      {std::string(korven::ColatCheckerNames), "COLAT TEMPDIR.$$1 TEMPDIR.$$2 /+1,12/Q>NUL"},
      {korven::ColatHelpIndexSortCommand("D:\\$$$$$$$$.IND", "D:\\$$$$$$$$.TMP"),
       "COLAT D:\\$$$$$$$$.IND D:\\$$$$$$$$.TMP /L24 /+1,20 /Q"},
  };
  for (const auto& [built, expected] : lines) EXPECT_EQ(built, expected);
}

TEST(SortTool, RunsTheSortInTheMachinesCurrentDirectory) {
  testkit::Board board;
  const std::string b = indexRecord("B.ZIP", 1, "02"), a = indexRecord("A.ZIP", 2, "01");
  board.write("DATA/srtdir.tmp", b + a);
  testkit::Session s(board);
  ASSERT_EQ(s.m().dos.changeDir("DATA"), 0);
  EXPECT_TRUE(korven::RunColat(s.m(), std::string(korven::ColatCatalogueByName)));
  EXPECT_EQ(board.read("DATA/DIRIND.TMP"), a + b);
  EXPECT_FALSE(board.exists("DIRIND.TMP"));
}

TEST(SortTool, DollarSignsAndTheNullDeviceReachTheToolAsWritten) {
  testkit::Board board;
  board.write("TEMPDIR.$$1", "ZED     ZIP\r\nALPHA   ZIP\r\n");
  testkit::Session s(board);
  // This command has no /L, and its records are lines ending in CR LF. NUL in the redirection is a
  // device, so no file of that name may appear.
  EXPECT_TRUE(korven::RunColat(s.m(), std::string(korven::ColatCheckerNames)));
  EXPECT_EQ(board.read("TEMPDIR.$$2"), "ALPHA   ZIP\r\nZED     ZIP\r\n");
  EXPECT_EQ(board.read("TEMPDIR.$$1"), "ZED     ZIP\r\nALPHA   ZIP\r\n");
  EXPECT_FALSE(board.exists("NUL"));
}

// The sorts the programs start are told that their caller flushes what it
// keeps of the output; another program the interpreter runs is not.
TEST(SortTool, TheSortIsToldThatItsCallerFlushesTheOutput) {
  testkit::Board board;
  board.write("TOOL/colat", "#!/bin/sh\nprintf '[%s]' \"$KORVEN_SORT_CALLER_FLUSHES\" >> \"$KORVEN_DRIVE_C/SEEN\"\n");
  std::filesystem::permissions(board.path("TOOL/colat"), std::filesystem::perms::owner_all);
  pc::MachineOptions options = board.options();
  options.suiteBinDir = board.path("TOOL");
  testkit::Session s(options);
  EXPECT_TRUE(korven::RunColat(s.m(), "COLAT A B"));
  EXPECT_EQ(korven::RunColatsTogether(s.m(), {"COLAT A B", "COLAT C D"}), std::vector<bool>(2, true));
  int status = 0;
  EXPECT_TRUE(s.m().shell.run("COLAT A B", status));
  EXPECT_EQ(board.read("SEEN"), "[1][1][1][]");
}

TEST(SortTool, AFailedSortStillRanAMissingToolDidNot) {
  testkit::Board board;
  {
    // No input: the tool runs and fails; the caller goes by the missing output.
    testkit::Session s(board);
    EXPECT_TRUE(korven::RunColat(s.m(), korven::ColatHelpIndexSortCommand("HELP.IND", "$$$$$$$$.TMP")));
    EXPECT_FALSE(board.exists("$$$$$$$$.TMP"));
  }
  {
    // What it said is kept for the caller to show, without its name.
    testkit::Session s(board);
    std::string reason = "stale";
    EXPECT_TRUE(korven::RunColat(s.m(), korven::ColatHelpIndexSortCommand("HELP.IND", "$$$$$$$$.TMP"), &reason));
    EXPECT_EQ(reason, "Cannot open HELP.IND: the file was not found. $$$$$$$$.TMP was not written.");
  }
  board.write("SRTDIR.TMP", indexRecord("A.ZIP", 1, "01"));
  pc::MachineOptions o = board.options();
  o.suiteBinDir = board.path("no-programs-here");
  pc::Machine bare(o);
  EXPECT_FALSE(korven::RunColat(bare, std::string(korven::ColatCatalogueByName)));
  EXPECT_FALSE(board.exists("DIRIND.TMP"));
  std::string reason = "stale";
  EXPECT_FALSE(korven::RunColat(bare, std::string(korven::ColatCatalogueByName), &reason));
  EXPECT_EQ(reason, "");
}

}  // namespace
