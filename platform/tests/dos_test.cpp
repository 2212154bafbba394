/*
 * Runs pc::Dos against directories on disk and compares the error codes it returns with what is
 * then found there. Files are put in place and read back through testkit::Board, so the expected
 * state does not depend on the calls under test. Calls that yield a file return null on failure
 * and put the code in an int passed last; most others return the code itself, with 0 for success.
 * Tests of sharing and locking build further Dos objects from the fixture's options, so that
 * several callers meet on one set of files.
 */
#include "platform/dos.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <utime.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/dos_names.h"
#include "platform/printer.h"
#include "testkit/board.h"

namespace {

using pc::Access;
using pc::Device;
using pc::Dos;
using pc::Share;
namespace doserr = pc::doserr;

// Drive C is one board, drive D another; the current directory is C's root.
class DosTest : public ::testing::Test {
 protected:
  DosTest() : dos(options()) {}
  // Reads only the boards' paths, so a second Dos built from it maps the same letters to the same
  // directories, yet has a current drive and current directories of its own.
  pc::DosOptions options() const { return {{{'C', c.dir()}, {'D', d.dir()}}, c.dir()}; }

  // Gives the whole content wherever the file stood, and leaves the position after the last byte
  // read. The string is cut to the count that read reports, so a short read shows as a shorter
  // string and not as trailing NULs.
  std::string readAll(pc::DosFile& f) {
    std::string out(f.size(), '\0');
    std::size_t got = 0;
    f.seek(0);
    f.read(out.data(), out.size(), got);
    out.resize(got);
    return out;
  }
  // Collects names in the order the search yields them, so the tests that compare with a list
  // check the sorting too. Any nonzero code ends the loop, which makes a refused mask look like
  // one that matched nothing; tests that care about the difference call findFirst themselves.
  std::vector<std::string> find(const std::string& mask, uint8_t attributes = 0) {
    pc::Search s;
    std::vector<std::string> names;
    for (int e = dos.findFirst(mask, attributes, s); e == 0; e = dos.findNext(s))
      names.push_back(s.found().name);
    return names;
  }

  // The boards must stay declared before dos: members are built in declaration order, and dos's
  // initialiser calls options(), which asks both boards for their paths. Destruction runs the
  // other way, so dos goes while its directories' owners still exist.
  testkit::Board c, d;
  Dos dos;
};

TEST_F(DosTest, NamesFindFilesRegardlessOfCase) {
  c.write("Users.Dat", "x");
  // Two files may share one DOS name on the board. \Foo matches neither spelling exactly, and 'F'
  // (0x46) sorts before 'f' (0x66), so it reaches FOO.
  c.write("foo", "lower");
  c.write("FOO", "upper");
  c.write("Sub/Inner/File.txt", "deep");
  d.write("DATA", "d");
  // Names below without a leading backslash start in C:\SUB: inner\.\file.txt means
  // Sub/Inner/File.txt, and ..\FOO is in the root. D: names still start at D's root, since each
  // drive has its own current directory.
  dos.changeDir("SUB");
  struct Case {
    const char* name;
    int error;
    std::string path;
  } cases[] = {
      {"\\USERS.DAT", 0, c.path("Users.Dat")},
      {"\\foo", 0, c.path("foo")},  // an exact spelling wins
      {"\\Foo", 0, c.path("FOO")},  // else the first in byte order
      {"..\\FOO", 0, c.path("FOO")},
      {"C:\\sub\\inner\\FILE.TXT", 0, c.path("Sub/Inner/File.txt")},
      {"C:/SUB/INNER/file.txt", 0, c.path("Sub/Inner/File.txt")},
      {"inner\\.\\file.txt", 0, c.path("Sub/Inner/File.txt")},
      {"D:data", 0, d.path("DATA")},
      {"d:\\DATA", 0, d.path("DATA")},
      {"d:\\DATA.", 0, d.path("DATA")},  // a trailing dot is an empty extension
      {"NEW.TXT", doserr::FileNotFound, c.path("Sub/NEW.TXT")},  // the spelling to create
      {"\\NOPE\\X.TXT", doserr::PathNotFound, ""},
      {"\\USERS.DAT\\X", doserr::PathNotFound, ""},  // a file is no directory
      {"\\..\\X", doserr::PathNotFound, ""},          // nothing above the root
      {"Q:X", doserr::PathNotFound, ""},
      {"*.TXT", doserr::PathNotFound, ""},
  };
  for (const auto& k : cases) {
    const auto r = dos.resolve(k.name);
    EXPECT_EQ(r.error, k.error) << k.name;
    // An empty path marks a row whose path is not checked. NEW.TXT has one although it is missing:
    // its directory was found, so resolve also says where a create would put it.
    if (!k.path.empty()) {
      EXPECT_EQ(r.path, k.path) << k.name;
    }
    EXPECT_EQ(r.exists, k.error == 0) << k.name;
  }
}

TEST_F(DosTest, OverlongOrNulNamesAreRefusedNotCut) {
  // 75 letters and ".TXT" make 79 characters, the longest name taken. It is merely not found,
  // while one character more turns the answer into PathNotFound. The limit is on the whole name,
  // as the base here is far longer than eight.
  const std::string name79 = std::string(75, 'A') + ".TXT";
  EXPECT_EQ(dos.resolve(name79).error, doserr::FileNotFound);
  EXPECT_EQ(dos.resolve(name79 + "X").error, doserr::PathNotFound);
  // The explicit length of 10 keeps the NUL and what follows it in the string. Built from the
  // literal alone it would end at the NUL and test plain USERS.
  EXPECT_EQ(dos.resolve(std::string("USERS\0.BAK", 10)).error, doserr::PathNotFound);
  int e = 0;
  EXPECT_EQ(dos.create(name79 + "X", Share::Shared, e), nullptr);
  EXPECT_EQ(e, doserr::PathNotFound);
}

// Every name operation refuses, with error 3, a name that no DOS program
// could have given; a drive with no backslash is that drive's current
// directory.
TEST_F(DosTest, NamesDosRefusedAreRefusedByEveryOperation) {
  c.write("SUB/INNER", "inner");
  c.write("GOOD", "good");
  dos.changeDir("SUB");
  dos.setCurrentDrive(3);  // D:, so C: with no backslash is C:\SUB
  EXPECT_EQ(dos.resolve("C:INNER").path, c.path("SUB/INNER"));
  EXPECT_EQ(dos.resolve("c:..\\GOOD").path, c.path("GOOD"));
  EXPECT_EQ(dos.resolve("LPT1:").device, Device::Printer);  // a device's closing colon
  EXPECT_EQ(dos.resolve("C:\\SUB\\NUL:").device, Device::Nul);
  for (const char* fine : {"$AND&.TXT", "A'B!#%.(1)", "{X}~_@^.-`"}) {
    int e = 0;
    EXPECT_TRUE(dos.create(std::string("C:") + fine, Share::Shared, e)) << fine;
  }

  // Each entry breaks one rule: a colon anywhere but after a drive letter or a closing device
  // name, a drive that is no letter, a character DOS kept for itself, a control character, or a
  // wildcard outside a search.
  const std::vector<std::string> refused = {
      "C:\\A:B", "AB:C", "C:X:", "1:X", "C::X", "C:\\SUB:\\INNER", "C:\\SUB\\INNER:",
      "A\"B", "A+B", "A,B", "A;B", "A<B", "A=B", "A>B", "A[B", "A]B", "A|B",
      "A\tB", "A\x01", "A\x1f.TXT", "A\x7f", "C:\\SUB\\IN\x1bNER", "NEW*.TXT", "NEW?", "S*\\INNER",
  };
  for (const std::string& name : refused) {
    int e = 0;
    EXPECT_EQ(dos.resolve(name).error, doserr::PathNotFound) << name;
    EXPECT_FALSE(dos.open(name, Access::Read, Share::Shared, e)) << name;
    EXPECT_EQ(e, doserr::PathNotFound) << name;
    EXPECT_FALSE(dos.create(name, Share::Shared, e)) << name;
    EXPECT_EQ(e, doserr::PathNotFound) << name;
    EXPECT_FALSE(dos.openOrCreate(name, Share::Shared, e)) << name;
    EXPECT_EQ(e, doserr::PathNotFound) << name;
    EXPECT_EQ(dos.remove(name), doserr::PathNotFound) << name;
    // C:\GOOD is a valid name for an existing file, so the refusal can only come from the other
    // argument. The same pairing, turned round, tests the source name in the next rename.
    EXPECT_EQ(dos.rename("C:\\GOOD", name), doserr::PathNotFound) << name;
    EXPECT_EQ(dos.rename(name, "C:\\OTHER"), doserr::PathNotFound) << name;
    EXPECT_EQ(dos.replace("C:\\GOOD", name), doserr::PathNotFound) << name;
  }
  std::vector<std::string> made;
  // Walks the whole board to show that no refused name left a file behind: only the two files
  // written at the start, their directory and the three accepted names may be there. The list is
  // sorted because directory iteration has no set order.
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.dir()))
    made.push_back(e.path().filename().string());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"$AND&.TXT", "A'B!#%.(1)", "GOOD", "INNER", "SUB",
                                            "{X}~_@^.-`"}));
  EXPECT_EQ(c.read("GOOD"), "good");
  // A search takes wildcards in its last part, and nothing else DOS refused.
  EXPECT_EQ(find("C:*.TXT"), std::vector<std::string>{"$AND&.TXT"});
  pc::Search s;
  // The wildcards are where a search allows them, so it is the semicolon alone that gets this mask
  // refused.
  EXPECT_EQ(dos.findFirst("C:A;*.*", 0, s), doserr::PathNotFound);
}

