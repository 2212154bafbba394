// The readers of the call log and the transfer log.
#include <gtest/gtest.h>

#include "stats/host_logs.h"
#include "stats/transfer_log.h"
#include "testkit/board.h"

namespace {

using korven::CallDate;
using korven::DownloadedFile;
using korven::NodeDigit;

const std::string kMark = "\xDE";

struct CallLineCase {
  std::string line;
  std::optional<std::string> date;
  std::optional<int> node;
};

TEST(CallLog, MarksOfACallLine) {
  const CallLineCase cases[] = {
      // " @ " from column 9: the eight characters before it.
      {"01-05-92 @ 10:15 Node 3", "01-05-92", 3},
      {"JOHN DOE  1-05-92 @ 10:15  Node 2", "01-05-92", 2},
      {" 1-05-92 @ 10:15", std::nullopt, std::nullopt},  // a blank first: no call line
      // " @ " in column 8: too early for a date.
      {"1-05-92 @ 10:15 Node 1", std::nullopt, 1},
      // Only the first " @ " counts.
      {"X @ 01-05-92 @ Node 4", std::nullopt, 4},
      {"NO DATE HERE", std::nullopt, std::nullopt},
      // The node mark: "Node " with case, one character after it.
      {"JOHN node 5 on line", std::nullopt, std::nullopt},
      {"JOHN Node 12", std::nullopt, 1},
      {"JOHN Node x", std::nullopt, 0},
      {"JOHN Node ", std::nullopt, 0},
      {"", std::nullopt, std::nullopt},
  };
  for (const CallLineCase& c : cases) {
    EXPECT_EQ(CallDate(c.line), c.date) << c.line;
    EXPECT_EQ(NodeDigit(c.line), c.node) << c.line;
  }
}

TEST(CallLog, FileOfADownloadLine) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"  " + kMark + "  GAME.ZIP  (120k)", "GAME.ZIP"},
      {"JO" + kMark + "  GAME.ZIP ", "GAME.ZIP"},          // any line with the mark in column 3
      {"  " + kMark + "  GAME.ZIP", std::nullopt},        // no blank after the name
      {"  " + kMark + "   GAME.ZIP ", std::nullopt},      // a blank in column 6: empty name
      {"  " + kMark + "  x ", "x"},
      {" " + kMark + "   GAME.ZIP ", std::nullopt},       // the mark in column 2
      {"  " + kMark, std::nullopt},
      {"  " + kMark + "  ", std::nullopt},
  };
  for (const auto& [line, file] : cases) EXPECT_EQ(DownloadedFile(line), file) << line;
}

TEST(CallLog, TheDateStaysInForceUntilTheNextCallThatGivesOne) {
  korven::CallLogDownloads log;
  const auto take = [&](const std::string& line) {
    const auto d = log.Take(line);
    return d ? d->file + "@" + d->date : std::string("-");
  };
  EXPECT_EQ(take("  " + kMark + "  EARLY.ZIP 1k"), "EARLY.ZIP@");
  EXPECT_EQ(take("JOHN DOE  1-05-92 @ 10:15"), "-");
  EXPECT_EQ(take("  Some other line"), "-");
  EXPECT_EQ(take("  " + kMark + "  A.ZIP 1k"), "A.ZIP@01-05-92");
  EXPECT_EQ(take("1-06-92 @ 11:00"), "-");  // gives no date
  EXPECT_EQ(take("  " + kMark + "  B.ZIP 1k"), "B.ZIP@01-05-92");
  EXPECT_EQ(take("JA" + kMark + "E ROE  02-07-93 @ 09:00 "), "ROE@02-07-93");
  EXPECT_EQ(log.DateInForce(), "02-07-93");
}

TEST(TransferLog, FieldsByPosition) {
  const korven::TransferLogRecord good("(D), JOHN DOE ,01-05-1992,10:15,GAME.ZIP,Z,120000,2400\t");
  EXPECT_EQ(good.FieldCount(), 8);
  EXPECT_TRUE(good.WellFormed());
  EXPECT_TRUE(good.IsDownload());
  EXPECT_FALSE(good.IsRejectedUpload());
  EXPECT_EQ(good.User(), "JOHN DOE");
  EXPECT_EQ(good.Date(), "01-05-1992");
  EXPECT_EQ(good.File(), "GAME.ZIP");
  EXPECT_EQ(good.Bytes(), "120000");
  EXPECT_EQ(good.Cps(), "2400");
  EXPECT_EQ(good.Field(9), "");

  // A comma in the user name moves every later field on.
  const korven::TransferLogRecord nine("(U),DOE, JOHN,01-05-1992,10:15,GAME.ZIP,Z,120000,2400");
  EXPECT_EQ(nine.FieldCount(), 9);
  EXPECT_FALSE(nine.IsRejectedUpload());
  EXPECT_EQ(nine.Date(), "JOHN");
  EXPECT_EQ(nine.File(), "10:15");

  const korven::TransferLogRecord upload("(U),JOHN DOE,01-05-1992,10:15,GAME.ZIP,Z,120000,2400");
  EXPECT_TRUE(upload.IsRejectedUpload());
  EXPECT_FALSE(upload.IsDownload());
  // Lower case marks nothing: for the ranking it is an upload.
  EXPECT_FALSE(korven::TransferLogRecord("(d),A,B,C,D,E,F,G").IsDownload());
  EXPECT_FALSE(korven::TransferLogRecord("(u),A,B,C,D,E,F,G").IsRejectedUpload());

  // The first fields only: the same fields, and no count past them.
  korven::TransferLogRecord first;
  first.Read("(D), JOHN DOE ,01-05-1992,10:15,GAME.ZIP,Z,120000,2400", 2);
  EXPECT_EQ(first.FieldCount(), 2);
  EXPECT_TRUE(first.IsDownload());
  EXPECT_EQ(first.User(), "JOHN DOE");
  EXPECT_EQ(first.File(), "");
  first.Read("(U)", 2);
  EXPECT_EQ(first.FieldCount(), 1);
  EXPECT_EQ(first.User(), "");

  const korven::TransferLogRecord empty("");
  EXPECT_EQ(empty.FieldCount(), 0);
  EXPECT_EQ(empty.File(), "");
}

