#include "lib/shared_record_pass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/board.h"

namespace korven {
namespace {

// Records of 8 KB, so that a block holds four of them; each is a marker
// byte and filler. The change takes the records marked 'x' and marks them '!'
// at byte 1.
constexpr int kLength = 8192;

std::string Record(char marker, char fill) {
  std::string r(kLength, fill);
  r[0] = marker;
  return r;
}

bool Change(std::string& record) {
  if (record[0] != 'x') return false;
  record[1] = '!';
  return true;
}

struct Written {
  int64_t n;
  std::string before, after;
  bool operator==(const Written&) const = default;
};

class SharedRecordPassTest : public ::testing::Test {
 protected:
  SharedRecordPassTest() : dos(pc::DosOptions{{{'C', board.dir()}}, board.dir()}) {}

  // The pass over the whole records of F, what it reported and how many writes it made.
  int64_t Pass(std::vector<Written>& written, int& writes,
               const RecordChange& change = Change) {
    pc::RecordFile file(dos, "F", kLength, pc::Share::Shared);
    const int before = dos.faultableOps();
    const int64_t done = ChangeSharedRecords(
        file, file.bytes() / kLength, change,
        [&](int64_t n, std::string_view b, std::string_view a) {
          written.push_back({n, std::string(b), std::string(a)});
        });
    writes = dos.faultableOps() - before;
    return done;
  }

  testkit::Board board;
  pc::Dos dos;
};

// The pass leaves what changing each record on its own leaves, block
// boundaries and a torn last record included, in one write per run of
// neighbours within a block.
TEST_F(SharedRecordPassTest, ChangesWhatEachRecordOnItsOwnWouldInOneWritePerRun) {
  const struct Case {
    const char* what;
    std::string markers;  // one per whole record
    std::size_t tornTail;  // bytes of a torn last record after them
    int writes;
  } cases[] = {
      {"an empty file", "", 0, 0},
      {"only a torn record", "", 100, 0},
      {"none taken", "abcdefghi", 0, 0},
      {"every one taken", "xxxxxxxxxx", 0, 3},
      {"a run across a block boundary", "aaxxxxaa", 0, 2},
      {"single records", "xaxaaxax", 0, 4},
      {"the last whole record before a torn one", "aaaaax", kLength - 1, 1},
      {"a block of one record at the end", "aaaax", 3000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file, expected;
    std::vector<Written> wanted;
    for (std::size_t i = 0; i < c.markers.size(); ++i) {
      std::string r = Record(c.markers[i], char('A' + i));
      file += r;
      if (Change(r)) wanted.push_back({int64_t(i + 1), file.substr(i * kLength), r});
      expected += r;
    }
    for (Written& w : wanted) w.before.resize(kLength);
    const std::string tail(c.tornTail, 'x');
    board.write("F", file + tail);
    std::vector<Written> written;
    int writes = 0;
    EXPECT_EQ(Pass(written, writes), int64_t(wanted.size()));
    EXPECT_EQ(board.read("F"), expected + tail);
    EXPECT_EQ(written, wanted);
    EXPECT_EQ(writes, c.writes);
  }
}

// Another writer's change between the block read and the run's write is
// kept: a record is changed as read again, one no longer taken then is left
// as it is (and splits its run), and a record not taken is never written.
TEST_F(SharedRecordPassTest, RecordsAreChangedAsTheyStandJustBefore) {
  board.write("F", Record('x', '1') + Record('x', '2') + Record('x', '3') + Record('a', '4') +
                       Record('x', '5'));
  pc::RecordFile other(dos, "F", kLength, pc::Share::Shared);
  int asked = 0;
  const RecordChange meanwhile = [&](std::string& record) {
    // The first look at the block: the other writer changes records 1 to 4.
    if (++asked == 1) {
      std::string first = Record('x', '1');
      first[2] = 'N';
      other.put(1, first);
      other.put(2, Record('b', '2'));
      other.put(4, Record('a', 'M'));
    }
    return Change(record);
  };
  std::vector<Written> written;
  int writes = 0;
  EXPECT_EQ(Pass(written, writes, meanwhile), 3);
  std::string first = Record('x', '1');
  first[1] = '!';
  first[2] = 'N';
  std::string third = Record('x', '3');
  third[1] = '!';
  std::string fifth = Record('x', '5');
  fifth[1] = '!';
  EXPECT_EQ(board.read("F"), first + Record('b', '2') + third + Record('a', 'M') + fifth);
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[0].n, 1);
  EXPECT_EQ(written[1].n, 3);
  EXPECT_EQ(written[2].n, 5);
}

// A refused write ends the pass: the runs before it stay written and
// reported, nothing after it is.
TEST_F(SharedRecordPassTest, AFailedWriteStopsThePassAfterTheRunsWritten) {
  const std::string before = Record('x', '1') + Record('a', '2') + Record('x', '3') +
                             Record('x', '4') + Record('x', '5');
  board.write("F", before);
  dos.failAt(2);
  std::vector<Written> written;
  int writes = 0;
  EXPECT_THROW(Pass(written, writes), pc::FileFault);
  std::string after = board.read("F");
  std::string first = Record('x', '1');
  first[1] = '!';
  EXPECT_EQ(after, first + before.substr(kLength));
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].n, 1);
}

}  // namespace
}  // namespace korven
