/*
 * Runs the existence, delete, copy and free-space routines against a board directory that the DOS
 * layer shows as drive C. The tests put host files in a testkit::Board, open a Session on it and
 * pass its machine to the routine. They then compare the result left in a reference argument and,
 * where files may change, the host files themselves. Results start at 7 or -7, which no case
 * expects, so a routine that leaves its result unset fails.
 */
#include "lib/file_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "testkit/board.h"

namespace korven {
namespace {

namespace fs = std::filesystem;

// The files of the board directory, hidden temporaries included.
std::vector<std::string> Listing(const testkit::Board& board) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(board.dir())) names.push_back(e.path().filename());
  // Directory iteration has no fixed order, so the names are sorted to compare equal to a
  // written-out list.
  std::sort(names.begin(), names.end());
  return names;
}

// A failed open is recorded as a test failure and gives an empty stamp, so the null handle is not
// used.
pc::FileStamp StampOf(pc::Machine& m, const std::string& name) {
  int error = 0;
  auto f = m.dos.open(name, pc::Access::Read, pc::Share::Shared, error);
  EXPECT_TRUE(f) << name;
  return f ? f->stamp() : pc::FileStamp{};
}

// An ASSERT here ends only this helper; the calling test goes on with the stamp unset.
void SetStamp(pc::Machine& m, const std::string& name, pc::FileStamp stamp) {
  int error = 0;
  auto f = m.dos.open(name, pc::Access::ReadWrite, pc::Share::Shared, error);
  ASSERT_TRUE(f) << name;
  ASSERT_EQ(f->setStamp(stamp), 0);
}

// 03-14-1995 10:20:30
constexpr pc::FileStamp kOldStamp{uint16_t((15 << 9) | (3 << 5) | 14),
                                  uint16_t((10 << 11) | (20 << 5) | 15)};

// The answer is -1 for there and 0 for not there. An empty file counts as there; a directory, an
// empty name and an 80-character name do not. FileExists must agree with FileThere in each case.
TEST(FileThere, OnlyFilesThatCanBeOpenedForReading) {
  testkit::Board board;
  board.write("USERS", "x");
  board.write("EMPTY", "");
  board.mkdir("DATA");
  testkit::Session s(board);
  const struct {
    std::string name;
    int there;
  } cases[] = {
      {"USERS", -1}, {"users", -1}, {"C:\\USERS", -1}, {"EMPTY", -1}, {"", 0},
      {"MISSING", 0}, {"DATA", 0},  {"NODIR\\USERS", 0}, {std::string(80, 'A'), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileThere(s.m(), c.name), c.there) << c.name;
    int result = 7;
    FileExists(s.m(), c.name, result);
    EXPECT_EQ(result, c.there) << c.name;
  }
}

TEST(FileThere, FileHeldWithoutSharingIsNotThere) {
  testkit::Board board;
  board.write("USERS", "x");
  testkit::Session s(board);
  int error = 0;
  auto held = s.m().dos.open("USERS", pc::Access::ReadWrite, pc::Share::Exclusive, error);
  ASSERT_TRUE(held);
  EXPECT_EQ(FileThere(s.m(), "USERS"), 0);
  // Dropping the handle closes the file and ends the exclusive hold, so the same name can be
  // opened again.
  held.reset();
  EXPECT_EQ(FileThere(s.m(), "USERS"), -1);
}