// Names as a board's files could carry them: none reaches past its drive's
// root, and none becomes anything but the one file it spells.
TEST_F(DosTest, HostileNamesStayInsideTheirDrive) {
  c.write("SUB/INNER", "");
  c.write("USERS", "");
  // One level down, a single .. is a legal step to the root, so ..\.. is exactly one too many.
  // Parts of three or more dots are refused as well and do not count as steps upwards.
  dos.changeDir("SUB");
  for (const char* name : {"..\\..\\etc\\passwd", "..\\..", "\\..\\USERS", "C:..\\..\\X",
                           "../../X", "D:\\..\\X", ".\\..\\..\\..\\X", "...\\USERS", "INNER\\...",
                           "....\\X", "\\SUB\\...\\USERS"}) {
    EXPECT_EQ(dos.resolve(name).error, doserr::PathNotFound) << name;
    int e = 0;
    EXPECT_FALSE(dos.create(name, Share::Shared, e)) << name;
    EXPECT_EQ(dos.changeDir(name), doserr::PathNotFound) << name;
    pc::Search s;
    // With \*.* added, the name becomes the directory part of a mask, so the search's own path
    // handling is tried as well as resolve's.
    EXPECT_EQ(dos.findFirst(std::string(name) + "\\*.*", 0, s), doserr::PathNotFound) << name;
  }
  // None of the refused changeDir calls may have moved the current directory part of the way.
  EXPECT_EQ(dos.currentDir(), "SUB");

  // Shell characters are only characters of the file's name.
  const std::string odd = "$(touch PWNED)`id`&x.T*";
  int e = 0;
  EXPECT_FALSE(dos.create(odd, Share::Shared, e));  // a wildcard is no name to create
  const std::string shell = "$(touch PWNED)`id`&x.TXT";
  ASSERT_TRUE(dos.create(shell, Share::Shared, e));
  EXPECT_TRUE(c.exists("SUB/" + shell));
  EXPECT_FALSE(c.exists("PWNED"));
  EXPECT_FALSE(c.exists("SUB/PWNED"));

  // A name too long for DOS is refused whole, never cut to one that fits.
  const std::string longName(200, 'A');
  EXPECT_FALSE(dos.create(longName, Share::Shared, e));
  // The name is 88 characters as written, though its .. would cancel the long part and leave USERS
  // in SUB. It must not be shortened to that and created.
  EXPECT_FALSE(dos.create(std::string(79, 'B') + "\\..\\USERS", Share::Shared, e));
  // The file created above is there but has no 8.3 name, so it is not listed. INNER alone
  // therefore shows that no cut-down name such as USERS appeared in SUB.
  EXPECT_EQ(find("*.*"), std::vector<std::string>{"INNER"});
}

TEST_F(DosTest, DeviceNamesComeBeforeFilesInAnyExistingDirectory) {
  // A real file of that name on the board proves that the device wins even where a file could be
  // found.
  c.write("NUL", "a file that DOS could never reach");
  c.mkdir("SUB");
  // The base name decides: case, an extension, a closing colon and a directory in front make no
  // difference, as long as that directory exists. NOSUB\NUL below fails for want of it.
  for (const char* name : {"NUL", "nul", "NUL.TXT", "NUL:", "SUB\\NUL", "C:\\SUB\\nul.dat"})
    EXPECT_EQ(dos.resolve(name).device, Device::Nul) << name;
  EXPECT_EQ(dos.resolve("PRN").device, Device::Printer);
  EXPECT_EQ(dos.resolve("LPT1").device, Device::Printer);
  EXPECT_EQ(dos.resolve("CON").device, Device::Console);
  EXPECT_EQ(dos.resolve("NOSUB\\NUL").error, doserr::PathNotFound);
  EXPECT_EQ(dos.resolve("NULL").device, Device::None);
  for (const char* name : {"prn.dat", "Lpt1.x", "LPT1:"})
    EXPECT_EQ(dos.resolve(name).device, Device::Printer) << name;
  EXPECT_EQ(dos.resolve("con.txt").device, Device::Console);
  // The base name must match as a whole, so neither a shorter nor a longer one counts. These files
  // do not exist, which is why only the device is checked and not the error.
  for (const char* name : {"NU", "LPT12", "LPT2", "CONS.TXT", "XPRN"})
    EXPECT_EQ(dos.resolve(name).device, Device::None) << name;
}

