#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "testkit/board.h"

namespace {

using pc::FileFault;
using pc::Share;
namespace doserr = pc::doserr;

class FilesTest : public ::testing::Test {
 protected:
  FilesTest() : dos(pc::DosOptions{{{'C', board.dir()}}, board.dir()}) {}
  std::vector<std::string> linuxNames() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(board.dir()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> lines(const std::string& text) {
    board.write("IN.TXT", text);
    pc::TextReader in(dos, "IN.TXT");
    std::vector<std::string> out;
    for (std::string line; in.readLine(line);) out.push_back(line);
    EXPECT_TRUE(in.eof());
    // Read as views into the reader's buffer, the same lines.
    pc::TextReader viewed(dos, "IN.TXT");
    std::vector<std::string> views;
    for (std::string_view line; viewed.readLine(line);) views.emplace_back(line);
    EXPECT_TRUE(viewed.eof());
    EXPECT_EQ(views, out);
    return out;
  }

  // Must stay ahead of dos: members are built in declaration order, and the initialiser of dos
  // calls board.dir().
  testkit::Board board;
  pc::Dos dos;
};

TEST(RecordCount, RoundsToTheNearestWholeRecordHalvesToEven) {
  // Ties go to the even count: 9/18 is 0.5 and gives 0, 27/18 is 1.5 and gives 2, 45/18 is 2.5 and
  // gives 2. A record length of 0 gives a count of 0 instead of a division.
  struct Case {
    int64_t bytes;
    int length;
    int64_t count;
  } cases[] = {{0, 18, 0}, {18, 18, 1}, {8, 18, 0}, {9, 18, 0},   {10, 18, 1},
               {27, 18, 2}, {45, 18, 2}, {46, 18, 3}, {1024, 512, 2}, {100, 0, 0}};
  for (const auto& k : cases) EXPECT_EQ(pc::recordCount(k.bytes, k.length), k.count) << k.bytes;
}

TEST(FileFaultMessage, SaysWhatFailedInPlainWords) {
  EXPECT_EQ((FileFault{doserr::DiskFull, "USERS", "write"}).message(), "Cannot write USERS: the disk is full.");
  EXPECT_EQ((FileFault{doserr::FileNotFound, "DIR.IND", "open"}).message(),
            "Cannot open DIR.IND: the file was not found.");
  EXPECT_EQ((FileFault{doserr::AccessDenied, "USERS", "replace"}).message(),
            "Cannot replace USERS: access was denied.");
  // Code 0 carries no reason, so the message ends after the name; a code without wording of its
  // own, such as 77, is shown as a number.
  EXPECT_EQ((FileFault{0, "USERS", "read record 0 of"}).message(), "Cannot read record 0 of USERS.");
  EXPECT_EQ((FileFault{77, "X", "read"}).message(), "Cannot read X: DOS error 77.");
}

TEST_F(FilesTest, RecordsPastTheEndReadAsZerosAndWritesExtend) {
  pc::RecordFile f(dos, "DIR.RND", 4, Share::Shared);
  EXPECT_EQ(f.count(), 0);
  EXPECT_EQ(f.get(3), std::string(4, '\0'));
  // Record n starts at byte (n - 1) * 4, so this fills bytes 8 to 11 and the gap before it becomes
  // zeros.
  f.put(3, "CCCC");
  f.put(1, "AA");  // short records are padded with zero bytes
  EXPECT_EQ(f.count(), 3);
  EXPECT_EQ(board.read("DIR.RND"), std::string("AA\0\0\0\0\0\0CCCC", 12));
  EXPECT_EQ(f.get(3), "CCCC");
  board.write("ODD.RND", "ABCDEF");  // a record and a half
  pc::RecordFile odd(dos, "ODD.RND", 4, Share::Shared);
  // Record 2 starts at byte 4, where just two bytes remain; the rest of the record comes back as
  // zeros.
  EXPECT_EQ(odd.get(2), std::string("EF\0\0", 4));
  EXPECT_THROW(f.get(0), FileFault);
  EXPECT_THROW(f.put(0, "XXXX"), FileFault);
}

// A file that ends inside its last record: half a record (1,792 bytes of
// 512-byte records, counted as 4 records), and an eighth (1,600, counted as 3).
TEST_F(FilesTest, ATornLastRecordIsNeverMadeWholeAndNewRecordsGoPastIt) {
  struct Case {
    int64_t bytes, count, appendSlot;
  } cases[] = {{1792, 4, 5}, {1600, 3, 5}, {2048, 4, 5}, {0, 0, 1}, {100, 0, 2}};
  for (const auto& k : cases) {
    std::string bytes;
    for (int64_t i = 0; i < k.bytes; ++i) bytes += char(i * 7 + 1);
    board.write("USERS", bytes);
    pc::RecordFile f(dos, "USERS", 512, Share::Shared);
    EXPECT_EQ(f.count(), k.count) << k.bytes;
    EXPECT_EQ(f.appendSlot(), k.appendSlot) << k.bytes;
    const int64_t tornAt = k.bytes / 512 * 512;
    if (tornAt < k.bytes) {
      const std::string torn = f.get(tornAt / 512 + 1);
      EXPECT_EQ(torn, bytes.substr(std::size_t(tornAt)) + std::string(std::size_t(tornAt + 512 - k.bytes), '\0'));
      f.put(tornAt / 512 + 1, std::string(512, 'T'));  // written only as far as the file reaches
      bytes.replace(std::size_t(tornAt), std::string::npos, std::size_t(k.bytes - tornAt), 'T');
      EXPECT_EQ(board.read("USERS"), bytes) << k.bytes;
    }
    f.put(f.appendSlot(), "NEW");
    const std::size_t slot = std::size_t(k.appendSlot - 1) * 512;
    bytes.resize(slot, '\0');  // the gap up to the new slot is zero-filled
    bytes += std::string("NEW") + std::string(509, '\0');
    EXPECT_EQ(board.read("USERS"), bytes) << k.bytes;
    EXPECT_EQ(f.appendSlot(), k.appendSlot + 1) << k.bytes;
  }
}

// A file held in memory answers every read as the file itself would and
// writes each record through at once, under the torn-last-record rule: the
// same writes on a plain and a held copy leave the same bytes after each.
TEST_F(FilesTest, AHeldFileReadsAsTheFileAndWritesEachRecordThrough) {
  for (const int64_t length : {1792, 1600, 2048, 0}) {
    SCOPED_TRACE(length);
    std::string bytes;
    for (int64_t i = 0; i < length; ++i) bytes += char(i * 7 + 1);
    board.write("PLAIN", bytes);
    board.write("HELD", bytes);
    board.write("BATCHED", bytes);
    pc::RecordFile plain(dos, "PLAIN", 512, Share::Exclusive);
    pc::RecordFile held(dos, "HELD", 512, Share::Exclusive);
    pc::RecordFile batched(dos, "BATCHED", 512, Share::Exclusive);
    held.holdInMemory();
    batched.holdInMemory(pc::RecordFile::Writes::Batched);
    const auto same = [&](const char* after) {
      SCOPED_TRACE(after);
      EXPECT_EQ(board.read("HELD"), board.read("PLAIN"));
      for (pc::RecordFile* f : {&held, &batched}) {
        ASSERT_EQ(f->bytes(), plain.bytes());
        EXPECT_EQ(f->count(), plain.count());
        EXPECT_EQ(f->appendSlot(), plain.appendSlot());
        for (int64_t n = 1; n <= plain.count() + 2; ++n) {
          ASSERT_EQ(f->get(n), plain.get(n)) << n;
          // In place: the bytes the file has of the record, no padding.
          const int64_t has = std::clamp<int64_t>(plain.bytes() - (n - 1) * 512, 0, 512);
          ASSERT_EQ(f->heldRecord(n), plain.get(n).substr(0, std::size_t(has))) << n;
        }
      }
      EXPECT_TRUE(plain.heldRecord(1).empty());
    };
    same("holding");
    const int64_t writes[][2] = {{plain.count(), 'T'}, {1, 'A'}, {plain.appendSlot(), 'N'}, {9, 'G'}};
    for (const auto& [n, fill] : writes) {
      if (n < 1) continue;
      for (pc::RecordFile* f : {&plain, &held, &batched}) f->put(n, std::string(300, char(fill)));
      same(std::string(1, char(fill)).c_str());
    }
    EXPECT_EQ(board.read("BATCHED"), bytes) << "nothing written before writeBack";
    batched.writeBack();
    EXPECT_EQ(board.read("BATCHED"), board.read("PLAIN"));
  }
}

TEST_F(FilesTest, BatchedChangesGoOutOnceAndARefusedWriteBackIsNotRetried) {
  board.write("FILEHIST.RND", "AAAABBBBCCCC");
  {
    pc::RecordFile f(dos, "FILEHIST.RND", 4, Share::Exclusive);
    f.holdInMemory(pc::RecordFile::Writes::Batched);
    f.put(1, "XXXX");
    f.put(3, "ZZZZ");
    const int before = dos.faultableOps();
    f.writeBack();
    EXPECT_EQ(dos.faultableOps() - before, 1) << "one write for both records";
    EXPECT_EQ(board.read("FILEHIST.RND"), "XXXXBBBBZZZZ");
    f.put(2, "YYYY");
  }  // what a stop left unwritten goes out at the end
  EXPECT_EQ(board.read("FILEHIST.RND"), "XXXXYYYYZZZZ");
  {
    pc::RecordFile f(dos, "FILEHIST.RND", 4, Share::Exclusive);
    f.holdInMemory(pc::RecordFile::Writes::Batched);
    f.put(2, "QQQQ");
    dos.failAt(1);
    EXPECT_THROW(f.writeBack(), FileFault);
  }
  EXPECT_EQ(board.read("FILEHIST.RND"), "XXXXYYYYZZZZ");
}

TEST_F(FilesTest, AHeldFileIsReadOnceAndAFailedWriteLeavesItsCopyAsTheFile) {
  board.write("FILEHIST.RND", "AAAABBBBCCCC");
  pc::RecordFile f(dos, "FILEHIST.RND", 4, Share::Exclusive);
  f.holdInMemory();
  board.write("FILEHIST.RND", "XXXXXXXXXXXX");  // behind its back: not read again
  EXPECT_EQ(f.get(2), "BBBB");
  board.write("FILEHIST.RND", "AAAABBBBCCCC");
  dos.failAt(1);
  EXPECT_THROW(f.put(2, "ZZZZ"), FileFault);
  EXPECT_EQ(f.get(2), "BBBB");
  EXPECT_EQ(board.read("FILEHIST.RND"), "AAAABBBBCCCC");
  f.put(3, "DDDD");
  EXPECT_EQ(f.get(3), "DDDD");
  EXPECT_EQ(board.read("FILEHIST.RND"), "AAAABBBBDDDD");
  // What is done through the file itself lets the copy go.
  std::size_t put = 0;
  ASSERT_EQ(f.file().writeAt(4, "EEEE", 4, put), 0);
  EXPECT_EQ(f.get(2), "EEEE");
}

// Reading ahead changes no record a pass sees: blocks of three over seven
// and a half records read as one record at a time does, the program's own
// writes are seen at once, and a record past the end when its block was
// read is read again once the file has grown.
TEST_F(FilesTest, ReadingAheadSeesWhatReadingEachRecordSees) {
  std::string bytes;
  for (int i = 0; i < 30; ++i) bytes += char('a' + i % 26);
  board.write("USERS", bytes);
  pc::RecordFile plain(dos, "USERS", 4, Share::Shared);
  pc::RecordFile ahead(dos, "USERS", 4, Share::Shared);
  ahead.readAhead(3);
  for (const int64_t n : {1, 2, 3, 4, 8, 9, 5, 7, 6, 1})
    EXPECT_EQ(ahead.get(n), plain.get(n)) << n;
  ahead.get(4);
  ahead.put(5, "WXYZ");
  EXPECT_EQ(ahead.get(5), "WXYZ");
  EXPECT_EQ(ahead.get(6), plain.get(6));
  ahead.get(7);
  board.write("USERS", board.read("USERS") + "!!!!!!!!!!");
  EXPECT_EQ(ahead.get(8), "cd!!");
  EXPECT_EQ(ahead.get(9), "!!!!");
}

// The length a handle knows (asked last, or reached by its own writes) is
// the least the file can be, since no one shortens a record file: a write
// inside it needs no asking, one past it asks, so the torn-record rule holds
// while another handle extends the file between the writes.
TEST_F(FilesTest, ATornLastRecordStaysTornWhileAnotherHandleGrowsTheFile) {
  struct Case {
    const char* what;
    int64_t before;  // the file's length when the handle writes record 1
    int64_t grown;   // what the other handle makes it before the second write
    int64_t second;  // the record then written
    int64_t after;   // the file's length at the end
  } cases[] = {
      {"grown to whole", 1792, 2048, 4, 2048},
      {"grown but still torn", 1792, 1900, 4, 1900},
      {"grown into the next record", 1792, 2400, 5, 2400},
      {"grown, written past it", 1792, 2400, 6, 3072},
      {"not grown", 1792, 1792, 4, 1792},
      {"torn after whole records", 1024, 1300, 3, 1300},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    std::string bytes;
    for (int64_t i = 0; i < k.before; ++i) bytes += char(i * 7 + 1);
    board.write("USERS", bytes);
    pc::RecordFile f(dos, "USERS", 512, Share::Shared);
    pc::RecordFile other(dos, "USERS", 512, Share::Shared);
    f.put(1, std::string(512, 'A'));
    bytes.replace(0, 512, std::string(512, 'A'));
    const std::string more(std::size_t(k.grown - k.before), 'g');
    std::size_t put = 0;
    ASSERT_EQ(other.file().writeAt(k.before, more.data(), more.size(), put), 0);
    bytes += more;
    f.put(k.second, std::string(512, 'B'));
    const auto at = std::size_t(k.second - 1) * 512;
    if (at < bytes.size() && bytes.size() < at + 512) {
      bytes.replace(at, std::string::npos, bytes.size() - at, 'B');
    } else {
      bytes.resize(std::max(bytes.size(), at + 512), '\0');
      bytes.replace(at, 512, std::string(512, 'B'));
    }
    EXPECT_EQ(int64_t(bytes.size()), k.after);
    EXPECT_EQ(board.read("USERS"), bytes);
  }
}

// A pass that reads ahead and changes records: getCurrent() reads a record
// as the file has it now, past its block, and the block then has it too;
// the handle's own writes are in the block at once.
TEST_F(FilesTest, ReadingAheadAPassReadsAgainWhatItChanges) {
  board.write("USERS", "aaaabbbbccccddddeeee");
  pc::RecordFile f(dos, "USERS", 4, Share::Shared);
  pc::RecordFile node(dos, "USERS", 4, Share::Shared);
  f.readAhead(4);
  EXPECT_EQ(f.get(1), "aaaa");  // reads records 1-4
  node.put(2, "NODE");
  EXPECT_EQ(f.get(2), "bbbb") << "served from the block";
  EXPECT_EQ(f.getCurrent(2), "NODE");
  EXPECT_EQ(f.get(2), "NODE");
  f.put(3, "MINE");
  EXPECT_EQ(f.get(3), "MINE");
  node.put(4, "LATE");
  f.readAhead(4);  // a new pass reads afresh
  EXPECT_EQ(f.get(4), "LATE");
  EXPECT_EQ(f.getCurrent(6), std::string(4, '\0'));
  EXPECT_EQ(board.read("USERS"), "aaaaNODEMINELATEeeee");
}

// Reading into a kept string gives what get() and getCurrent() give, in
// every way a file is read, whatever the string held before: a torn last
// record and records past the end read with zeros after what the file has.
// A record seen in place is the file's own bytes, cut where the file ends,
// and a change in a batched block is seen at once.
TEST_F(FilesTest, ReadingIntoAKeptStringReadsAsGetAndGetCurrent) {
  const std::string bytes = "aaaabbbbccccddddeeeeff";  // record 6 torn
  for (const char* mode : {"plain", "ahead", "held", "blocks"}) {
    SCOPED_TRACE(mode);
    board.write("USERS", bytes);
    pc::RecordFile plain(dos, "USERS", 4, Share::Shared);
    pc::RecordFile f(dos, "USERS", 4, Share::Shared);
    const std::string_view m = mode;
    if (m == "ahead") f.readAhead(4);
    if (m == "held") f.holdInMemory();
    if (m == "blocks") f.batchInBlocks(4);
    std::string kept = "a string longer than any record";
    for (const int64_t n : {1, 6, 2, 7, 5, 3, 4, 9}) {
      f.getInto(n, kept);
      EXPECT_EQ(kept, plain.get(n)) << n;
      kept.assign(3, 'x');
      f.getCurrentInto(n, kept);
      EXPECT_EQ(kept, plain.getCurrent(n)) << n;
      EXPECT_EQ(f.view(n), bytes.substr(std::min(bytes.size(), std::size_t(4 * (n - 1))), 4)) << n;
    }
    f.put(2, "QQQQ");
    EXPECT_EQ(f.view(2), "QQQQ");
  }
}

// Batched in blocks of three over seven and a half records: a pass's reads
// see its own changes, a block's changes go out in one write when the pass
// moves on (and the rest at writeBack), a torn last record is written only
// as far as the file reaches, and a record past the end goes out at once.
TEST_F(FilesTest, BatchedInBlocksAPassWritesEachBlockOnceAsItMovesOn) {
  std::string bytes;
  for (int i = 0; i < 30; ++i) bytes += char('a' + i % 26);
  board.write("USERS", bytes);
  pc::RecordFile f(dos, "USERS", 4, Share::Exclusive);
  f.batchInBlocks(3);
  EXPECT_EQ(f.get(1), "abcd");
  f.put(1, "1111");
  f.put(3, "3333");
  EXPECT_EQ(f.get(3), "3333");
  EXPECT_EQ(f.getCurrent(1), "1111");
  EXPECT_EQ(board.read("USERS"), bytes) << "nothing written inside the block";
  int before = dos.faultableOps();
  EXPECT_EQ(f.get(4), "mnop");
  EXPECT_EQ(dos.faultableOps() - before, 1) << "records 1 to 3 in one write";
  bytes.replace(0, 4, "1111");
  bytes.replace(8, 4, "3333");
  EXPECT_EQ(board.read("USERS"), bytes);
  f.put(5, "5555");
  EXPECT_EQ(f.get(7), "yzab");
  f.put(8, "TORN");  // the file ends two bytes into record 8
  f.put(10, "PAST");
  bytes.replace(16, 4, "5555");
  bytes.replace(28, 2, "TO");
  bytes += std::string(6, '\0') + "PAST";
  EXPECT_EQ(board.read("USERS"), bytes);
  EXPECT_EQ(f.get(7), "yzab");  // read again: the torn record's write let the block go
  f.put(7, "7777");
  EXPECT_EQ(board.read("USERS"), bytes);
  before = dos.faultableOps();
  f.writeBack();
  EXPECT_EQ(dos.faultableOps() - before, 1);
  bytes.replace(24, 4, "7777");
  EXPECT_EQ(board.read("USERS"), bytes);
  // A refused write of a block is not tried again.
  f.put(7, "XXXX");
  dos.failAt(1);
  EXPECT_THROW(f.writeBack(), FileFault);
  f.writeBack();
  EXPECT_EQ(board.read("USERS"), bytes);
}

// A run of records reads and writes as its records one by one do, on a
// plain, a held and a batched file alike: past the end, over a torn last
// record (never made whole), and past the end of the file; and a run is read
// from the file even when a block read ahead holds it.
TEST_F(FilesTest, ARunOfRecordsReadsAndWritesAsItsRecordsOneByOne) {
  const std::string bytes = "aaaabbbbccccdd";  // three records and a torn one
  const struct {
    int64_t first;
    std::string run;
  } writes[] = {{2, "XXXXYYYY"}, {3, "PPPPQQQQRRRR"}, {5, "NNNNOOOO"}, {1, ""}};
  for (const auto& w : writes) {
    SCOPED_TRACE(w.run);
    board.write("ONE", bytes);
    for (const char* name : {"PLAIN", "HELD", "BATCHED"}) board.write(name, bytes);
    pc::RecordFile one(dos, "ONE", 4, Share::Exclusive);
    pc::RecordFile plain(dos, "PLAIN", 4, Share::Exclusive);
    pc::RecordFile held(dos, "HELD", 4, Share::Exclusive);
    pc::RecordFile batched(dos, "BATCHED", 4, Share::Exclusive);
    held.holdInMemory();
    batched.holdInMemory(pc::RecordFile::Writes::Batched);
    for (std::size_t k = 0; k < w.run.size() / 4; ++k) one.put(w.first + int64_t(k), w.run.substr(4 * k, 4));
    for (pc::RecordFile* f : {&plain, &held, &batched}) {
      f->putRecords(w.first, w.run);
      std::string each;
      for (int64_t n = 1; n <= 7; ++n) each += one.get(n);
      EXPECT_EQ(f->getRecords(1, 7), each);
      EXPECT_EQ(f->getRecords(6, 0), "");
    }
    batched.writeBack();
    for (const char* name : {"PLAIN", "HELD", "BATCHED"}) EXPECT_EQ(board.read(name), board.read("ONE")) << name;
  }
  // Into a kept string that holds other bytes: as getRecords, zeros past the end.
  board.write("ONE", bytes);
  pc::RecordFile kept(dos, "ONE", 4, Share::Exclusive);
  std::string into = "left over from an earlier read";
  for (const auto& [first, records] : {std::pair{1, 6}, {1, 4}, {3, 3}, {2, 1}, {4, 0}, {1, 6}}) {
    kept.getRecordsInto(first, records, into);
    EXPECT_EQ(into, kept.getRecords(first, records)) << first << " " << records;
  }
  board.write("USERS", "aaaabbbbcccc");
  pc::RecordFile ahead(dos, "USERS", 4, Share::Shared);
  ahead.readAhead(3);
  ahead.get(1);
  board.write("USERS", "aaaaBBBBcccc");
  EXPECT_EQ(ahead.getRecords(2, 2), "BBBBcccc");
  EXPECT_THROW(ahead.putRecords(1, "abc"), std::length_error);
}

TEST_F(FilesTest, ARecordWriteCutShortByAFileSizeLimitThrows) {
  pc::RecordFile f(dos, "USERS", 512, Share::Shared);
  f.put(1, "first");
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = old;
  limit.rlim_cur = 700;
  setrlimit(RLIMIT_FSIZE, &limit);
  try {
    f.put(2, "second");
    ADD_FAILURE() << "the write past the limit was taken for done";
  } catch (const FileFault& fault) {
    EXPECT_EQ(fault.message(), "Cannot write USERS: the disk is full.");
  }
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldSignal);
}

TEST_F(FilesTest, RecordFileFailuresThrowWithTheDosCode) {
  try {
    pc::RecordFile::openRead(dos, "MISSING.IND", 18, Share::Shared);
    FAIL();
  } catch (const FileFault& f) {
    EXPECT_EQ(f.error, doserr::FileNotFound);
    EXPECT_EQ(f.name, "MISSING.IND");
    EXPECT_EQ(f.what, "open");
  }
  EXPECT_THROW(pc::RecordFile(dos, "NODIR\\X", 18, Share::Shared), FileFault);

  pc::RecordFile f(dos, "USERS", 8, Share::Shared);
  f.put(1, "11111111");
  // Armed once record 1 is stored, so the failure hits record 2 and the file must still hold
  // exactly the first eight bytes.
  dos.failWriteAfter(1);
  try {
    f.put(2, "22222222");
    FAIL();
  } catch (const FileFault& fault) {
    EXPECT_EQ(fault.message(), "Cannot write USERS: the disk is full.");
  }
  EXPECT_EQ(board.read("USERS"), "11111111");

  auto readOnly = pc::RecordFile::openRead(dos, "USERS", 8, Share::Shared);
  EXPECT_EQ(readOnly->get(1), "11111111");
  EXPECT_THROW(readOnly->put(1, "XXXXXXXX"), FileFault);
}

TEST_F(FilesTest, TextLinesEndAtCrLfOrLfAndTheTextAtCtrlZ) {
  using V = std::vector<std::string>;
  // Ctrl-Z ends the text even in mid-line, yet characters before it still form a line. A CR as the
  // very last byte is dropped. The literals are split after \x1A because a following A, B or C
  // would be read as another hex digit.
  struct Case {
    std::string text;
    V lines;
  } cases[] = {
      {"", V{}},
      {"A\r\nB\r\n", V{"A", "B"}},
      {"A\nB", V{"A", "B"}},  // the last line needs no line end
      {"\r\n\r\n", V{"", ""}},
      {"A\rB\r\n", V{"A\rB"}},  // a lone CR is text
      {"A\r\nB\x1A" "C\r\n", V{"A", "B"}},
      {"A\r\n\x1A", V{"A"}},
      {"\x1A" "A\r\n", V{}},
      {"LAST\r", V{"LAST"}},
  };
  for (const auto& k : cases) EXPECT_EQ(lines(k.text), k.lines) << testing::PrintToString(k.text);
}

TEST_F(FilesTest, TextLinesSpanReadChunks) {
  constexpr std::size_t chunk = pc::TextReader::kChunk;
  const std::string longLine(chunk * 2 + 3000, 'x');
  // The CR LF pair falls on either side of a chunk boundary.
  const std::string split = std::string(chunk - 1, 'y') + "\r\nZ";
  EXPECT_EQ(lines(longLine + "\r\nEND"), (std::vector<std::string>{longLine, "END"}));
  EXPECT_EQ(lines(split), (std::vector<std::string>{std::string(chunk - 1, 'y'), "Z"}));
  EXPECT_EQ(lines(std::string(chunk, 'q') + "\x1A" "hidden"), (std::vector<std::string>{std::string(chunk, 'q')}));
  // A line end as the last byte of a chunk, and many short lines over several chunks.
  EXPECT_EQ(lines(std::string(chunk - 2, 'e') + "\r\nF"), (std::vector<std::string>{std::string(chunk - 2, 'e'), "F"}));
  std::string many;
  std::vector<std::string> each;
  for (int n = 0; many.size() < 3 * chunk; ++n) {
    each.push_back("LINE " + std::to_string(n));
    many += each.back() + "\r\n";
  }
  EXPECT_EQ(lines(many), each);
}

TEST_F(FilesTest, WhatLiesBeyondTheCtrlZIsThereToBeCopied) {
  struct Case {
    std::string text, rest;
  } cases[] = {
      {"A\r\nB\r\n", ""},
      {"A\r\n\x1A", "\x1A"},
      {"A\r\nB\x1A" "C\r\n\x1A" "D", "\x1A" "C\r\n\x1A" "D"},
      {"\x1A" "A\r\n", "\x1A" "A\r\n"},
      // The mark at the end of one chunk, and in a chunk after the first.
      {std::string(pc::TextReader::kChunk - 1, 'q') + "\x1A" + std::string(9000, 'h'),
       "\x1A" + std::string(9000, 'h')},
      {std::string(pc::TextReader::kChunk, 'q') + "\x1A" + std::string(20000, 'h'),
       "\x1A" + std::string(20000, 'h')},
      {std::string(pc::TextReader::kChunk + 10, 'q') + "\x1A" + std::string(3 * pc::TextReader::kChunk, 'h'),
       "\x1A" + std::string(3 * pc::TextReader::kChunk, 'h')},
  };
  for (const auto& k : cases) {
    board.write("IN.TXT", k.text);
    pc::TextReader in(dos, "IN.TXT");
    for (std::string line; in.readLine(line);) {
    }
    EXPECT_EQ(in.rest(), k.rest) << testing::PrintToString(k.text.substr(0, 20));
  }
}

TEST_F(FilesTest, TextReaderOfAMissingFileThrows) {
  EXPECT_THROW(pc::TextReader(dos, "NOPE.TXT"), FileFault);
}

TEST_F(FilesTest, TextWriterCreatesAndAppends) {
  {
    pc::TextWriter out(dos, "LOG.TXT", pc::TextWriter::Mode::Create);
    out.writeLine("one");
    out.write("two");
    out.close();
  }
  EXPECT_EQ(board.read("LOG.TXT"), "one\r\ntwo");
  {
    // The lower-case name has to find the existing LOG.TXT; the listing below would show a second
    // file otherwise. Appending continues the unfinished line "two".
    pc::TextWriter out(dos, "log.txt", pc::TextWriter::Mode::Append);
    out.writeLine("!");
  }  // the destructor writes what is pending
  EXPECT_EQ(board.read("LOG.TXT"), "one\r\ntwo!\r\n");
  EXPECT_EQ(linuxNames(), std::vector<std::string>{"LOG.TXT"});

  // A closing Ctrl-Z would hide appended text from every reader.
  board.write("GRAF.DAT", "1\r\n\x1A");
  pc::TextWriter graf(dos, "GRAF.DAT", pc::TextWriter::Mode::Append);
  graf.writeLine("2");
  graf.close();
  EXPECT_EQ(board.read("GRAF.DAT"), "1\r\n2\r\n");

  // Append mode also creates a missing file, even when nothing is written to it.
  pc::TextWriter fresh(dos, "NEW.TXT", pc::TextWriter::Mode::Append);
  fresh.close();
  EXPECT_EQ(board.read("NEW.TXT"), "");
}

TEST_F(FilesTest, TextWriterReportsAFailedWriteOnClose) {
  pc::TextWriter out(dos, "REPORT.TXT", pc::TextWriter::Mode::Create);
  out.writeLine("line");
  // The line is still pending at this point, so the error appears at close. A writer whose close
  // failed refuses further text.
  dos.failWriteAfter(1);
  EXPECT_THROW(out.close(), FileFault);
  EXPECT_THROW(out.write("more"), FileFault);
}

TEST_F(FilesTest, ReplacingWriterReplacesOnlyOnCommit) {
  board.write("users.ind", "old index");
  // An unusual mode, so that the check after the commit can tell that the new file took over the
  // old one's permissions.
  chmod(board.path("users.ind").c_str(), 0640);
  {
    pc::ReplacingWriter w(dos, "USERS.IND");
    w.write("new ");
    w.write("index");
    EXPECT_EQ(board.read("users.ind"), "old index");
    pc::Search s;
    ASSERT_EQ(dos.findFirst("*.*", 0, s), 0);
    EXPECT_EQ(s.entries.size(), 1u);  // the file being written is never listed
    w.commit();
  }
  EXPECT_EQ(board.read("users.ind"), "new index");
  EXPECT_EQ(linuxNames(), std::vector<std::string>{"users.ind"});  // the name as it was
  struct stat st;
  stat(board.path("users.ind").c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  {
    // Destroyed without a commit: the new text is discarded and no working file stays behind.
    pc::ReplacingWriter w(dos, "USERS.IND");
    w.write("abandoned");
  }
  EXPECT_EQ(board.read("users.ind"), "new index");
  EXPECT_EQ(linuxNames(), std::vector<std::string>{"users.ind"});
}

// Files of megabytes go on their way to disk as they are written, the
// disk's cache emptied on another thread: the bytes are the bytes written,
// whether the new file is committed, abandoned while its flush runs, or
// written and flushed through its handle.
TEST_F(FilesTest, ALongFileStartedOnItsWayToDiskHoldsEveryByte) {
  std::string bytes;
  for (int i = 0; bytes.size() < 3 * 1024 * 1024 + 17; ++i) bytes += "piece " + std::to_string(i) + "\r\n";
  const auto pieces = [&bytes](const std::function<void(std::string_view)>& write) {
    for (std::size_t at = 0; at < bytes.size(); at += 65536)
      write(std::string_view(bytes).substr(at, 65536));
  };
  board.write("DIR.RND", "catalogue");
  {
    pc::ReplacingWriter w(dos, "DIR.RND");
    pieces([&w](std::string_view piece) { w.write(piece); });
  }
  EXPECT_EQ(board.read("DIR.RND"), "catalogue");
  EXPECT_EQ(linuxNames(), std::vector<std::string>{"DIR.RND"});
  {
    pc::ReplacingWriter w(dos, "DIR.RND");
    pieces([&w](std::string_view piece) { w.write(piece); });
    w.commit();
  }
  EXPECT_EQ(board.read("DIR.RND"), bytes);

  int e = 0;
  auto file = dos.create("USERS", Share::Exclusive, e);
  ASSERT_TRUE(file);
  pieces([&file](std::string_view piece) {
    std::size_t put = 0;
    ASSERT_EQ(file->write(piece.data(), piece.size(), put), 0);
    file->startFlush();
  });
  EXPECT_EQ(file->flush(), 0);
  file.reset();
  EXPECT_EQ(board.read("USERS"), bytes);
}

TEST_F(FilesTest, ReplacingWriterFailureLeavesTheOldFileWhole) {
  board.write("DIR.RND", "catalogue");
  try {
    // Declared inside the try block so that unwinding destroys it before the handler runs; the
    // directory listing afterwards can then prove that nothing was left over.
    pc::ReplacingWriter w(dos, "DIR.RND");
    w.write("part");
    dos.failWriteAfter(1);
    w.write("rest");
    w.commit();
    FAIL();
  } catch (const FileFault& f) {
    EXPECT_EQ(f.message(), "Cannot write DIR.RND: the disk is full.");
  }
  EXPECT_EQ(board.read("DIR.RND"), "catalogue");
  EXPECT_EQ(linuxNames(), std::vector<std::string>{"DIR.RND"});
}

// A flush ahead of the commit: the commit then flushes again only what came
// after it (bytes written, or the file handed out); a failed early flush
// names the target and leaves it whole.
TEST_F(FilesTest, ReplacingWriterFlushedAheadOfItsCommit) {
  const struct {
    const char* name;
    std::function<void(pc::ReplacingWriter&)> afterFlush;
    int commitFlushes;
    const char* bytes;
  } cases[] = {
      {"nothing", [](pc::ReplacingWriter&) {}, 0, "whole"},
      {"a write", [](pc::ReplacingWriter& w) { w.write(" more"); }, 1, "whole more"},
      {"the file", [](pc::ReplacingWriter& w) { w.file().setStamp(pc::FileStamp{}); }, 1, "whole"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    board.write("DIR.IND", "old");
    pc::ReplacingWriter w(dos, "DIR.IND");
    w.write("whole");
    w.flush();
    c.afterFlush(w);
    const int before = dos.faultableOps();
    w.commit();
    // The commit's flush, if any, and its replace.
    EXPECT_EQ(dos.faultableOps() - before, c.commitFlushes + 1);
    EXPECT_EQ(board.read("DIR.IND"), c.bytes);
  }

  board.write("DIR.IND", "old");
  {
    pc::ReplacingWriter w(dos, "DIR.IND");
    w.write("new");
    dos.failAt(1);
    try {
      w.flush();
      FAIL();
    } catch (const FileFault& f) {
      EXPECT_EQ(f.message(), "Cannot write DIR.IND: the disk is full.");
    }
  }
  EXPECT_EQ(board.read("DIR.IND"), "old");
  EXPECT_EQ(linuxNames(), std::vector<std::string>{"DIR.IND"});
}

// A file renamed over a target as a replacing writer commits: the target's
// permissions pass to it; a refusal leaves both as they were.
TEST_F(FilesTest, ReplaceByRenameTakesTheTargetsPlaceOrLeavesBoth) {
  testkit::Board other;
  pc::Dos two(pc::DosOptions{{{'C', board.dir()}, {'D', other.dir()}}, board.dir()});
  const struct {
    std::string target;
    mode_t oldMode;  // 0: no old target
    int error;
  } cases[] = {
      {"NEW.DAT", 0, 0},
      {"OLD.DAT", 0640, 0},
      {"RO.DAT", 0444, pc::doserr::AccessDenied},
      {"NODIR\\X.DAT", 0, pc::doserr::PathNotFound},
      {"D:OLD.DAT", 0640, pc::doserr::NotSameDevice},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const bool onD = c.target.starts_with("D:");
    testkit::Board& at = onD ? other : board;
    const std::string linuxName = onD ? c.target.substr(2) : c.target;
    if (c.oldMode) {
      at.write(linuxName, "old");
      chmod(at.path(linuxName).c_str(), c.oldMode);
    }
    int e = 0;
    auto file = two.create("SCRATCH.TMP", pc::Share::DenyWrite, e);
    ASSERT_TRUE(file);
    chmod(board.path("SCRATCH.TMP").c_str(), 0600);
    std::size_t put = 0;
    ASSERT_EQ(file->write("new", 3, put), 0);
    EXPECT_EQ(pc::ReplaceByRename(two, *file, "SCRATCH.TMP", c.target), c.error);
    struct stat st;
    if (c.error == 0) {
      EXPECT_EQ(at.read(linuxName), "new");
      EXPECT_FALSE(board.exists("SCRATCH.TMP"));
      ASSERT_EQ(stat(at.path(linuxName).c_str(), &st), 0);
      if (c.oldMode) {
        EXPECT_EQ(st.st_mode & 07777, c.oldMode);
      }
    } else {
      if (c.oldMode) {
        EXPECT_EQ(at.read(linuxName), "old");
      }
      EXPECT_EQ(board.read("SCRATCH.TMP"), "new");
      ASSERT_EQ(stat(board.path("SCRATCH.TMP").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    file.reset();
    board.remove("SCRATCH.TMP");
  }
}

TEST_F(FilesTest, ReplacingWriterCreatesANewTargetAndRefusesAReadOnlyOne) {
  {
    pc::ReplacingWriter w(dos, "Fresh.Dat");
    w.write("x");
    w.commit();
  }
  EXPECT_EQ(board.read("Fresh.Dat"), "x");
  board.write("RO.DAT", "keep");
  chmod(board.path("RO.DAT").c_str(), 0444);
  // The refusal comes from the constructor, before any text has been accepted.
  EXPECT_THROW(pc::ReplacingWriter(dos, "RO.DAT"), FileFault);
  EXPECT_THROW(pc::ReplacingWriter(dos, "NODIR\\X.DAT"), FileFault);
  EXPECT_EQ(board.read("RO.DAT"), "keep");
}

}  // namespace
