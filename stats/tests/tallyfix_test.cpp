// The download history record editor on a board: the record view, the
// count and date edits written in place, unknown names and the stops.
#include <gtest/gtest.h>

#include "stats/tallyfix.h"
#include "stats/tests/history_test_files.h"
#include "testkit/board.h"
#include "testkit/screen.h"

namespace stats_test {
namespace {

using testkit::rowText;

// The trailing blank is part of the prompt, so a name typed after it stands apart. rowText gives a
// row without its trailing blanks, so tests of the bare prompt compare with the last character cut
// off.
const std::string kFilePrompt = "Press Enter to Quit, otherwise enter a file to edit ";
const std::string kEditPrompt = "Edit N)umber of DLs, D)ate, or Enter to Continue";
// What a run returns when the script is used up and the program still waits for a key. Tests that
// look at a screen in mid-run expect it; a run that ends by itself gives 0 or 1.
constexpr int kInputEnded = 3;

// A stored count is the number of downloads plus 0x8000, kept in 16 bits: 0x8005 is 5 and 0x7FFF
// is 65535. The names stand in ascending order, and the records around GAME stay fixed so that a
// write landing on a neighbour shows up.
std::string History(uint16_t gameStored = 0x8005, uint8_t yy = 92, uint8_t mm = 1, uint8_t dd = 5) {
  return Joined({HistRecord("ARC      ZIP", 0x8001, 90, 2, 3),
                 HistRecord("GAME     ZIP", gameStored, yy, mm, dd),
                 HistRecord("NOTES    TXT", 0x8000)});
}

struct FixBoard {
  explicit FixBoard(const std::string& history = History()) {
    board.config(testkit::Board::standardConfig());
    board.write("FILEHIST.RND", history);
  }
  // A script that ends early leaves the program waiting, its screen as it is.
  int Run(const std::string& keys) {
    // The session is kept in the fixture because the tests read the screen through m() after the
    // run. Until Run or the test itself has made one, m() has nothing to point to.
    session = std::make_unique<testkit::Session>(board, keys);
    return session->run(run_tallyfix);
  }
  // The second record: records are 17 bytes long, so it fills bytes 17 to 33.
  std::string Game() { return board.read("FILEHIST.RND").substr(17, 17); }
  pc::Machine& m() { return session->m(); }