TEST_F(DosTest, DevicesDiscardPrintOrShowWhatIsWritten) {
  pc::Printer printer(c.path("printed"), "");
  dos.setPrinter(&printer);
  std::string shown;
  dos.consoleOut = [&](const std::string& s) { shown += s; };
  int e = 0;
  std::size_t n = 0;
  char buf[4];

  auto nul = dos.create("NUL", Share::Shared, e);
  ASSERT_TRUE(nul);
  EXPECT_EQ(nul->write("abc", 3, n), 0);
  EXPECT_EQ(n, 3u);
  // Reading NUL succeeds with no bytes, which a caller sees as the end of a file, not as a
  // failure.
  EXPECT_EQ(nul->read(buf, 4, n), 0);
  EXPECT_EQ(n, 0u);
  EXPECT_TRUE(nul->linuxPath().empty());

  // The returned file is a temporary and closes at the end of the statement. The output is read
  // back only after printer.close(), and the CR LF must arrive unchanged.
  dos.open("PRN", Access::Write, Share::Shared, e)->write("line\r\n", 6, n);
  printer.close();
  EXPECT_EQ(c.read("printed"), "line\r\n");
  dos.open("CON", Access::Write, Share::Shared, e)->write("hi", 2, n);
  EXPECT_EQ(shown, "hi");

  // With no receiver a console write reports WriteFault, unlike NUL, which takes everything in
  // silence. Clearing it also drops the lambda's reference to shown, a local that is gone before
  // the fixture's dos is.
  dos.consoleOut = nullptr;
  EXPECT_EQ(dos.open("CON", Access::Write, Share::Shared, e)->write("lost", 4, n), doserr::WriteFault);
  EXPECT_FALSE(c.exists("NUL.TXT"));
}

TEST_F(DosTest, CurrentDriveIsTheLongestDriveHoldingTheWorkingDirectory) {
  c.mkdir("Boards/Main/Work");
  // D lies inside C: a working directory in D belongs to D.
  Dos nested({{{'C', c.dir()}, {'D', c.path("Boards/Main")}}, c.path("Boards/Main/Work")});
  // Two numberings meet here. currentDrive counts from A as 0, so 3 is D; currentDir counts from A
  // as 1 and keeps 0 for the current drive, so currentDir(3) asks about C.
  EXPECT_EQ(nested.currentDrive(), 3);
  // The DOS form is relative to the drive's root and in upper case, while linuxCwd keeps the
  // spelling on disk.
  EXPECT_EQ(nested.currentDir(), "WORK");
  EXPECT_EQ(nested.currentDir(3), "");  // the other drives start at their roots
  EXPECT_EQ(nested.linuxCwd(), c.path("Boards/Main/Work"));

  // A trailing slash on the drive's directory must not shift the cut between root and rest: the
  // answer stays BOARDS\MAIN, with no letter lost and no extra separator.
  Dos inC({{{'C', c.dir() + "/"}}, c.path("Boards/Main")});
  EXPECT_EQ(inC.currentDrive(), 2);
  EXPECT_EQ(inC.currentDir(), "BOARDS\\MAIN");
  EXPECT_EQ(inC.currentDir(0), inC.currentDir(3));
}

TEST_F(DosTest, WorkingDirectoryOutsideEveryDriveGetsADriveForTheWholeTree) {
  Dos plain({{}, d.dir()});
  EXPECT_EQ(plain.currentDrive(), 2);
  EXPECT_EQ(plain.drives().at('C'), "/");
  EXPECT_EQ(plain.linuxCwd(), d.dir());
  // substr(1) drops the leading slash and the backslash stands in for it, so /a/b is asked for as
  // \a/b. Both separators may be mixed in one name.
  EXPECT_TRUE(plain.resolve("\\" + d.dir().substr(1)).exists);

  // C taken: the first free letter after it.
  Dos taken({{{'C', c.dir()}, {'D', c.dir()}}, d.dir()});
  EXPECT_EQ(taken.currentDrive(), 4);
  EXPECT_EQ(taken.drives().at('E'), "/");
  EXPECT_EQ(taken.drives().at('C'), c.dir());
}

TEST_F(DosTest, EveryDriveKeepsItsOwnCurrentDirectory) {
  c.mkdir("Sub/Deeper");
  d.mkdir("Other");
  d.write("Other/HERE.TXT", "d");
  EXPECT_EQ(dos.changeDir("sub\\deeper"), 0);
  EXPECT_EQ(dos.changeDir("D:\\OTHER"), 0);  // changes D's directory, not the drive
  EXPECT_EQ(dos.currentDrive(), 2);
  EXPECT_EQ(dos.currentDir(), "SUB\\DEEPER");
  EXPECT_EQ(dos.currentDir(4), "OTHER");
  EXPECT_TRUE(dos.resolve("D:HERE.TXT").exists);
  EXPECT_EQ(dos.setCurrentDrive(3), 0);
  EXPECT_EQ(dos.linuxCwd(), d.path("Other"));
  // Drive 16 is Q, which is not mapped. The failed call must leave D current, as the next line
  // checks.
  EXPECT_EQ(dos.setCurrentDrive(16), doserr::InvalidDrive);
  EXPECT_EQ(dos.currentDrive(), 3);
  // Relative to C's own directory although D is current: SUB\DEEPER goes up to SUB, and D's OTHER
  // stays as it was.
  EXPECT_EQ(dos.changeDir("C:.."), 0);
  EXPECT_EQ(dos.currentDir(3), "SUB");
  EXPECT_EQ(dos.changeDir("NOWHERE"), doserr::PathNotFound);
  EXPECT_EQ(dos.changeDir("\\"), 0);
  EXPECT_EQ(dos.currentDir(), "");
  // At the root .. is an error, not a step that quietly stays in place.
  EXPECT_EQ(dos.changeDir(".."), doserr::PathNotFound);
}

