// The colat executable as the suite starts it: a real process, the command
// lines that the programs issue, DOS names on a temporary board.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/shell.h"
#include "testkit/board.h"
#include "testkit/exec.h"

namespace {

// Runs a command line as the interpreter would hand it to the program.
testkit::ExecResult colat(const testkit::Board& board, const std::string& line) {
  pc::CommandLine cl = pc::parseCommandLine(line);
  EXPECT_EQ(cl.program, "COLAT");
  // Drive C: is mapped to the board, so that C:\BBS\USERS in a command line means bbs/users on it.
  return testkit::runExecutable("colat", cl.args, board.dir(), "",
                                {{"KORVEN_DRIVE_C", board.dir()}});
}

std::vector<std::string> filesIn(const testkit::Board& board, const std::string& sub = "") {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(board.path(sub)))
    names.push_back(e.path().filename().string());
  // A directory is listed in no particular order; sorting lets the tests compare with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// A 24-byte catalogue sort record: name (12), first record, extra lines,
// category (2), date key YYMMDD (6).
std::string dirSortRecord(const std::string& name, char first, const std::string& category,
                          const std::string& date) {
  std::string r = name;
  r.resize(12, ' ');
  // The braced characters keep their NULs, where a C string would end at the first. The lengths
  // add up to 12 + 4 + 2 + 6 = 24, the /L24 of the command lines.
  r += std::string{first, '\0', '\0', '\0'} + category + date;
  return r;
}

TEST(ColatExec, CatalogueDateSortOnFixedRecords) {
  testkit::Board board;
  // Three records share the date 991231, so only the name key can order them: ALPHA, BETA, ZED.
  const std::string a = dirSortRecord("ZED.ZIP", 3, "01", "991231"),
                    b = dirSortRecord("ALPHA.ZIP", 4, "02", "000101"),
                    c = dirSortRecord("BETA.ARC", 5, "01", "991231"),
                    d = dirSortRecord("ALPHA.ZIP", 6, "03", "991231");
  board.write("dir.tmp", a + b + c + d);  // found whatever the case
  testkit::ExecResult r = colat(board, "COLAT DIR.TMP DIRSRT.TMP /L24 /-19,6 /+1,12 /Q");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  // Newest first (99 above 00, compared as text), then by name.
  EXPECT_EQ(board.read("DIRSRT.TMP"), d + c + a + b);
  EXPECT_EQ(board.read("dir.tmp"), a + b + c + d);
  // The exact listing also shows that no scratch file stays behind in the directory.
  EXPECT_EQ(filesIn(board), (std::vector<std::string>{"DIRSRT.TMP", "dir.tmp"}));
}

TEST(ColatExec, CatalogueIndexSortsKeepEqualKeysInOrder) {
  testkit::Board board;
  // With no date the record is 12 + 4 + 2 = 18 bytes, as /L18 expects.
  auto rec = [](const std::string& name, char n, const std::string& cat) {
    return dirSortRecord(name, n, cat, "").substr(0, 18);
  };
  const std::string a = rec("B.ZIP", 1, "02"), b = rec("A.ZIP", 2, "02"), c = rec("A.ZIP", 3, "01"),
                    d = rec("C.ZIP", 4, "01");
  board.write("SRTDIR.IND", a + b + c + d);
  ASSERT_EQ(colat(board, "COLAT SRTDIR.IND DIR.IND /L18 /+1,12 /Q").status, 0);
  // b and c are both A.ZIP and keep their input order, although c has the lower category: bytes
  // outside the key do not count.
  EXPECT_EQ(board.read("DIR.IND"), b + c + a + d);
  ASSERT_EQ(colat(board, "COLAT SRTDIR.IND SRTCATS.IND /L18 /+17,2 /+1,12 /Q").status, 0);
  // Category 01 comes first with c and d, then 02 with b and a, each pair ordered by name.
  EXPECT_EQ(board.read("SRTCATS.IND"), c + d + b + a);
}

TEST(ColatExec, UserSortInTheDataDirectory) {
  testkit::Board board;
  // The name is padded with spaces to the 31 bytes of the key before the tag fills the rest.
  // Filling in one step would put tag bytes into the key.
  auto user = [](const std::string& name, char tag) {
    std::string r = name;
    r.resize(31, ' ');
    r.resize(512, tag);
    return r;
  };
  const std::string sysop = user("SYSOP", '1'), zoe = user("ZOE ZED", '2'), al = user("AL ABLE", '3');
  board.write("bbs/users", sysop + zoe + al);
  // The file is lower case on disk and upper case in the command, so both the directory and the
  // name must be matched whatever the case.
  testkit::ExecResult r =
      colat(board, "COLAT C:\\BBS\\USERS C:\\BBS\\USERS.SRT /L512 /+1,31 /Q");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(board.read("bbs/USERS.SRT"), al + sysop + zoe);
  EXPECT_EQ(board.read("bbs/users"), sysop + zoe + al);
}

TEST(ColatExec, CheckerTextSortAndHelpIndexSort) {
  testkit::Board board;
  // The last line has no line end here but gets one in the output. Each line is 11 bytes, so the
  // 12-byte key is cut short at its end.
  board.write("TEMPDIR.$$1", "ZED     ZIP\r\nALPHA   ZIP\r\nBETA    ARC");
  // The redirection must be split off before the arguments reach the program, which refuses
  // unknown text glued to /Q.
  testkit::ExecResult r = colat(board, "COLAT TEMPDIR.$$1 TEMPDIR.$$2 /+1,12/Q>NUL");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(board.read("TEMPDIR.$$2"), "ALPHA   ZIP\r\nBETA    ARC\r\nZED     ZIP\r\n");

  auto topic = [](const std::string& key, char first) {
    std::string r = key;
    r.resize(20, ' ');
    return r + std::string{first, '\0', first, '\0'};
  };
  const std::string x = topic("MENU", 1), y = topic("FILES", 9), z = topic("CHAT", 5);
  board.write("HELP.IND", x + y + z);
  // The dollar signs are an ordinary file name and must arrive unexpanded.
  r = colat(board, "COLAT HELP.IND $$$$$$$$.TMP /L24 /+1,20 /Q");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(board.read("$$$$$$$$.TMP"), z + y + x);
}

TEST(ColatExec, ReplacesAnExistingOutputWhole) {
  testkit::Board board;
  board.write("IN.TXT", "b\r\na\r\n");
  // The old output is far longer than the 6 bytes that replace it, so any part of it that survived
  // would show in the comparison.
  board.write("OUT.TXT", std::string(5000, 'x'));
  testkit::ExecResult r = colat(board, "COLAT IN.TXT OUT.TXT /+1,1");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(board.read("OUT.TXT"), "a\r\nb\r\n");
  EXPECT_EQ(r.out, "COLAT: 2 records of IN.TXT sorted into OUT.TXT.\n");  // no /Q
}

TEST(ColatExec, MissingInputCreatesNoOutput) {
  testkit::Board board;
  // The board is empty, so the input cannot be found; the listing below must stay empty too, with
  // neither an output nor a scratch file.
  testkit::ExecResult r = colat(board, "COLAT DIR.TMP DIRSRT.TMP /L24 /-19,6 /+1,12 /Q");
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.err, "COLAT: Cannot open DIR.TMP: the file was not found. DIRSRT.TMP was not written.\n");
  EXPECT_TRUE(filesIn(board).empty());
}

