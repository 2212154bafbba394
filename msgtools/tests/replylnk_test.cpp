/*
 * Drives REPLYLNK end to end: message headers and their index are written to a simulated disk, the
 * program runs in a session, and the files and screen rows left behind are compared with exact
 * expectations. The program walks the headers, looks up each listed reply's number in the index
 * and stores the listing message's number in the reply's replyTo. The fixture's disk outlives a
 * run while its session is replaced, so a test can run repeatedly over changing files. One test
 * calls the index search directly, and the last starts the built executable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "msgtools/message_records.h"
#include "msgtools/replylnk_index_search.h"
#include "msgtools/tests/message_header_bytes.h"
#include "testkit/board.h"
#include "testkit/exec.h"
#include "testkit/screen.h"

// Declared outside the unnamed namespace because the definition lives elsewhere; inside it, this
// would name a different function with internal linkage.
int run_replylnk(pc::Machine&, const std::vector<std::string>&);

namespace {

using msgtest::Header;
using msgtest::Headers;
using msgtest::IndexBytes;

// Keeps the headers' order, so number n in the index stands for header record n.
std::vector<int32_t> NumbersOf(const std::vector<Header>& headers) {
  std::vector<int32_t> numbers;
  for (const Header& h : headers) numbers.push_back(h.number);
  return numbers;
}

class Replylnk : public ::testing::Test {
 protected:
  void SetUp() override { Config({}); }
  // Starts from the standard lines at each call, so overrides from an earlier call don't pile up.
  // Keys of extra are config line numbers.
  void Config(const std::map<int, std::string>& extra) {
    auto lines = testkit::Board::standardConfig();
    for (const auto& [n, text] : extra) lines[n] = text;
    board.config(lines);
  }
  // Writes both files from one list, which keeps them in step. The index is bisected and nothing
  // here sorts it, so callers must give the numbers in ascending order.
  void Base(const std::vector<Header>& headers) {
    board.write("MESSAGES.IND", Headers(headers));
    board.write("MSGINDEX.IND", IndexBytes(NumbersOf(headers)));
  }
  // Gives each run a fresh session on the same disk. The session stays alive afterwards for Row
  // and the colour checks, which therefore need a run first.
  int Run() {
    session = std::make_unique<testkit::Session>(board);
    return session->run(run_replylnk);
  }
  std::string Row(int row) { return testkit::rowText(session->m(), row); }

  // Declared before session so that it is destroyed after it: the session is built on this board.
  testkit::Board board;
  std::unique_ptr<testkit::Session> session;
};

TEST_F(Replylnk, SetsEachListedReplysBackwardLinkAndReportsEveryMessage) {
  std::vector<Header> before = {
      // 105 is not in the base: skipped without a mark.
      {.number = 100, .replyCount = 2, .replies = {101, 105}, .seed = 1},
      {.number = 101, .replyTo = 7, .seed = 2},
      // ReplyCount 0: the list is not read, though it names a message.
      {.number = 102, .replyTo = 50, .replyCount = 0, .replies = {104}, .seed = 3},
      // Lists 101 too, later: its link wins.
      {.number = 103, .replyCount = 3, .replies = {104, 101, 0}, .seed = 4},
      {.number = 104, .replyTo = 3, .seed = 5},
  };
  Base(before);
  EXPECT_EQ(Run(), 0);

  // The whole file is compared, so besides the two new links every byte must survive, including
  // 102's old replyTo of 50, which no list touches.
  std::vector<Header> after = before;
  after[1].replyTo = 103;
  after[4].replyTo = 103;
  EXPECT_EQ(board.read("MESSAGES.IND"), Headers(after));
  EXPECT_EQ(board.read("MSGINDEX.IND"), IndexBytes(NumbersOf(before)));

  // Numbers print with a leading blank and are padded to 14 columns: " 100" takes 4, leaving 10.
  // "Replies: 2" is padded to 14 in the same way.
  const std::string zone2(10, ' ');
  EXPECT_EQ(Row(2), " 100" + zone2 + "Replies: 2    " + " 101");
  EXPECT_EQ(Row(3), " 101" + zone2 + "No Replies.");
  EXPECT_EQ(Row(4), " 102" + zone2 + "No Replies.");
  EXPECT_EQ(Row(5), " 103" + zone2 + "Replies: 3    " + " 104  101");
  EXPECT_EQ(Row(6), " 104" + zone2 + "No Replies.");
  EXPECT_EQ(Row(7), "");
  EXPECT_EQ(Row(8), "Done.   Sorry for the hassle.");
  EXPECT_EQ(testkit::cursor(session->m()).row, 9);
  EXPECT_EQ(testkit::attrAt(session->m(), 2, 2), 0x17);
  EXPECT_EQ(session->m().con.borderColor(), 1);
}

TEST_F(Replylnk, DrawsItsOwnTitleBar) {
  // An attribute is background * 16 + text, so 7 on 1 gives 0x17. The title swaps the two colours;
  // a text colour above 7 loses 8 when it becomes the background, so 9 on 2 gives 2 on 1, 0x12.
  const struct {
    int fg, bg;
    uint8_t barAttr, titleAttr;
  } cases[] = {
      {7, 1, 0x17, 0x71},
      {12, 4, 0x4C, 0x4C},  // text background 12 - 8 = 4, text raised to 12
      {3, 3, 0x33, 0x3B},   // equal colours: the text made bright
      {9, 2, 0x29, 0x12},
  };
  Base({});
  for (const auto& c : cases) {
    Config({{116, std::to_string(c.fg)}, {117, std::to_string(c.bg)}});
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Row(1), std::string(35, ' ') + " REPLYLNK");
    EXPECT_EQ(testkit::attrAt(session->m(), 1, 1), c.barAttr) << c.fg << "," << c.bg;
    EXPECT_EQ(testkit::attrAt(session->m(), 1, 35), c.barAttr) << c.fg << "," << c.bg;
    // Ten cells for a nine-character text: the title's colours also cover one blank after the
    // name.
    for (int col = 36; col <= 45; ++col)
      EXPECT_EQ(testkit::attrAt(session->m(), 1, col), c.titleAttr) << c.fg << "," << c.bg;
    EXPECT_EQ(testkit::attrAt(session->m(), 1, 46), c.barAttr) << c.fg << "," << c.bg;
    EXPECT_EQ(Row(2), "");
    EXPECT_EQ(Row(3), "Done.   Sorry for the hassle.");
  }
}

TEST_F(Replylnk, OrdinaryOutputScrollsTheTitleBarAway) {
  std::vector<Header> headers;
  // Message n prints on row n + 1, so 30 lands on row 31. After nine rows scroll off, old row 10,
  // message 9, is at the top.
  for (int32_t n = 1; n <= 30; ++n) headers.push_back({.number = n});
  Base(headers);
  EXPECT_EQ(Run(), 0);
  // 32 lines from row 2 leave the cursor on row 34: nine rows scrolled off.
  EXPECT_EQ(Row(1), " 9" + std::string(12, ' ') + "No Replies.");
  EXPECT_EQ(Row(22), " 30" + std::string(11, ' ') + "No Replies.");
  EXPECT_EQ(Row(24), "Done.   Sorry for the hassle.");
}

// The three stages share one disk and depend on their order: each adds or removes a file from what
// the previous one left. A file that can't be found still ends with status 0, unlike a failed
// write.
TEST_F(Replylnk, MissingFiles) {
  // No MSGINDEX.IND: the standard stop, and MESSAGES.IND is not made.
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Row(12), "File MSGINDEX.IND couldn't be found!  REPLYLNK terminated.");
  EXPECT_FALSE(board.exists("MESSAGES.IND"));

  // No MESSAGES.IND: made empty, and only the closing lines.
  board.write("MSGINDEX.IND", IndexBytes({1, 2}));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(board.exists("MESSAGES.IND"));
  EXPECT_EQ(board.read("MESSAGES.IND"), "");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "Done.   Sorry for the hassle.");

  board.remove("KORVEN.CFG");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Row(12), "File KORVEN.CFG couldn't be found!  REPLYLNK terminated.");
}

// Finding a number in the index isn't enough: the header at that record must hold the same number,
// or 300 would receive the link meant for 200.
TEST_F(Replylnk, AStaleIndexLinksOnlyAHeaderThatHoldsTheReplysNumber) {
  // The index was not kept in step: 200 is listed at record 2, which holds
  // 300, and 301 at record 3, which holds it; 400 is not listed at all.
  const std::vector<Header> before = {
      {.number = 100, .replyCount = 3, .replies = {200, 301, 400}, .seed = 1},
      {.number = 300, .replyTo = 0, .seed = 2},
      {.number = 301, .replyTo = 0, .seed = 3},
  };
  board.write("MESSAGES.IND", Headers(before));
  board.write("MSGINDEX.IND", IndexBytes({100, 200, 301}));
  EXPECT_EQ(Run(), 0);
  std::vector<Header> after = before;
  after[2].replyTo = 100;
  EXPECT_EQ(board.read("MESSAGES.IND"), Headers(after));
  EXPECT_EQ(Row(2), " 100" + std::string(10, ' ') + "Replies: 3     301");
}

TEST_F(Replylnk, ATornLastHeaderIsPassedOverAndTheFileKeepsItsLength) {
  // 413 bytes: two whole headers and 83 bytes of a third, which the record
  // count rounds up to a record of its own.
  const std::vector<Header> whole = {
      {.number = 100, .replyCount = 2, .replies = {102, 101}, .seed = 1},
      {.number = 101, .seed = 2},
  };
  // 102 is listed before 101, so passing over the torn record must not end the reply list.
  const std::string torn = msgtest::HeaderBytes({.number = 102, .seed = 3}).substr(0, 83);
  // The first index leads to the torn record, the second doesn't know 102 at all; both must give
  // the same result.
  for (const std::vector<int32_t>& index : {std::vector<int32_t>{100, 101, 102},
                                           std::vector<int32_t>{100, 101}}) {
    board.write("MESSAGES.IND", Headers(whole) + torn);
    board.write("MSGINDEX.IND", IndexBytes(index));
    EXPECT_EQ(Run(), 0);
    std::vector<Header> after = whole;
    after[1].replyTo = 100;
    EXPECT_EQ(board.read("MESSAGES.IND"), Headers(after) + torn);
    EXPECT_EQ(Row(2), " 100" + std::string(10, ' ') + "Replies: 2     101");
    EXPECT_EQ(Row(3), " 101" + std::string(10, ' ') + "No Replies.");
    EXPECT_EQ(Row(4), "");
    EXPECT_EQ(Row(5), "Done.   Sorry for the hassle.");
  }
}

TEST_F(Replylnk, AFailedWriteStopsNamingTheFile) {
  const std::vector<Header> before = {
      {.number = 1, .replyCount = 2, .replies = {2, 3}, .seed = 1},
      {.number = 2, .seed = 2},
      {.number = 3, .seed = 3},
  };
  Base(before);
  // Run() would start the program at once; the session is made by hand so the write failure can be
  // set up before it begins.
  session = std::make_unique<testkit::Session>(board);
  session->m().dos.failWriteAfter(2);
  EXPECT_EQ(session->run(run_replylnk), 1);
  // The first link stays written; the second was refused.
  std::vector<Header> after = before;
  after[1].replyTo = 1;
  EXPECT_EQ(board.read("MESSAGES.IND"), Headers(after));
  EXPECT_EQ(Row(12), "Cannot write MESSAGES.IND: the disk is full.  REPLYLNK terminated.");
  EXPECT_EQ(session->m().speaker.beeps(), 1);
}

TEST_F(Replylnk, AnIndexLongerThanTheHeadersAppendsNoHeader) {
  // The headers were restored from an older copy: 102 is indexed at record
  // 3, past the last header, and is passed over like a number not found.
  const std::vector<Header> before = {
      {.number = 100, .replyCount = 2, .replies = {102, 101}, .seed = 1},
      {.number = 101, .seed = 2},
  };
  board.write("MESSAGES.IND", Headers(before));
  board.write("MSGINDEX.IND", IndexBytes({100, 101, 102}));
  EXPECT_EQ(Run(), 0);
  std::vector<Header> after = before;
  after[1].replyTo = 100;
  EXPECT_EQ(board.read("MESSAGES.IND"), Headers(after));
  EXPECT_EQ(Row(2), " 100" + std::string(10, ' ') + "Replies: 2     101");
}

// The limit applies to the listing and the printed count, while the header written back keeps its
// stored value, up to 255, the most a byte can hold.
TEST_F(Replylnk, AReplyCountAboveTenIsReadAsTenAndTheStoredByteStays) {
  for (const int stored : {11, 200, 255}) {
    std::vector<Header> before = {{.number = 1, .replyCount = stored, .replies = {2}, .seed = 1},
                                  {.number = 2, .seed = 2}};
    Base(before);
    EXPECT_EQ(Run(), 0);
    before[1].replyTo = 1;
    EXPECT_EQ(board.read("MESSAGES.IND"), Headers(before)) << stored;
    EXPECT_EQ(Row(2), " 1" + std::string(12, ' ') + "Replies: 10   " + " 2") << stored;
  }
}

// Results are record numbers counted from 1, which leaves 0 free to mean not found. The misses lie
// below the first entry, above the last and in gaps, such as 10 between 9 and 12.
TEST(FindIndexRecord, BisectsTheIndexFile) {
  testkit::Board board;
  board.write("MSGINDEX.IND", IndexBytes({5, 9, 12, 40, 41, 9999999}));
  testkit::Session s(board);
  pc::RecordFile index(s.m().dos, "MSGINDEX.IND", korven::MsgNumberIndex::kLength,
                       pc::Share::Shared);
  const std::pair<int32_t, int64_t> cases[] = {
      {5, 1}, {9, 2}, {12, 3}, {40, 4}, {41, 5},       {9999999, 6},
      {0, 0}, {4, 0}, {10, 0}, {42, 0}, {10000000, 0}, {-1, 0},
  };
  for (const auto& [key, record] : cases)
    EXPECT_EQ(korven::FindIndexRecord(index, 6, key), record) << key;
  // The count bounds the search, whatever the file holds: with 0 even the first entry isn't found,
  // and with 1 it is.
  EXPECT_EQ(korven::FindIndexRecord(index, 0, 5), 0);
  EXPECT_EQ(korven::FindIndexRecord(index, 1, 5), 1);
}

// Covers what the in-process runs can't: the real program finds its drive through the environment
// and writes its rows as plain text lines.
TEST_F(Replylnk, RunsAsAnExecutableWithoutATerminal) {
  Base({{.number = 10, .replyCount = 1, .replies = {11}}, {.number = 11, .seed = 2}});
  const auto r =
      testkit::runExecutable("replylnk", {}, board.dir(), "", {{"KORVEN_DRIVE_C", board.dir()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(board.read("MESSAGES.IND"), Headers({{.number = 10, .replyCount = 1, .replies = {11}},
                                                 {.number = 11, .replyTo = 10, .seed = 2}}));
  // Searched for within the output, so other text may come before or after it.
  EXPECT_NE(r.out.find(std::string(35, ' ') + " REPLYLNK\n 10" + std::string(11, ' ') +
                       "Replies: 1     11\n 11" + std::string(11, ' ') +
                       "No Replies.\n\nDone.   Sorry for the hassle.\n"),
            std::string::npos)
      << r.out;
}

}  // namespace