TEST_F(DosTest, OptionsFromEnvironmentReadEveryDriveLetter) {
  setenv("KORVEN_DRIVE_E", d.dir().c_str(), 1);
  // A lower-case letter in the variable's name maps the upper-case drive, G. The environment
  // belongs to the whole process, so both variables are removed again before anything is checked.
  setenv("KORVEN_DRIVE_g", c.dir().c_str(), 1);
  const auto o = Dos::optionsFromEnvironment();
  unsetenv("KORVEN_DRIVE_E");
  unsetenv("KORVEN_DRIVE_g");
  EXPECT_EQ(o.drives.at('E'), d.dir());
  EXPECT_EQ(o.drives.at('G'), c.dir());
  EXPECT_FALSE(o.cwd.empty());
}

TEST_F(DosTest, OpenReportsDosErrors) {
  c.mkdir("SUB");
  c.write("LOCKED", "keep");
  chmod(c.path("LOCKED").c_str(), 0444);
  struct Case {
    const char* name;
    Access access;
    int error;
  } cases[] = {
      {"MISSING", Access::Read, doserr::FileNotFound},
      {"NODIR\\FILE", Access::Read, doserr::PathNotFound},
      {"SUB", Access::Read, doserr::AccessDenied},
      {"LOCKED", Access::Write, doserr::AccessDenied},  // read-only holds for root as well
      {"LOCKED", Access::ReadWrite, doserr::AccessDenied},
      {"LOCKED", Access::Read, 0},
  };
  for (const auto& k : cases) {
    // Starts at -1, so a successful open must store 0 itself to pass.
    int e = -1;
    auto f = dos.open(k.name, k.access, Share::Shared, e);
    EXPECT_EQ(e, k.error) << k.name;
    EXPECT_EQ(f != nullptr, k.error == 0) << k.name;
  }
  int e = 0;
  // A create over a read-only file has to be refused before the file is emptied; the content read
  // back two lines on shows that it was.
  EXPECT_EQ(dos.create("LOCKED", Share::Shared, e), nullptr);
  EXPECT_EQ(e, doserr::AccessDenied);
  EXPECT_EQ(c.read("LOCKED"), "keep");
  EXPECT_EQ(dos.openOrCreate("SUB", Share::Shared, e), nullptr);
  EXPECT_EQ(e, doserr::AccessDenied);
}

TEST_F(DosTest, TooManyOpenFilesIsError4) {
  c.write("F", "");
  rlimit old{};
  getrlimit(RLIMIT_NOFILE, &old);
  rlimit low = old;
  // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
  // again afterwards.
  low.rlim_cur = 32;
  setrlimit(RLIMIT_NOFILE, &low);
  std::vector<std::unique_ptr<pc::DosFile>> open;
  int e = 0;
  // The limit of 32 should stop the loop early. The bound of 64 ends it if that limit has no
  // effect; e is then 0 and the last check fails instead of the loop running on.
  while (open.size() < 64) {
    auto f = dos.open("F", Access::Read, Share::Shared, e);
    if (!f) break;
    open.push_back(std::move(f));
  }
  // The limit comes back before the files close: the sanitizers' checks
  // during the destructors need descriptors of their own.
  setrlimit(RLIMIT_NOFILE, &old);
  open.clear();
  EXPECT_EQ(e, doserr::TooManyFiles);
}

// Two Dos objects stand for two programs on one board.
TEST_F(DosTest, ShareModesExcludeOtherOpensAsDosWould) {
  c.write("USERS", "data");
  struct Case {
    Share first;
    Access firstAccess;
    Share second;
    Access secondAccess;
    bool refused;
  } cases[] = {
      {Share::Shared, Access::ReadWrite, Share::Shared, Access::ReadWrite, false},
      {Share::DenyWrite, Access::Read, Share::Shared, Access::Read, false},
      {Share::DenyWrite, Access::Read, Share::DenyWrite, Access::Read, false},
      {Share::Exclusive, Access::Read, Share::Shared, Access::Read, true},  // through a second descriptor
      {Share::Exclusive, Access::ReadWrite, Share::DenyWrite, Access::Read, true},
      {Share::Shared, Access::Read, Share::Exclusive, Access::ReadWrite, true},
      {Share::Exclusive, Access::Write, Share::Exclusive, Access::Read, true},
      {Share::Shared, Access::Write, Share::Exclusive, Access::Read, true},  // a write-only open too
      // Denying writes keeps out every writer and is refused where one is.
      {Share::DenyWrite, Access::Read, Share::Shared, Access::ReadWrite, true},
      {Share::DenyWrite, Access::Read, Share::Shared, Access::Write, true},
      {Share::Shared, Access::ReadWrite, Share::DenyWrite, Access::Read, true},
      {Share::Shared, Access::Read, Share::DenyWrite, Access::Read, false},
      {Share::DenyWrite, Access::ReadWrite, Share::DenyWrite, Access::Read, true},
      {Share::DenyWrite, Access::ReadWrite, Share::Shared, Access::Read, false},
  };
  for (const auto& k : cases) {
    // Made afresh for each row, and held and second close at the end of it, so no lock from one
    // row can influence the next.
    Dos other(options());
    int e1 = 0, e2 = 0;
    auto held = dos.open("USERS", k.firstAccess, k.first, e1);
    ASSERT_TRUE(held);
    // The lower-case spelling reaches the same file: what is excluded is the file, not the name it
    // was opened by.
    auto second = other.open("users", k.secondAccess, k.second, e2);
    EXPECT_EQ(second == nullptr, k.refused) << int(k.first) << " then " << int(k.second);
    EXPECT_EQ(e2, k.refused ? doserr::AccessDenied : 0);
  }
  // Closing releases the file.
  Dos other(options()), third(options());
  int e = 0;
  { auto held = dos.open("USERS", Access::Read, Share::Exclusive, e); }
  // The scope above has closed its exclusive open. The file opened here is a temporary that closes
  // with the statement, so it does not get in the way of the opens that follow.
  EXPECT_TRUE(other.open("USERS", Access::Read, Share::Exclusive, e));
  {
    auto copying = dos.open("USERS", Access::Read, Share::DenyWrite, e);
    auto alsoCopying = other.open("USERS", Access::Read, Share::DenyWrite, e);
    ASSERT_TRUE(copying && alsoCopying);
    EXPECT_FALSE(third.open("USERS", Access::ReadWrite, Share::Shared, e));
    // Two opens deny writing at once, and each counts by itself: letting one go leaves the writer
    // shut out until the other closes too, at the end of this scope.
    copying.reset();
    EXPECT_FALSE(third.open("USERS", Access::ReadWrite, Share::Shared, e));
  }
  EXPECT_TRUE(third.open("USERS", Access::ReadWrite, Share::Shared, e));
}