// The codes are those of DOS: 2 file not found, 3 path not found, 5 access denied. A missing
// directory must therefore be told apart from a missing file.
TEST(DeleteFile, ResultIsTheDosErrorCode) {
  testkit::Board board;
  board.write("OLD.TXT", "x");
  board.write("LOCKED.TXT", "x");
  // On a POSIX host, deleting needs write permission on the directory, not on the file, so code 5
  // depends on the file's own read-only state being looked at.
  fs::permissions(board.path("LOCKED.TXT"), fs::perms::owner_write, fs::perm_options::remove);
  testkit::Session s(board);
  const struct {
    std::string name;
    int result;
  } cases[] = {{"", 2}, {"MISSING.TXT", 2}, {"NODIR\\X.TXT", 3}, {"LOCKED.TXT", 5},
               {"old.txt", 0}};
  for (const auto& c : cases) {
    int result = -7;
    DeleteFile(s.m(), c.name, result);
    EXPECT_EQ(result, c.result) << c.name;
  }
  EXPECT_FALSE(board.exists("OLD.TXT"));
  EXPECT_TRUE(board.exists("LOCKED.TXT"));
  KillFile(s.m(), "MISSING.TXT");  // nothing to report
  KillFile(s.m(), "LOCKED.TXT");
  EXPECT_TRUE(board.exists("LOCKED.TXT"));
}

TEST(CopyFile, CopiesBytesAndStampWhateverTheLength) {
  for (const std::size_t length : {std::size_t(0), std::size_t(1), std::size_t(4096),
                                   std::size_t(4097), std::size_t(8192), std::size_t(65535),
                                   std::size_t(65536), std::size_t(65537), std::size_t(3 << 16)}) {
    testkit::Board board;
    std::string bytes(length, '\0');
    // With i * 7 alone the bytes would repeat every 256. Adding i / 256 shifts each block: byte 0
    // is 0, byte 256 is 1793, kept as 1. Misplaced 4096-byte blocks within 64K thus show up.
    for (std::size_t i = 0; i < length; ++i) bytes[i] = char(i * 7 + i / 256);
    board.write("SOURCE.DAT", bytes);
    board.mkdir("BACKUP");
    testkit::Session s(board);
    // A stamp from 1995 cannot be mistaken for the time at which the copy is written.
    SetStamp(s.m(), "SOURCE.DAT", kOldStamp);
    int result = 7;
    CopyFile(s.m(), "SOURCE.DAT", "BACKUP\\COPY.DAT", result);
    EXPECT_EQ(result, 0) << length;
    EXPECT_EQ(board.read("BACKUP/COPY.DAT"), bytes) << length;
    const pc::FileStamp stamp = StampOf(s.m(), "BACKUP\\COPY.DAT");
    EXPECT_EQ(stamp.date, kOldStamp.date) << length;
    EXPECT_EQ(stamp.time, kOldStamp.time) << length;
  }
}

