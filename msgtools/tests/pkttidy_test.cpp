/*
 * Runs run_pkttidy against a control file built byte by byte and checks what it leaves on the
 * board: the pointers in MESSAGES.TXT or USERS, the packet, and PKTTIDY.DAT itself. The target in
 * the control file selects the pointer's place, 0 for the base header and another number for a
 * USERS record, and the first argument decides whether pointers are stored at all. Packet and
 * control file go last, so a run that stops early can be repeated with the same command. Files are
 * built by the same helpers before and after, so stray changes show. No screen is read here, since
 * the tool's lines are captured from its output stream.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "msgtools/tests/message_header_bytes.h"
#include "testkit/board.h"
#include "testkit/exec.h"

int run_pkttidy(pc::Machine&, const std::vector<std::string>&);

namespace {

using msgtest::HostBytes;
using msgtest::Le32;

// Keeps the low 16 bits, low byte first, so -1 becomes FF FF, which is how a negative record
// number gets into an entry.
std::string Le16(int v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }

// The defaults describe a base with nothing to store: pointer 0, and record number -1 for no
// record.
struct Entry {
  std::string baseDir;
  int32_t newHmp = 0;
  int userRecNo = -1;
};

// 0 PktEntryCount, 2 PktTarget, 4 PktNameLength, 6 PktFileName, then the
// 560-byte entries: 0 BaseDir with its NUL, 522 NewHMP, 526 UserRecNo, 528
// 32 bytes that are not read.
std::string ControlFile(int target, const std::string& packet, const std::vector<Entry>& entries) {
  // The counts are taken from the arguments, so they agree with the contents. Tests that need a
  // false count patch the first six bytes afterwards.
  std::string file = Le16(int(entries.size())) + Le16(target) + Le16(int(packet.size())) + packet;
  for (const Entry& e : entries) {
    // 522 + 4 + 2 + 32 makes the 560 bytes of an entry. The directory has to stay below 522
    // characters, or the unsigned subtraction wraps.
    file += e.baseDir + std::string(522 - e.baseDir.size(), '\0') + Le32(e.newHmp) +
            Le16(e.userRecNo) + HostBytes(32, 9);
  }
  return file;
}

// The base header (CallerCount at 31, SysopHMP at 35) and a record of text.
std::string MessagesTxt(int32_t sysopHmp, int seed) {
  // 31 + 4 + 4 + 89 bytes form the 128-byte header. The caller count depends on the seed, so bases
  // built with different seeds differ there too.
  return HostBytes(31, seed) + Le32(1000 + seed) + Le32(sysopHmp) + HostBytes(89, seed + 1) +
         HostBytes(128, seed + 2);
}

// USERS records with the HMP at 79.
std::string Users(const std::vector<int32_t>& hmps, int seed) {
  std::string file;
  for (int32_t hmp : hmps) {
    // 79 + 4 + 429 gives records of 512 bytes. The seed moves on by 2 each time, so a pointer
    // written into the wrong record, or a record copied over another, is seen.
    file += HostBytes(79, seed) + Le32(hmp) + HostBytes(429, seed + 1);
    seed += 2;
  }
  return file;
}

class Pkttidy : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* dir : {"BASE0", "BASE1", "BASE2", "BASE3", "OUT"}) board.mkdir(dir);
  }
  // Output and beeps are copied into the fixture because the session ends with this call. The
  // files stay on the board for the checks and for a second run.
  int Run(const std::vector<std::string>& args) {
    testkit::Session s(board);
    std::ostringstream out;
    s.m().out = &out;
    const int code = s.run(run_pkttidy, args);
    output = out.str();
    beeps = s.m().speaker.beeps();
    return code;
  }

  testkit::Board board;
  std::string output;
  int beeps = 0;
};

TEST_F(Pkttidy, StoresTheOperatorsPointersOnSuccessOnly) {
  const struct {
    std::vector<std::string> args;
    bool success;
  } cases[] = {
      {{"SUCCESS"}, true},     {{"success", "ignored"}, true}, {{"SuCcEsS"}, true},
      {{"SUCCESSFUL"}, false}, {{"FAILURE"}, false},           {{}, false},
  };
  for (const auto& c : cases) {
    const std::string name = c.args.empty() ? "no argument" : c.args[0];
    // The files are written anew for each case, since the case before may have changed the
    // pointers and has removed the packet and the control file.
    for (int b = 0; b <= 3; ++b) {
      board.write("BASE" + std::to_string(b) + "/MESSAGES.TXT", MessagesTxt(10 + b, b * 3));
      board.write("BASE" + std::to_string(b) + "/USERS", Users({5, 6}, b * 5));
    }
    board.write("OUT/PKT.QWK", "packet");
    // The name ends at its first NUL; a base with no files is passed over.
    board.write("PKTTIDY.DAT", ControlFile(0, std::string("C:\\OUT\\PKT.QWK\0old", 18),
                                           {{"C:\\BASE0\\", 900},
                                            {"C:\\BASE1\\", 500, 4},
                                            {"C:\\BASE2\\", 0},
                                            {"C:\\NOWHERE\\", 700},
                                            {"C:\\OUT\\", 700},
                                            {"BASE3\\", -2}}));
    // A reported failure is still a completed run: status 0, with the packet and the control file
    // removed as on success.
    EXPECT_EQ(Run(c.args), 0) << name;
    EXPECT_EQ(output, c.success ? "Successful indication\r\n" : "Failure indication\r\n") << name;
    EXPECT_FALSE(board.exists("OUT/PKT.QWK")) << name;
    EXPECT_FALSE(board.exists("PKTTIDY.DAT")) << name;
    EXPECT_FALSE(board.exists("NOWHERE")) << name;
    EXPECT_FALSE(board.exists("OUT/MESSAGES.TXT")) << name;  // never created
    // Entry 0 asks for 900 here and is passed over even on success. The entries after it are the
    // ones applied.
    EXPECT_EQ(board.read("BASE0/MESSAGES.TXT"), MessagesTxt(10, 0)) << name;  // entry 0
    EXPECT_EQ(board.read("BASE1/MESSAGES.TXT"), MessagesTxt(c.success ? 500 : 11, 3)) << name;
    EXPECT_EQ(board.read("BASE2/MESSAGES.TXT"), MessagesTxt(12, 6)) << name;  // NewHMP 0
    // A negative pointer is stored like any other value other than 0, and the directory may be
    // given without a drive.
    EXPECT_EQ(board.read("BASE3/MESSAGES.TXT"), MessagesTxt(c.success ? -2 : 13, 9)) << name;
    for (int b = 0; b <= 3; ++b)
      EXPECT_EQ(board.read("BASE" + std::to_string(b) + "/USERS"), Users({5, 6}, b * 5)) << name;
  }
}

TEST_F(Pkttidy, StoresACallersPointerInTheRecordEachBaseNames) {
  board.write("BASE1/USERS", Users({1, 2, 3}, 10));
  board.write("BASE2/USERS", Users({1, 2, 3}, 20));
  board.write("BASE3/USERS", Users({1, 2}, 30));
  board.write("BASE0/USERS", Users({1, 2}, 40));
  board.write("BASE1/MESSAGES.TXT", MessagesTxt(77, 1));
  // 512 + 300 bytes: record 1 is whole and record 2 is cut off, so an entry naming record 2 must
  // not write there or lengthen the file.
  const std::string shortUsers = Users({1}, 50) + HostBytes(300, 60);
  board.mkdir("BASE4");
  board.write("BASE4/USERS", shortUsers);
  // Each pointer of 900 stands in an entry that cannot be applied, so a 900 in a file means a
  // check was missed. The last entry, 950, shows that the run goes on after all the skipped ones.
  board.write("PKTTIDY.DAT", ControlFile(3, "C:\\OUT\\NONE.QWK",
                                         {{"C:\\BASE0\\", 800, 1},
                                          {"C:\\BASE1\\", 800, 3},
                                          {"C:\\BASE2\\", 900, -1},  // no record in that base
                                          {"C:\\BASE2\\", 0, 2},     // written back unchanged
                                          {"C:\\BASE3\\", 900, 3},   // past the last record
                                          {"C:\\BASE3\\", 900, 0},
                                          {"C:\\BASE4\\", 900, 2},  // only part of a record
                                          {"C:\\BASE3\\", 900, -2},
                                          {"C:\\BASE3\\", 900, -32768},
                                          {"C:\\OUT\\", 900, 1},  // no USERS there
                                          {"C:\\BASE3\\", 950, 1}}));
  EXPECT_EQ(Run({"SUCCESS"}), 0);
  EXPECT_EQ(output, "Successful indication\r\n");
  EXPECT_EQ(board.read("BASE0/USERS"), Users({1, 2}, 40));
  // Record numbers start at 1: number 3 reaches the third and last record, and its neighbours keep
  // their pointers.
  EXPECT_EQ(board.read("BASE1/USERS"), Users({1, 2, 800}, 10));
  EXPECT_EQ(board.read("BASE1/MESSAGES.TXT"), MessagesTxt(77, 1));
  EXPECT_EQ(board.read("BASE2/USERS"), Users({1, 2, 3}, 20));
  EXPECT_EQ(board.read("BASE3/USERS"), Users({950, 2}, 30));
  EXPECT_EQ(board.read("BASE4/USERS"), shortUsers);
  EXPECT_FALSE(board.exists("OUT/USERS"));
  EXPECT_FALSE(board.exists("PKTTIDY.DAT"));
}

TEST_F(Pkttidy, KeepsTheCallerCountThatTheHostWritesMeanwhile) {
  board.write("BASE1/MESSAGES.TXT", MessagesTxt(1, 1));
  board.write("PKTTIDY.DAT", ControlFile(0, "", {{"C:\\BASE0\\", 5}, {"C:\\BASE1\\", 500}}));
  testkit::Session s(board);
  std::ostringstream out;
  s.m().out = &out;
  // The host counts a caller before every file access of the program.
  int32_t counted = 5000;
  // The hook reads the whole base, raises the count and writes it back, leaving the pointer as it
  // finds it. A tool that wrote back a header read earlier would return the count to an older
  // value.
  s.m().dos.setIoHook([&] {
    std::string base = board.read("BASE1/MESSAGES.TXT");
    base.replace(31, 4, Le32(++counted));
    board.write("BASE1/MESSAGES.TXT", base);
  });
  EXPECT_EQ(s.run(run_pkttidy, {"SUCCESS"}), 0);
  std::string expected = MessagesTxt(500, 1);
  // The counter's final value is expected, so even a count made just before the last access has to
  // survive.
  expected.replace(31, 4, Le32(counted));
  EXPECT_EQ(board.read("BASE1/MESSAGES.TXT"), expected);
}

TEST_F(Pkttidy, NothingIsAppliedFromASingleEntryOrToAShortBaseHeader) {
  board.write("BASE1/MESSAGES.TXT", std::string(100, 'x'));
  board.write("BASE2/MESSAGES.TXT", "");
  for (const auto& entries :
       std::vector<std::vector<Entry>>{{{"C:\\BASE1\\", 5}},
                                       {{"C:\\BASE0\\", 5}, {"C:\\BASE1\\", 5}, {"C:\\BASE2\\", 5}},
                                       {}}) {
    board.write("PKTTIDY.DAT", ControlFile(0, "", entries));
    // Bases that are too short are skipped, not treated as faults: status 0, and the control file
    // is removed.
    EXPECT_EQ(Run({"SUCCESS"}), 0);
    EXPECT_EQ(output, "Successful indication\r\n");
    EXPECT_EQ(board.read("BASE1/MESSAGES.TXT"), std::string(100, 'x'));
    EXPECT_EQ(board.read("BASE2/MESSAGES.TXT"), "");
    EXPECT_FALSE(board.exists("PKTTIDY.DAT"));
  }
}

TEST_F(Pkttidy, ExitCodesOfTheControlFile) {
  EXPECT_EQ(Run({"SUCCESS"}), 1);
  EXPECT_EQ(output, "PKTTIDY.DAT file not found\r\n");
  EXPECT_EQ(beeps, 0);

  // A control file that cannot be deleted: the work is done, the code is 255.
  board.write("OUT/P.QWK", "packet");
  board.write("BASE1/MESSAGES.TXT", MessagesTxt(1, 1));
  board.write("PKTTIDY.DAT",
              ControlFile(0, "C:\\OUT\\P.QWK", {{"C:\\BASE0\\", 5}, {"C:\\BASE1\\", 6}}));
  // On Linux the mode of a file does not prevent its removal, which depends on the directory. The
  // refusal expected below therefore comes from the platform layer, which treats a write-protected
  // file as DOS does.
  ASSERT_EQ(::chmod(board.path("PKTTIDY.DAT").c_str(), 0444), 0);
  // Status 255 sets this apart from the stops with status 1: the pointer is stored and the packet
  // gone, and just the control file remains.
  EXPECT_EQ(Run({"SUCCESS"}), 255);
  EXPECT_EQ(output, "Successful indication\r\nCannot delete PKTTIDY.DAT: access was denied.\r\n");
  EXPECT_TRUE(board.exists("PKTTIDY.DAT"));
  EXPECT_FALSE(board.exists("OUT/P.QWK"));
  EXPECT_EQ(board.read("BASE1/MESSAGES.TXT"), MessagesTxt(6, 1));
}

TEST_F(Pkttidy, AFailedWriteKeepsTheControlFileAndThePacketAndARerunFinishes) {
  // Failing write 1 names BASE1 and write 2 names BASE2, which also shows that entry 0 causes no
  // write.
  const struct {
    int target, failingWrite;
    std::string file;
  } cases[] = {
      {0, 1, "C:\\BASE1\\MESSAGES.TXT"},
      {0, 2, "C:\\BASE2\\MESSAGES.TXT"},
      {7, 1, "C:\\BASE1\\USERS."},
      {7, 2, "C:\\BASE2\\USERS."},
  };
  for (const auto& c : cases) {
    for (int b = 1; b <= 2; ++b) {
      // The pointers are reset for each case, since the rerun of the case before has stored 501
      // and 502.
      board.write("BASE" + std::to_string(b) + "/MESSAGES.TXT", MessagesTxt(10 + b, b));
      board.write("BASE" + std::to_string(b) + "/USERS", Users({5, 6}, b * 5));
    }
    board.write("OUT/P.QWK", "packet");
    const std::string control = ControlFile(
        c.target, "C:\\OUT\\P.QWK",
        {{"C:\\BASE0\\", 1, 1}, {"C:\\BASE1\\", 501, 2}, {"C:\\BASE2\\", 502, 1}});
    board.write("PKTTIDY.DAT", control);
    {
      testkit::Session s(board);
      std::ostringstream out;
      s.m().out = &out;
      s.m().dos.failWriteAfter(c.failingWrite);
      EXPECT_EQ(s.run(run_pkttidy, {"SUCCESS"}), 1) << c.file;
      EXPECT_EQ(out.str(), "Successful indication\r\nCannot write " + c.file +
                               ": the disk is full.  PKTTIDY.DAT and the packet are kept.\r\n");
    }
    // The control file must be unchanged to the byte, because the rerun takes all its work from
    // it.
    EXPECT_EQ(board.read("PKTTIDY.DAT"), control) << c.file;
    EXPECT_TRUE(board.exists("OUT/P.QWK")) << c.file;

    // The same command again, with room on the disk, finishes the job.
    EXPECT_EQ(Run({"SUCCESS"}), 0) << c.file;
    EXPECT_EQ(output, "Successful indication\r\n");
    const bool sysop = c.target == 0;
    EXPECT_EQ(board.read("BASE1/MESSAGES.TXT"), MessagesTxt(sysop ? 501 : 11, 1)) << c.file;
    EXPECT_EQ(board.read("BASE2/MESSAGES.TXT"), MessagesTxt(sysop ? 502 : 12, 2)) << c.file;
    // Record 2 of BASE1 and record 1 of BASE2 take the pointers for a caller, while target 0
    // leaves both USERS files alone.
    EXPECT_EQ(board.read("BASE1/USERS"), Users(sysop ? std::vector<int32_t>{5, 6}
                                                     : std::vector<int32_t>{5, 501}, 5));
    EXPECT_EQ(board.read("BASE2/USERS"), Users(sysop ? std::vector<int32_t>{5, 6}
                                                     : std::vector<int32_t>{502, 6}, 10));
    EXPECT_FALSE(board.exists("OUT/P.QWK")) << c.file;
    EXPECT_FALSE(board.exists("PKTTIDY.DAT")) << c.file;
  }
}

TEST_F(Pkttidy, ABaseHeldByAnotherProgramStopsTheRunAndKeepsEverything) {
  board.write("BASE1/USERS", Users({5, 6}, 5));
  board.write("OUT/P.QWK", "packet");
  const std::string control =
      ControlFile(3, "C:\\OUT\\P.QWK", {{"C:\\BASE0\\", 1, 1}, {"C:\\BASE1\\", 501, 2}});
  board.write("PKTTIDY.DAT", control);
  testkit::Session other(board);
  int error = 0;
  // The handle lives to the end of the test, so the exclusive lock is in force during the whole
  // run.
  auto held = other.m().dos.open("C:\\BASE1\\USERS", pc::Access::ReadWrite,
                                 pc::Share::Exclusive, error);
  ASSERT_TRUE(held);
  EXPECT_EQ(Run({"SUCCESS"}), 1);
  EXPECT_EQ(output, "Successful indication\r\nCannot open C:\\BASE1\\USERS.: access was denied.  "
                    "PKTTIDY.DAT and the packet are kept.\r\n");
  EXPECT_EQ(board.read("BASE1/USERS"), Users({5, 6}, 5));
  EXPECT_EQ(board.read("PKTTIDY.DAT"), control);
  EXPECT_TRUE(board.exists("OUT/P.QWK"));
}

TEST_F(Pkttidy, ThePacketIsDeletedByItsNameAloneAndNeverADirectory) {
  // Names that match no file let the run finish with status 0. A directory or a write-protected
  // file that is there but cannot be deleted stops it with status 1.
  const struct {
    std::string packet;
    int code;
    std::string refusal;  // the line after the indication; "" = none
  } cases[] = {
      // No wildcard expansion: a mask names no file, so nothing is deleted.
      {"C:\\OUT\\*.QWK", 0, ""},
      {"C:\\OUT\\?.QWK", 0, ""},
      {"C:\\OUT\\GONE.QWK", 0, ""},
      {"C:\\OUT", 1, "Cannot delete C:\\OUT: access was denied.  PKTTIDY.DAT and the packet are kept."},
      {"C:\\OUT\\RO.QWK", 1,
       "Cannot delete C:\\OUT\\RO.QWK: access was denied.  PKTTIDY.DAT and the packet are kept."},
  };
  for (const auto& c : cases) {
    // A.QWK would match either mask, so its survival shows that the masks were not expanded.
    board.write("OUT/A.QWK", "another packet");
    board.write("OUT/RO.QWK", "read-only packet");
    ASSERT_EQ(::chmod(board.path("OUT/RO.QWK").c_str(), 0444), 0);
    const std::string control = ControlFile(0, c.packet, {{"C:\\BASE0\\", 1}});
    board.write("PKTTIDY.DAT", control);
    // FAILED takes the path that stores no pointers, which leaves the deletion as the thing under
    // test.
    EXPECT_EQ(Run({"FAILED"}), c.code) << c.packet;
    EXPECT_EQ(output, "Failure indication\r\n" + (c.refusal.empty() ? "" : c.refusal + "\r\n"))
        << c.packet;
    EXPECT_EQ(board.read("OUT/A.QWK"), "another packet") << c.packet;
    EXPECT_EQ(board.read("OUT/RO.QWK"), "read-only packet") << c.packet;
    // The control file goes once the packet is deleted or was not there, and stays when the
    // deletion was refused.
    EXPECT_EQ(board.exists("PKTTIDY.DAT"), c.code != 0) << c.packet;
    // Write permission is given back so that the next round can write the file again.
    ASSERT_EQ(::chmod(board.path("OUT/RO.QWK").c_str(), 0644), 0);
  }
}

TEST_F(Pkttidy, RefusesAControlFileOutsideTheFormatAndTouchesNothing) {
  const std::string good =
      ControlFile(0, "C:\\OUT\\P.QWK", {{"C:\\BASE0\\", 5}, {"C:\\BASE1\\", 6}});
  std::string tooMany = good;
  // The low byte of the entry count becomes 25, one above the limit. The file still holds two
  // entries, so the range has to be checked before the length for this message to appear.
  tooMany[0] = 25;
  std::string longName = good;
  // 260 is 4 in the low byte and 1 in the high one, one above the longest name allowed. This file
  // is also too short for its count, and the range message must win.
  longName[4] = char(260 & 0xFF);
  longName[5] = char(260 >> 8);
  const std::string longDir =
      ControlFile(0, "C:\\OUT\\P.QWK", {{"C:\\BASE0\\", 5}, {"C:\\" + std::string(241, 'D'), 6}});
  const std::pair<std::string, std::string> cases[] = {
      {good.substr(0, good.size() - 1), "PKTTIDY.DAT is shorter than its counts announce"},
      {"\x01", "PKTTIDY.DAT is shorter than its counts announce"},
      {tooMany, "PKTTIDY.DAT announces a number of message bases outside 0 to 24"},
      {longName, "PKTTIDY.DAT announces a packet name length outside 0 to 259"},
      {longDir, "PKTTIDY.DAT holds a message base directory longer than 243 characters"},
  };
  for (const auto& [file, message] : cases) {
    board.write("OUT/P.QWK", "packet");
    board.write("BASE1/MESSAGES.TXT", MessagesTxt(1, 1));
    board.write("PKTTIDY.DAT", file);
    EXPECT_EQ(Run({"SUCCESS"}), 1) << message;
    // The message stands alone, without the indication line, so the refusal comes before the
    // argument is reported.
    EXPECT_EQ(output, message + "; nothing changed.\r\n");
    EXPECT_EQ(board.read("PKTTIDY.DAT"), file) << message;
    EXPECT_TRUE(board.exists("OUT/P.QWK")) << message;
    EXPECT_EQ(board.read("BASE1/MESSAGES.TXT"), MessagesTxt(1, 1)) << message;
  }
}

TEST_F(Pkttidy, RunsAsAnExecutableWithoutATerminalOrAScreen) {
  board.write("OUT/P.QWK", "packet");
  board.write("BASE1/MESSAGES.TXT", MessagesTxt(1, 1));
  board.write("PKTTIDY.DAT",
              ControlFile(0, "C:\\OUT\\P.QWK", {{"C:\\BASE0\\", 5}, {"C:\\BASE1\\", 6}}));
  // The argument is in small letters, and no keys or input are supplied.
  const auto r = testkit::runExecutable("pkttidy", {"success"}, board.dir(), "",
                                        {{"KORVEN_DRIVE_C", board.dir()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Successful indication\r\n");
  EXPECT_EQ(board.read("BASE1/MESSAGES.TXT"), MessagesTxt(6, 1));
  EXPECT_FALSE(board.exists("OUT/P.QWK"));
  EXPECT_FALSE(board.exists("PKTTIDY.DAT"));

  // The first run removed its control file, so the same command now finds no work and ends with
  // status 1.
  const auto again = testkit::runExecutable("pkttidy", {"SUCCESS"}, board.dir(), "",
                                            {{"KORVEN_DRIVE_C", board.dir()}});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.out, "PKTTIDY.DAT file not found\r\n");
}

}  // namespace