TEST_F(DosTest, RangeLocksExcludeOtherOpensLockingTheSameBytes) {
  c.write("USERS.LOK", "1");
  Dos other(options());
  int e = 0;
  auto mine = dos.open("USERS.LOK", Access::ReadWrite, Share::Shared, e);
  // A lock belongs to the open file, not to the program. This one comes from the same Dos as mine,
  // yet is refused byte 0 while mine holds it.
  auto again = dos.open("USERS.LOK", Access::ReadWrite, Share::Shared, e);  // same program
  auto theirs = other.open("USERS.LOK", Access::ReadWrite, Share::Shared, e);
  auto reader = other.open("USERS.LOK", Access::Read, Share::Shared, e);
  ASSERT_TRUE(mine && again && theirs && reader);
  EXPECT_EQ(mine->lockRange(0, 1), 0);
  EXPECT_EQ(mine->lockRange(0, 1), 0);  // its own lock again
  // The arguments are offset and length, so bytes 0 to 3 overlap the locked byte 0. Starting at 1
  // instead takes bytes 1 to 4 and succeeds, though the file is only one byte long.
  EXPECT_EQ(theirs->lockRange(0, 4), doserr::LockViolation);
  EXPECT_EQ(again->lockRange(0, 1), doserr::LockViolation);
  EXPECT_EQ(theirs->lockRange(1, 4), 0);  // the bytes after it are free
  // Byte 9 is free, so the refusal comes from how the file was opened: locking needs write access.
  EXPECT_EQ(reader->lockRange(9, 1), doserr::AccessDenied);
  // A range lock keeps no one from reading or writing: share modes do that.
  std::size_t n = 0;
  EXPECT_EQ(theirs->writeAt(0, "0", 1, n), 0);
  EXPECT_EQ(mine->unlockRange(0, 1), 0);
  EXPECT_EQ(again->lockRange(0, 1), 0);
  // Closing the file lets its locks go, as when its program ends.
  again.reset();
  EXPECT_EQ(theirs->lockRange(0, 1), 0);
  EXPECT_EQ(c.read("USERS.LOK"), "0");
}

TEST_F(DosTest, CreateOverAFileHeldByAnotherProgramLeavesItWhole) {
  c.write("DIR.IND", "records");
  Dos other(options());
  int e = 0;
  auto held = other.open("DIR.IND", Access::Read, Share::Exclusive, e);
  ASSERT_TRUE(held);
  // Create must win the right to the file before it empties it. Truncating first would destroy the
  // other program's records even though the call then failed.
  EXPECT_EQ(dos.create("DIR.IND", Share::Shared, e), nullptr);
  EXPECT_EQ(e, doserr::AccessDenied);
  EXPECT_EQ(c.read("DIR.IND"), "records");
}

TEST_F(DosTest, RandomAccessPastTheEndReadsNothingAndWritesExtend) {
  int e = 0;
  auto f = dos.openOrCreate("REC.DAT", Share::Shared, e);
  ASSERT_TRUE(f);
  // A value that read could not give, so the 0 below must have been stored by the read past the
  // end.
  std::size_t n = 99;
  char buf[8];
  EXPECT_EQ(f->seek(100), 0);
  EXPECT_EQ(f->read(buf, sizeof buf, n), 0);
  EXPECT_EQ(n, 0u);
  // Writing beyond the end fills the gap with zeros: four of them and then AB make six bytes. The
  // expected string needs its explicit length because it begins with NULs.
  EXPECT_EQ(f->seek(4), 0);
  EXPECT_EQ(f->write("AB", 2, n), 0);
  EXPECT_EQ(f->size(), 6);
  EXPECT_EQ(c.read("REC.DAT"), std::string("\0\0\0\0AB", 6));
  EXPECT_EQ(f->seek(-1), doserr::SeekError);
  // Truncation cuts at the current position, so position 5 keeps the four zeros and A and drops B.
  f->seek(5);
  EXPECT_EQ(f->truncateHere(), 0);
  EXPECT_EQ(readAll(*f), std::string("\0\0\0\0A", 5));
  EXPECT_EQ(f->flush(), 0);

  auto readOnly = dos.open("REC.DAT", Access::Read, Share::Shared, e);
  EXPECT_EQ(readOnly->write("X", 1, n), doserr::AccessDenied);
  EXPECT_EQ(readOnly->truncateHere(), doserr::AccessDenied);
}

TEST_F(DosTest, TheNthWriteFromNowFailsWithDiskFull) {
  int e = 0;
  auto f = dos.create("OUT", Share::Shared, e);
  std::size_t n = 0;
  // Counted from this call: the first write succeeds, the second fails and the third succeeds
  // again, as the plan is used up once it fires. The failed write stores nothing and does not move
  // the position, so the file holds "ac" without a gap.
  dos.failWriteAfter(2);
  EXPECT_EQ(f->write("a", 1, n), 0);
  EXPECT_EQ(f->write("b", 1, n), doserr::DiskFull);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(f->write("c", 1, n), 0);
  EXPECT_EQ(c.read("OUT"), "ac");
}