  // Declared before the session, so that the session made from this board is destroyed first.
  testkit::Board board;
  std::unique_ptr<testkit::Session> session;
};

// The typed name is turned into the stored form, eight characters, a blank and the extension. The
// month and day are shown without leading zeros. The prompt is 48 characters long, so with one
// blank after it the cursor waits in column 50.
TEST(Tallyfix, ShowsTheRecordOfANameTypedInLowerCase) {
  FixBoard b;
  ASSERT_EQ(b.Run("game.zip{Enter}"), kInputEnded);
  EXPECT_EQ(testkit::cells(b.m(), 1, 35, 10), " TALLYFIX ");
  EXPECT_EQ(rowText(b.m(), 3), "File: GAME     ZIP");
  EXPECT_EQ(testkit::cells(b.m(), 4, 1, 13), "Downloads: 5 ");
  EXPECT_EQ(rowText(b.m(), 5), "Last downloaded on 1-5-92");
  EXPECT_EQ(rowText(b.m(), 6), "");
  EXPECT_EQ(rowText(b.m(), 7), kEditPrompt);
  EXPECT_EQ(rowText(b.m(), 8), "");
  const testkit::Cursor c = testkit::cursor(b.m());
  EXPECT_EQ(c.row, 7);
  EXPECT_EQ(c.col, int(kEditPrompt.size()) + 2);
  EXPECT_TRUE(c.visible);
}

TEST(Tallyfix, TheCountAndDateAsShown) {
  struct Case {
    uint16_t stored;
    uint8_t yy, mm, dd;
    std::string downloads, date;
  };
  // 0x7FFF less 0x8000 wraps to 65535 in 16 bits. A date of three zero bytes reads as none, but a
  // zero year alone does not: 0, 12, 31 is shown as 12-31-00.
  const Case cases[] = {
      {0x8000, 92, 1, 5, "Downloads: 0", "N/A"},  // no downloads: no date, whatever is stored
      {0x7FFF, 99, 12, 31, "Downloads: 65535", "12-31-99"},
      {0x8003, 0, 0, 0, "Downloads: 3", "N/A"},
      {0x8003, 0, 12, 31, "Downloads: 3", "12-31-00"},
  };
  for (const Case& c : cases) {
    FixBoard b(History(c.stored, c.yy, c.mm, c.dd));
    ASSERT_EQ(b.Run("GAME.ZIP{Enter}"), kInputEnded);
    EXPECT_EQ(rowText(b.m(), 4), c.downloads);
    EXPECT_EQ(rowText(b.m(), 5), "Last downloaded on " + c.date);
  }
}

// N and D act at once, without Enter; their replies end with Enter. An Enter at the record returns
// to the file prompt, and the last one gives the empty name that ends the program, hence status 0.
// ARC must come through byte for byte.
TEST(Tallyfix, EditsAreWrittenInPlaceOneRecordAtATime) {
  FixBoard b;
  ASSERT_EQ(b.Run("game.zip{Enter}N65535{Enter}D1-05-93{Enter}{Enter}"
                  "notes.txt{Enter}N2{Enter}D12-31-99{Enter}{Enter}{Enter}"),
            0);
  EXPECT_EQ(b.board.read("FILEHIST.RND"),
            Joined({HistRecord("ARC      ZIP", 0x8001, 90, 2, 3),
                    HistRecord("GAME     ZIP", 0x7FFF, 93, 1, 5),
                    HistRecord("NOTES    TXT", 0x8002, 99, 12, 31)}));
  // The end leaves the cursor below the empty reply.
  EXPECT_EQ(rowText(b.m(), 3), kFilePrompt.substr(0, kFilePrompt.size() - 1));
  EXPECT_EQ(testkit::cursor(b.m()).row, 4);
  EXPECT_EQ(testkit::cursor(b.m()).col, 1);
}

TEST(Tallyfix, AFailedWriteStopsWithExitStatusOne) {
  FixBoard b;
  // Run builds a session and starts it in one step, so this test makes its own in order to set the
  // write fault between the two.
  b.session = std::make_unique<testkit::Session>(b.board, "game.zip{Enter}N7{Enter}");
  b.m().dos.failWriteAfter(1);
  EXPECT_EQ(b.session->run(run_tallyfix), 1);
  EXPECT_EQ(rowText(b.m(), 12),
            "Cannot write FILEHIST.RND: the disk is full.  TALLYFIX terminated.");
  EXPECT_EQ(b.board.read("FILEHIST.RND"), History());
}

TEST(Tallyfix, CountReplies) {
  // A count outside 0 to 65535 is dropped and the old 5 stays. It isn't asked for again: if it
  // were, the next Enter of the script would be an empty reply and store 0. After "abc" the same
  // prompt does wait for another reply, so the 7 is taken.
  const std::pair<std::string, uint16_t> cases[] = {
      {"65535", 0x7FFF}, {"65536", 0x8005}, {"-1", 0x8005}, {"0", 0x8000},
      {"12.5", 0x800C},  // a whole number: rounded halves to even
      {"abc{Enter}7", 0x8007},  // not a number: asked again
      {"", 0x8000},             // an empty reply counts as 0
  };
  for (const auto& [reply, stored] : cases) {
    FixBoard b;
    ASSERT_EQ(b.Run("game.zip{Enter}N" + reply + "{Enter}{Enter}{Enter}"), 0) << reply;
    EXPECT_EQ(b.Game(), HistRecord("GAME     ZIP", stored, 92, 1, 5)) << reply;
  }
}

// Setting the count to 0 leaves the date bytes in the file as they were, 92, 1, 5. It is the
// display that turns to N/A, because a record without downloads shows no date.
TEST(Tallyfix, AfterACountOf0TheDateShowsNA) {
  FixBoard b;
  ASSERT_EQ(b.Run("game.zip{Enter}N0{Enter}"), kInputEnded);
  EXPECT_EQ(rowText(b.m(), 3), "File: GAME     ZIP");
  EXPECT_EQ(rowText(b.m(), 4), "Downloads: 0");
  EXPECT_EQ(rowText(b.m(), 5), "Last downloaded on N/A");
  EXPECT_EQ(rowText(b.m(), 8), "");  // the count prompt cleared away
  EXPECT_EQ(b.Game(), HistRecord("GAME     ZIP", 0x8000, 92, 1, 5));
}

TEST(Tallyfix, DateReplies) {
  struct Case {
    std::string reply;
    uint8_t yy, mm, dd;
  };
  // An empty reply clears the date to three zero bytes. Month 13 and day 45 fit their bytes and
  // are stored, while a reply with a negative part leaves the old date in the record.
  const Case cases[] = {
      {"1-05-92", 92, 1, 5},   {"01-05-92", 92, 1, 5}, {"", 0, 0, 0},
      {"13-45-99", 99, 13, 45},  // stored as it reads
      {"-1-05-92", 92, 1, 5},    // a negative part no date byte holds: refused
      {"01-05--9", 92, 1, 5},
  };
  for (const Case& c : cases) {
    FixBoard b;
    ASSERT_EQ(b.Run("game.zip{Enter}D" + c.reply + "{Enter}{Enter}{Enter}"), 0) << c.reply;
    EXPECT_EQ(b.Game(), HistRecord("GAME     ZIP", 0x8005, c.yy, c.mm, c.dd)) << c.reply;
  }
  // The count is still 5 here, so the N/A comes from the cleared date and not from a count of 0.
  FixBoard empty;
  ASSERT_EQ(empty.Run("game.zip{Enter}D{Enter}"), kInputEnded);
  EXPECT_EQ(rowText(empty.m(), 5), "Last downloaded on N/A");
}

TEST(Tallyfix, AnUnknownNameIsEchoedPadded) {
  FixBoard b;
  ASSERT_EQ(b.Run("foo.zip{Enter}"), kInputEnded);
  EXPECT_EQ(rowText(b.m(), 3), kFilePrompt + "foo.zip");
  EXPECT_EQ(rowText(b.m(), 4), "");
  EXPECT_EQ(rowText(b.m(), 5), "File FOO      ZIP isn't listed.  Press enter ...");

  // Whatever is typed at the "Press enter" stop is swallowed up to the Enter. The message is then
  // cleared and the file prompt stands empty again, where the script runs out.
  FixBoard again;
  ASSERT_EQ(again.Run("foo.zip{Enter}whatever{Enter}"), kInputEnded);
  EXPECT_EQ(rowText(again.m(), 3), kFilePrompt.substr(0, kFilePrompt.size() - 1));
  EXPECT_EQ(rowText(again.m(), 5), "");
  EXPECT_EQ(again.board.read("FILEHIST.RND"), History());
}

TEST(Tallyfix, AnEmptyNameEnds) {
  // Blanks alone and a lone dot hold no name, so both end the program as a bare Enter does.
  for (const std::string reply : {"", "   ", "."}) {
    FixBoard b;
    ASSERT_EQ(b.Run(reply + "{Enter}"), 0) << reply;
    EXPECT_EQ(b.board.read("FILEHIST.RND"), History());
  }
}

TEST(Tallyfix, OtherKeysAtTheRecordGoBackToThePrompt) {
  FixBoard b;
  // The blank and the Enter must reach the file prompt, where a name of blanks ends the program
  // with 0. If the record view had ignored these keys, the Enter would just leave it and the run
  // would end with kInputEnded.
  ASSERT_EQ(b.Run("game.zip{Enter}x{F1} {Enter}"), 0);
  EXPECT_EQ(b.board.read("FILEHIST.RND"), History());
}

// With both files missing, the message names FILEHIST.RND, which shows the order of the two
// checks. Once the history exists, the same start gets as far as the missing configuration. Both
// stops return 0, unlike a failed write.
TEST(Tallyfix, AMissingHistoryStopsBeforeTheConfiguration) {
  testkit::Board board;  // no KORVEN.CFG either
  testkit::Session s(board);
  ASSERT_EQ(s.run(run_tallyfix), 0);
  EXPECT_EQ(rowText(s.m(), 12), "File FILEHIST.RND couldn't be found!  TALLYFIX terminated.");

  board.write("FILEHIST.RND", History());
  testkit::Session t(board);
  ASSERT_EQ(t.run(run_tallyfix), 0);
  EXPECT_EQ(rowText(t.m(), 12), "File KORVEN.CFG couldn't be found!  TALLYFIX terminated.");
}

}  // namespace
}  // namespace stats_test