// A record read line by line from the log holds what the same record made
// of each line does, split in full, in part or later.
TEST(TransferLog, ReadFromTheLogAsFromItsLines) {
  const std::vector<std::string> lines = {"(D), AMY ,01-05-1992,10:15,GAME.ZIP,Z,1,2", "", "(U)",
                                          "(U),BEN,,,,,", " , , "};
  std::string log;
  for (const std::string& line : lines) log += line + "\r\n";
  log += "(D),LAST,NO,LINE,END";
  testkit::Board board;
  board.write("XFER.LOG", log);
  testkit::Session s(board);
  for (const int fields : {korven::TransferLogRecord::kAllFields, 2, 0}) {
    pc::TextReader in(s.m().dos, "XFER.LOG", pc::Share::DenyWrite);
    korven::TransferLogRecord record, expected;
    std::vector<std::string> read;
    while (record.ReadFrom(in, fields)) {
      read.push_back(std::string(record.Line()));
      if (fields == 0) record.Split(2);
      expected.Read(record.Line(), fields == 0 ? 2 : fields);
      ASSERT_EQ(record.FieldCount(), expected.FieldCount()) << record.Line();
      for (int n = 1; n <= expected.FieldCount() + 1; ++n)
        EXPECT_EQ(record.Field(n), expected.Field(n)) << record.Line() << " #" << n;
    }
    std::vector<std::string> all = lines;
    all.push_back("(D),LAST,NO,LINE,END");
    EXPECT_EQ(read, all) << fields;
  }
}

// A log of several of the reader's chunks: the fields of a line read from
// the log's buffer are those of the line read whole, at every chunk's end.
TEST(TransferLog, ReadFromALogOfManyChunks) {
  std::vector<std::string> lines;
  std::string log;
  for (int n = 0; log.size() < 3 * pc::TextReader::kChunk; ++n) {
    lines.push_back("(D),USER " + std::to_string(n) + ",12-0" + std::to_string(n % 10) +
                    "-2026,10:15,F" + std::to_string(n) + ".ZIP,Z," + std::string(std::size_t(n % 37), '7') + ",2");
    log += lines.back() + "\r\n";
  }
  testkit::Board board;
  board.write("XFER.LOG", log);
  testkit::Session s(board);
  pc::TextReader in(s.m().dos, "XFER.LOG", pc::Share::DenyWrite);
  korven::TransferLogRecord record, expected;
  std::size_t at = 0;
  while (record.ReadFrom(in)) {
    ASSERT_LT(at, lines.size());
    expected.Read(lines[at]);
    EXPECT_EQ(record.Line(), lines[at]);
    ASSERT_EQ(record.FieldCount(), expected.FieldCount()) << at;
    for (int n = 1; n <= expected.FieldCount(); ++n) EXPECT_EQ(record.Field(n), expected.Field(n)) << at;
    ++at;
  }
  EXPECT_EQ(at, lines.size());
}

TEST(TransferLog, DownloadMarkAndDate) {
  EXPECT_TRUE(korven::MarksDownload("(D),X"));
  EXPECT_TRUE(korven::MarksDownload("xDx"));
  EXPECT_FALSE(korven::MarksDownload("(d),X"));
  EXPECT_FALSE(korven::MarksDownload("(U),X"));
  EXPECT_FALSE(korven::MarksDownload("D"));
  EXPECT_FALSE(korven::MarksDownload(""));

  EXPECT_EQ(korven::ShortTransferDate("01-05-1992"), "01-05-92");
  EXPECT_EQ(korven::ShortTransferDate("01-05-92"), "01-05-92");
  EXPECT_EQ(korven::ShortTransferDate(""), "");
  // A short date: its first six characters and its last two, which overlap.
  EXPECT_EQ(korven::ShortTransferDate("1"), "11");
  EXPECT_EQ(korven::ShortTransferDate("01-05"), "01-0505");
  EXPECT_EQ(korven::ShortTransferDate("01-05-1"), "01-05--1");
}

}  // namespace