// One program's file work: each step is a faultable operation that gives 0
// unless it is the one planned to fail.
TEST_F(DosTest, TheNthFaultableOperationFailsAndNamesItsFile) {
  struct Step {
    const char* what;
    std::function<int(Dos&, std::unique_ptr<pc::DosFile>&)> run;
    // The code expected when this step is the one that fails; in any other round it must return 0.
    int fault;
    // The files the fault report should name, the main one first because faultedName gives only
    // that. For a rename or replace the target comes before the source.
    std::vector<std::string> names;
  };
  auto write = [](std::unique_ptr<pc::DosFile>& f) {
    std::size_t n = 0;
    return f->write("data", 4, n);
  };
  const std::vector<Step> steps = {
      {"create", [](Dos& d, auto& f) { int e = 0; f = d.create("OUT.TMP", Share::Shared, e); return e; },
       doserr::AccessDenied, {"OUT.TMP"}},
      {"write", [&](Dos&, auto& f) { return write(f); }, doserr::DiskFull, {"OUT.TMP"}},
      {"flush", [](Dos&, auto& f) { return f->flush(); }, doserr::DiskFull, {"OUT.TMP"}},
      {"close and rename", [](Dos& d, auto& f) { f.reset(); return d.rename("OUT.TMP", "OUT.NEW"); },
       doserr::AccessDenied, {"OUT.NEW", "OUT.TMP"}},
      {"replace", [](Dos& d, auto&) { return d.replace("OUT.NEW", "USERS"); }, doserr::AccessDenied,
       {"USERS", "OUT.NEW"}},
      {"delete", [](Dos& d, auto&) { return d.remove("USERS.BAK"); }, doserr::AccessDenied, {"USERS.BAK"}},
      {"temporary", [](Dos& d, auto& f) { int e = 0; f = d.createTemporary("DIR.IND", e); return e; },
       doserr::AccessDenied, {"DIR.IND"}},
      {"temporary's write", [&](Dos&, auto& f) { return write(f); }, doserr::DiskFull, {"DIR.IND"}},
      {"made by openOrCreate", [](Dos& d, auto& f) { int e = 0; f = d.openOrCreate("NEW.RND", Share::Shared, e); return e; },
       doserr::AccessDenied, {"NEW.RND"}},
  };
  // Round 0 plans no failure and runs every step; round n makes step n fail. Each round has a new
  // board, since the steps create, rename and delete its files.
  for (std::size_t fail = 0; fail <= steps.size(); ++fail) {
    testkit::Board b;
    b.write("USERS", "u");
    b.write("USERS.BAK", "b");
    b.write("OLD.RND", "r");
    Dos d({{{'C', b.dir()}}, b.dir()});
    d.failAt(int(fail));
    std::unique_ptr<pc::DosFile> f;
    int e = 0;
    // Stands after failAt on purpose: if this open were counted, round 1 would fail here and every
    // later count would be one too high.
    auto opened = d.openOrCreate("OLD.RND", Share::Shared, e);  // an open of what exists is no create
    ASSERT_TRUE(opened);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const int error = steps[i].run(d, f);
      EXPECT_EQ(error, i + 1 == fail ? steps[i].fault : 0) << steps[i].what << ", failing " << fail;
      // The steps build on each other, through the file passed along in f and the names on the
      // board, so nothing after a failure could give a meaningful result.
      if (error) break;
    }
    EXPECT_EQ(d.faultFired(), fail > 0) << fail;
    // The failing operation is itself counted: in round 4 the rename fails and the count is 4.
    // With no failure it equals the number of steps, so each step must be exactly one operation.
    EXPECT_EQ(d.faultableOps(), int(fail ? fail : steps.size()));
    EXPECT_EQ(d.faultedNames(), fail ? steps[fail - 1].names : std::vector<std::string>{}) << fail;
    EXPECT_EQ(d.faultedName(), fail ? steps[fail - 1].names.front() : "") << fail;
  }
  // The count goes on from where it stands when the plan is made.
  dos.failAt(2);
  EXPECT_EQ(dos.remove("MISSING"), doserr::FileNotFound);  // found invalid first: not counted
  int e = 0;
  auto f = dos.create("A", Share::Shared, e);
  ASSERT_TRUE(f);
  EXPECT_FALSE(dos.faultFired());
  // The create was the first counted operation, so this write is the second and fails. The plan
  // fires once, and the same write then succeeds.
  EXPECT_EQ(write(f), doserr::DiskFull);
  EXPECT_TRUE(dos.faultFired());
  EXPECT_EQ(write(f), 0);
}

TEST_F(DosTest, StampsAreLocalDosDateAndTime) {
  int e = 0;
  auto f = dos.create("STAMPED", Share::Shared, e);
  // A date packs the years since 1980, the month and the day: 46 * 512 + 12 * 32 + 26 = 23962. A
  // time packs hours, minutes and half seconds, so 15 stands for 30 seconds and an odd second
  // cannot be kept.
  const pc::FileStamp s{(46 << 9) | (12 << 5) | 26, (13 << 11) | (45 << 5) | 15};  // 2026-12-26 13:45:30
  EXPECT_EQ(f->setStamp(s), 0);
  EXPECT_EQ(f->stamp().date, s.date);
  EXPECT_EQ(f->stamp().time, s.time);
  pc::Search found;
  ASSERT_EQ(dos.findFirst("STAMPED", 0, found), 0);
  EXPECT_EQ(found.found().stamp.date, s.date);
  EXPECT_EQ(found.found().stamp.time, s.time);

  c.write("OLD", "");
  const utimbuf old{0, 86400 * 365};  // 1971: before DOS's first day
  utime(c.path("OLD").c_str(), &old);
  ASSERT_EQ(dos.findFirst("OLD", 0, found), 0);
  // Year 0, month 1, day 1 is 1 January 1980. The year field cannot go below zero, so an earlier
  // time is raised to this first day.
  EXPECT_EQ(found.found().stamp.date, (1 << 5) | 1);
}

TEST_F(DosTest, DirectorySearchMatchesAsDosDid) {
  c.write("USERS", "12345");
  c.write("users.ind", "1");
  c.write("A.TXT", "");
  c.write("AB.TXT", "");
  c.write("ABC.TXT", "");
  c.write("README.TEXT", "");        // no 8.3 name: never listed
  c.write("long_filename.txt", "");
  c.write(".profile", "");
  c.write("nul.txt", "");  // its name opens the device
  c.write("CON", "");
  c.write("SUB/INNER.DAT", "");
  c.mkdir("SUB/DEEP");
  using V = std::vector<std::string>;
  struct Case {
    const char* mask;
    // Directory adds directories to the ordinary files and does not restrict the search to them.
    // It also brings in . and .., but only below the root: the *.* row for the root has neither.
    uint8_t attributes;
    V names;
  } cases[] = {
      {"*.*", 0, V{"A.TXT", "AB.TXT", "ABC.TXT", "USERS", "USERS.IND"}},
      {"*", 0, V{"USERS"}},  // no extension
      {"A?.TXT", 0, V{"A.TXT", "AB.TXT"}},
      {"*.TXT", 0, V{"A.TXT", "AB.TXT", "ABC.TXT"}},
      {"u*.i*", 0, V{"USERS.IND"}},
      {"users", 0, V{"USERS"}},
      {"USERS.INDEX", 0, V{"USERS.IND"}},  // a mask's extension ends at 3
      {"*.*", pc::attr::Directory, V{"A.TXT", "AB.TXT", "ABC.TXT", "SUB", "USERS", "USERS.IND"}},
      {"SUB\\*.*", 0, V{"INNER.DAT"}},
      {"sub\\*.*", pc::attr::Directory, V{".", "..", "DEEP", "INNER.DAT"}},
      {"SUB\\*", pc::attr::Directory, V{".", "..", "DEEP"}},
      {"C:\\SUB\\I*.*", pc::attr::Directory, V{"INNER.DAT"}},
  };
  for (const auto& k : cases) EXPECT_EQ(find(k.mask, k.attributes), k.names) << k.mask;

  pc::Search s;
  // Finding nothing at the start is FileNotFound, whereas running out after a match is
  // NoMoreFiles, which findNext goes on giving however often it is called.
  EXPECT_EQ(dos.findFirst("*.XYZ", 0, s), doserr::FileNotFound);
  EXPECT_EQ(dos.findFirst("NOPE\\*.*", 0, s), doserr::PathNotFound);
  ASSERT_EQ(dos.findFirst("USERS", 0, s), 0);
  EXPECT_EQ(s.found().size, 5u);
  EXPECT_EQ(s.found().attr, pc::attr::Archive);
  EXPECT_EQ(dos.findNext(s), doserr::NoMoreFiles);
  EXPECT_EQ(dos.findNext(s), doserr::NoMoreFiles);
}