TEST(CopyFile, ReplacesAnExistingDestination) {
  testkit::Board board;
  board.write("NEW.DAT", "new");
  board.write("DEST.DAT", "the old and longer contents");
  testkit::Session s(board);
  int result = 7;
  // The lower-case name must reach the existing DEST.DAT and not make a second file; the shorter
  // contents show that no old tail is left.
  CopyFile(s.m(), "NEW.DAT", "dest.dat", result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(board.read("DEST.DAT"), "new");
  EXPECT_EQ(Listing(board), (std::vector<std::string>{"DEST.DAT", "NEW.DAT"}));
}

// Failing to open the source gives the DOS code (2 or 3); an empty name or an unusable destination
// gives -1. The listing shows that no partial or temporary file stays behind.
TEST(CopyFile, RefusalsCreateNothing) {
  const struct {
    std::string source, dest;
    int result;
  } cases[] = {
      {"", "DEST.DAT", -1},
      {"SOURCE.DAT", "", -1},
      {"MISSING.DAT", "DEST.DAT", 2},
      {"NODIR\\MISSING.DAT", "DEST.DAT", 3},
      {"SOURCE.DAT", "NODIR\\DEST.DAT", -1},
      {"SOURCE.DAT", "SUBDIR", -1},
  };
  for (const auto& c : cases) {
    testkit::Board board;
    board.write("SOURCE.DAT", "abc");
    board.mkdir("SUBDIR");
    testkit::Session s(board);
    int result = 7;
    CopyFile(s.m(), c.source, c.dest, result);
    EXPECT_EQ(result, c.result) << c.source << " -> " << c.dest;
    EXPECT_EQ(Listing(board), (std::vector<std::string>{"SOURCE.DAT", "SUBDIR"}))
        << c.source << " -> " << c.dest;
  }
}

// A copy that emptied its destination before reading would destroy the source here. Comparing
// names is not enough to notice this, since DATA\LINK reaches USERS through a host symbolic link.
TEST(CopyFile, OntoItselfLeavesTheSourceWhole) {
  testkit::Board board;
  board.write("USERS", "precious records");
  board.mkdir("DATA");
  fs::create_symlink(board.path("USERS"), board.path("DATA/LINK"));
  testkit::Session s(board);
  for (const std::string dest : {"USERS", "users", "C:\\USERS", ".\\USERS", "DATA\\..\\USERS",
                                 "DATA\\LINK"}) {
    int result = 7;
    CopyFile(s.m(), "USERS", dest, result);
    EXPECT_EQ(result, 0) << dest;
    EXPECT_EQ(board.read("USERS"), "precious records") << dest;
  }
  EXPECT_EQ(Listing(board), (std::vector<std::string>{"DATA", "USERS"}));
  // Moving a finished copy over the link would leave a plain file with the same bytes, which the
  // content check alone would miss.
  EXPECT_TRUE(fs::is_symlink(board.path("DATA/LINK")));
}

TEST(CopyFile, FailedWriteKeepsTheOldDestination) {
  testkit::Board board;
  board.write("SOURCE.DAT", std::string(200000, 's'));  // written in several blocks
  board.write("DEST.DAT", "good old copy");
  testkit::Session s(board);
  // The failure is set to strike part way through the copy, when the new contents are incomplete.
  s.m().dos.failWriteAfter(2);
  int result = 7;
  CopyFile(s.m(), "SOURCE.DAT", "DEST.DAT", result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(board.read("DEST.DAT"), "good old copy");
  EXPECT_EQ(Listing(board), (std::vector<std::string>{"DEST.DAT", "SOURCE.DAT"}));
}

TEST(CopyFile, ReadOnlyDestinationIsRefused) {
  testkit::Board board;
  board.write("SOURCE.DAT", "new");
  board.write("DEST.DAT", "kept");
  fs::permissions(board.path("DEST.DAT"), fs::perms::owner_write, fs::perm_options::remove);
  testkit::Session s(board);
  int result = 7;
  CopyFile(s.m(), "SOURCE.DAT", "DEST.DAT", result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(board.read("DEST.DAT"), "kept");
}

TEST(DiskFree, ClampedTo31BitsAndZeroForADriveThatIsNotThere) {
  testkit::Board board;
  testkit::Session s(board);
  const uint64_t real = *s.m().dos.freeBytes(3);
  // The minimum is taken before the cast: 3 GiB, 3221225472 bytes, would otherwise turn into
  // -1073741824.
  const int32_t expected =
      int32_t(std::min<uint64_t>(real, std::numeric_limits<int32_t>::max()));
  const struct {
    int drive;
    int32_t free;
  } cases[] = {{0, expected}, {3, expected}, {32 + 3, expected}, {1, 0}, {26, 0}};
  for (const auto& c : cases) {
    int32_t result = -7;
    DiskFree(s.m(), c.drive, result);
    // Other processes change the free space meanwhile; a few megabytes apart is the same disk.
    EXPECT_NEAR(double(result), double(c.free), 64.0 * 1024 * 1024) << c.drive;
    EXPECT_GE(result, 0) << c.drive;
    // The tolerance above would let a small non-zero answer pass for a missing drive, so zero is
    // checked exactly.
    if (c.free == 0) {
      EXPECT_EQ(result, 0) << c.drive;
    }
  }
}

}  // namespace
}  // namespace korven