// A torn last record (a USERS cut short by a full disk) is kept at the end of
// the output as it was, so the output is exactly as long as the input.
TEST(ColatExec, APartialLastRecordEndsTheOutputUnchanged) {
  testkit::Board board;
  // The torn record is 131 bytes long and starts with A, so it would come out first if it were
  // sorted as a record.
  const std::string torn = std::string(100, 'A') + std::string(31, '\x01');
  board.write("USERS", std::string(512, 'M') + std::string(512, 'B') + torn);
  board.write("USERS.SRT", "old output");
  testkit::ExecResult r = colat(board, "COLAT USERS USERS.SRT /L512 /+1,31 /Q");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(board.read("USERS.SRT"), std::string(512, 'B') + std::string(512, 'M') + torn);
  EXPECT_EQ(filesIn(board), (std::vector<std::string>{"USERS", "USERS.SRT"}));
}

TEST(ColatExec, BadCommandLinesAreRefusedWithTheUsage) {
  testkit::Board board;
  // The input exists, so a refusal can only come from the command line.
  board.write("IN", "");
  // The last line asks for columns 18 and 19 of an 18-byte record, one past its end.
  for (const char* line : {"COLAT", "COLAT IN", "COLAT IN OUT /Z", "COLAT IN OUT /L18 /+18,2"}) {
    SCOPED_TRACE(line);
    testkit::ExecResult r = colat(board, line);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("usage: COLAT input output"), std::string::npos) << r.err;
    EXPECT_FALSE(board.exists("OUT"));
  }
}

TEST(ColatExec, AnEmptyInputGivesAnEmptyOutput) {
  testkit::Board board;
  board.write("EMPTY.DAT", "");
  EXPECT_EQ(colat(board, "COLAT EMPTY.DAT SORTED.DAT /L24 /+1,12 /Q").status, 0);
  // Existence is checked on its own, since an output must be made even when there are no records
  // to write.
  EXPECT_TRUE(board.exists("SORTED.DAT"));
  EXPECT_EQ(board.read("SORTED.DAT"), "");
}

}  // namespace