TEST_F(DosTest, ANamesOnlySearchListsWhatTheFullSearchLists) {
  c.write("PLAIN.TXT", "");
  c.write("RO.TXT", "");
  chmod(c.path("RO.TXT").c_str(), 0444);
  c.write("Mixed.Txt", "");
  c.write("mIXED.TXT", "");
  c.write("long_filename.txt", "");
  c.write("prn.dat", "");
  c.write("CAF\xE9.TXT", "");  // bytes order unsigned
  c.write("CAFZ.TXT", "");
  c.write("AB.TXT", "");      // a name before its longer ones
  c.write("ABCDEFGH.TXT", "");
  c.write("ABCDEFGH", "");
  c.mkdir("DIR");
  c.write("DIR/INNER.DAT", "");
  c.mkdir("DIR/SUB");
  // Entries whose kind only a look at the file tells.
  std::filesystem::create_symlink("PLAIN.TXT", c.path("TOFILE.LNK"));
  // A link counts as what it points to. Without the Directory attribute, the list at the end has
  // TOFILE.LNK but neither this link to a directory, nor the dangling one, nor the pipe.
  std::filesystem::create_symlink("DIR", c.path("TODIR"));
  std::filesystem::create_symlink("NOWHERE", c.path("DANGLE.LNK"));
  ASSERT_EQ(mkfifo(c.path("PIPE").c_str(), 0644), 0);
  const char* masks[] = {"*.*", "*", "*.TXT", "M*.*", "dir\\*.*", "DIR\\S*", "NOPE\\*.*", "*.XYZ"};
  for (const char* mask : masks) {
    for (uint8_t attributes : {uint8_t(0), pc::attr::Directory}) {
      pc::Search s;
      // The full search sets the standard: findNames must return the same code, including the ones
      // for a missing directory and for no match, and then the same names in the same order.
      const int full = dos.findFirst(mask, attributes, s);
      std::vector<std::string> names;
      EXPECT_EQ(dos.findNames(mask, attributes, names), full) << mask;
      EXPECT_EQ(names, find(mask, attributes)) << mask << " " << int(attributes);
      std::vector<pc::NameOrder> orders;
      // This overload gives packed sort keys instead of strings. nameBytes unpacks each into at
      // most 12 bytes and returns the length, so the round trip must give the names again.
      EXPECT_EQ(dos.findNames(mask, attributes, orders), full) << mask;
      std::vector<std::string> spelled;
      for (const pc::NameOrder& o : orders) {
        char bytes[12];
        spelled.emplace_back(bytes, pc::nameBytes(o, bytes));
      }
      EXPECT_EQ(spelled, names) << mask << " " << int(attributes);
    }
  }
  // 'Z' is 0x5A and sorts before 0xE9 only if bytes compare unsigned. AB.TXT precedes ABCDEFGH
  // because '.' (0x2E) is below 'C', and the two spellings of MIXED.TXT appear once.
  EXPECT_EQ(find("*.*"), (std::vector<std::string>{"AB.TXT", "ABCDEFGH", "ABCDEFGH.TXT", "CAFZ.TXT",
                                                   "CAF\xE9.TXT", "MIXED.TXT", "PLAIN.TXT", "RO.TXT",
                                                   "TOFILE.LNK"}));
}

TEST(DosNames, OnlyTheLettersAToZHaveCases) {
  // The unequal pairs [ and {, and @ and `, differ by 0x20 just as a letter's two cases do, so
  // folding by flipping that bit without a range check would wrongly match them. The bytes 0xE9
  // and 0xC9 test the same outside ASCII.
  struct Case {
    const char *a, *b;
    bool equal;
  } cases[] = {{"users.dat", "USERS.DAT", true}, {"MiXeD", "mIxEd", true}, {"A[", "A{", false},
               {"\xE9", "\xC9", false},    {"AB", "ABC", false},       {"", "", true},
               {"A@", "A`", false}};
  for (const Case& c : cases) EXPECT_EQ(pc::equalIgnoringCase(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(NameOrder, OrdersAsTheBytesDoUnsigned) {
  // Both names fill all twelve bytes, and the first has a NUL as its second, which must sort below
  // a blank (0x20). Its length is given because a C string would end at that NUL.
  const std::string twelveWithNul("A\0         ", 12), twelveBlank("A           ");
  const std::string pairs[][2] = {
      {"A", "AB"},  {"AB.TXT", "AB.TXU"}, {"ABCDEFGH.TX", "ABCDEFGH.TXT"}, {"ABCDEFGH", "ABCDEFGI"},
      {"Z", "\xE9"}, {"ABCDEFGH.\x7F", "ABCDEFGH.\x80"}, {twelveWithNul, twelveBlank},
  };
  for (const auto& [lower, higher] : pairs)
    EXPECT_LT(pc::nameOrder(lower), pc::nameOrder(higher)) << lower << " " << higher;
}

TEST_F(DosTest, SearchShowsTheEntryThatItsNameReaches) {
  c.write("dup.txt", "lower");
  c.write("DUP.TXT", "upper!");
  c.write("RO.TXT", "");
  chmod(c.path("RO.TXT").c_str(), 0444);
  pc::Search s;
  ASSERT_EQ(dos.findFirst("D*.*", 0, s), 0);
  EXPECT_EQ(s.entries.size(), 1u);
  // Six bytes is the size of DUP.TXT ("upper!"), not of dup.txt. The one entry shown must be the
  // file that opening the name would reach, or a program would read a size that does not fit.
  EXPECT_EQ(s.found().size, 6u);
  ASSERT_EQ(dos.findFirst("RO.TXT", 0, s), 0);
  EXPECT_EQ(s.found().attr, pc::attr::Archive | pc::attr::ReadOnly);
  // No exact upper-case spelling: the first in byte order, as a name finds it.
  c.write("mIXED.TXT", "ab");
  c.write("Mixed.Txt", "abc");
  ASSERT_EQ(dos.findFirst("M*.*", 0, s), 0);
  EXPECT_EQ(s.entries.size(), 1u);
  // 'M' (0x4D) comes before 'm' (0x6D), so the entry is Mixed.Txt with its three bytes, and
  // resolve picks the same file.
  EXPECT_EQ(s.found().size, 3u);
  EXPECT_EQ(dos.resolve("MIXED.TXT").path, c.path("Mixed.Txt"));
}

TEST_F(DosTest, RemoveRefusesReadOnlyFilesAndDirectories) {
  c.write("Keep.Me", "");
  chmod(c.path("Keep.Me").c_str(), 0444);
  c.mkdir("SUB");
  c.write("gone.txt", "");
  EXPECT_EQ(dos.remove("KEEP.ME"), doserr::AccessDenied);
  EXPECT_EQ(dos.remove("SUB"), doserr::AccessDenied);
  EXPECT_EQ(dos.remove("MISSING"), doserr::FileNotFound);
  EXPECT_EQ(dos.remove("NODIR\\X"), doserr::PathNotFound);
  // A device exists but cannot be deleted, hence AccessDenied and not FileNotFound.
  EXPECT_EQ(dos.remove("NUL"), doserr::AccessDenied);
  EXPECT_EQ(dos.remove("GONE.TXT"), 0);
  EXPECT_FALSE(c.exists("gone.txt"));
  EXPECT_TRUE(c.exists("Keep.Me"));
}

TEST_F(DosTest, RenameNeverReplacesAnotherFile) {
  c.write("OLD", "old");
  c.write("TAKEN", "taken");
  c.write("users", "u");
  d.write("ELSE", "");
  EXPECT_EQ(dos.rename("OLD", "TAKEN"), doserr::AccessDenied);
  EXPECT_EQ(c.read("TAKEN"), "taken");
  EXPECT_EQ(dos.rename("MISSING", "X"), doserr::FileNotFound);
  EXPECT_EQ(dos.rename("OLD", "NODIR\\X"), doserr::PathNotFound);
  EXPECT_EQ(dos.rename("OLD", "D:\\NEW"), doserr::NotSameDevice);
  // The source is found regardless of case, while the new name is stored in the spelling given.
  EXPECT_EQ(dos.rename("old", "New.Name"), 0);
  EXPECT_EQ(c.read("New.Name"), "old");
  // Both names reach the file users. A target that is the source itself does not count as taken,
  // so the rename goes ahead and changes the spelling on disk.
  EXPECT_EQ(dos.rename("USERS", "USERS"), 0);  // a change of case only
  EXPECT_TRUE(c.exists("USERS"));
  EXPECT_FALSE(c.exists("users"));
}

TEST_F(DosTest, AttributesShowReadOnlyAsTheOwnersWriteBit) {
  c.write("FILE", "");
  c.mkdir("SUB");
  // Starts with every bit set, so a call that left it alone could not pass for Archive.
  uint8_t a = 0xFF;
  EXPECT_EQ(dos.getAttributes("file", a), 0);
  EXPECT_EQ(a, pc::attr::Archive);
  EXPECT_EQ(dos.setAttributes("FILE", pc::attr::ReadOnly | pc::attr::Archive), 0);
  struct stat st;
  stat(c.path("FILE").c_str(), &st);
  EXPECT_FALSE(st.st_mode & S_IWUSR);
  dos.getAttributes("FILE", a);
  EXPECT_EQ(a, pc::attr::Archive | pc::attr::ReadOnly);
  // Clearing all attributes makes the file writable again, yet Archive is still reported
  // afterwards: of the two, only read-only follows what was set.
  EXPECT_EQ(dos.setAttributes("FILE", 0), 0);
  dos.getAttributes("FILE", a);
  EXPECT_EQ(a, pc::attr::Archive);
  EXPECT_EQ(dos.getAttributes("SUB", a), 0);
  EXPECT_EQ(a, pc::attr::Directory);
  EXPECT_EQ(dos.setAttributes("FILE", pc::attr::Directory), doserr::AccessDenied);
  EXPECT_EQ(dos.getAttributes("MISSING", a), doserr::FileNotFound);
}

TEST_F(DosTest, MakeDirCreatesOnlyWhatIsMissing) {
  EXPECT_EQ(dos.makeDir("NEWDIR"), 0);
  // The name differs only in case from the directory just made, so it is already there; a plain
  // mkdir on the board would have made a second one.
  EXPECT_EQ(dos.makeDir("newdir"), doserr::AccessDenied);
  EXPECT_EQ(dos.makeDir("NO\\SUCH"), doserr::PathNotFound);
  EXPECT_EQ(dos.changeDir("NEWDIR"), 0);
}

TEST_F(DosTest, FreeBytesOfMappedDrivesOnly) {
  struct statvfs v;
  statvfs(c.dir().c_str(), &v);
  const auto free = dos.freeBytes(0);
  ASSERT_TRUE(free);
  // Space available to ordinary users, in bytes. Other processes may write between the two
  // measurements, so they may differ by up to 64 MiB.
  EXPECT_NEAR(double(*free), double(uint64_t(v.f_bavail) * v.f_frsize), 64.0 * 1024 * 1024);
  EXPECT_TRUE(dos.freeBytes(4));
  // Counted from A as 1, with 0 for the current drive: 4 is D, 1 is the unmapped A, and 27 lies
  // past Z. The last two give no value at all, which cannot be mistaken for a full disk.
  EXPECT_FALSE(dos.freeBytes(1));
  EXPECT_FALSE(dos.freeBytes(27));
}

TEST_F(DosTest, SameFileComparesIdentityNotNames) {
  c.write("SRC", "");
  c.write("OTHER", "");
  c.mkdir("SUB");
  // Two different routes to one file must compare as the same. A missing file is the same as
  // nothing, not even as itself, as the last check shows.
  EXPECT_TRUE(dos.sameFile("SRC", "sub\\..\\src"));
  EXPECT_FALSE(dos.sameFile("SRC", "OTHER"));
  EXPECT_FALSE(dos.sameFile("SRC", "MISSING"));
  EXPECT_FALSE(dos.sameFile("MISSING", "MISSING"));
}

TEST_F(DosTest, TemporaryFilesAreInvisibleToSearches) {
  c.write("USERS", "");
  int e = 0;
  auto t = dos.createTemporary("USERS", e);
  ASSERT_TRUE(t);
  // Searching backwards from position 0 can match only at the start, so this tests that the
  // temporary's path begins with C's directory.
  EXPECT_EQ(t->linuxPath().rfind(c.dir() + "/", 0), 0u);
  // The temporary is still open here, so it exists on the board while the search passes over it.
  EXPECT_EQ(find("*.*"), std::vector<std::string>{"USERS"});
}

}  // namespace
