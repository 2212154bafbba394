// A report sent to the console reaches the screen after both rankings, as
// it always did: the screens are those of the report written at the end.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "stats/xferrnk.h"
#include "testkit/board.h"
#include "testkit/screen.h"

namespace {

struct Log {
  // Text for the failure message; the two numbers below it set the size of the log, and screen is
  // the whole text of the final screen.
  const char* what;
  int downloaders, uploaders;
  const char* screen;
};

// Caller i gets i % 3 + 1 transfers, so five callers have 1, 2, 3, 1 and 2. That gives ties in the
// count, which the names must settle: TAKER 1 comes before TAKER 4, both with 2.
std::string Transfers(const char* direction, const char* who, int callers) {
  std::string log;
  for (int i = 0; i < callers; ++i)
    for (int n = 0; n <= i % 3; ++n)
      log += std::string(direction) + "," + who + " " + std::to_string(i) +
             ",12-24-2026,19:05,GAME.ZIP,Z,12345,1900\r\n";
  return log;
}

class XferrnkToTheConsole : public ::testing::TestWithParam<Log> {};

TEST_P(XferrnkToTheConsole, ShowsTheReportAfterBothRankings) {
  const Log& run = GetParam();
  testkit::Board board;
  board.config({{14, "7"}, {15, "1"}, {72, "XFER.LOG"}}, 72);
  board.write("XFER.LOG", Transfers("(D)", "TAKER", run.downloaders) +
                              Transfers("(U)", "GIVER", run.uploaders));
  testkit::Session session(board);
  // CON is the DOS name of the console, so the report goes to the screen instead of a file and
  // mixes with the program's own messages.
  EXPECT_EQ(session.run(run_xferrnk, {"CON"}), 0);
  EXPECT_EQ(testkit::screenText(session.m()), run.screen) << run.what;
}

// The final screens of the report written at the old moments.
const char* const kFewCallers = R"(                                    XFERRNK


Scanning XFER.LOG...

Sorting Downloaders...
Sorting Uploaders..
Downloaders♪◙-----------♪◙ ♪◙TAKER 2                         3   TAKER 1
                 2   ♪◙TAKER 4                         2   TAKER 0
           1   ♪◙TAKER 3                         1   ♪◙ ♪◙Uploaders♪◙---------♪◙
 ♪◙GIVER 2                         3   GIVER 1                         2   ♪◙GIV
ER 0                         1   ♪◙ ♪◙CON Created.













)";
// A report of 2500 callers is far longer than the screen, so the downloaders' heading and the
// progress lines have scrolled away and the tail is left. Carriage return and line feed appear as
// the characters ♪ and ◙ and don't move the cursor, so the text runs on and wraps at column 80.
// Names rank as text, which puts TAKER 9 between TAKER 897 and TAKER 90.
const char* const kManyDownloaders = R"(                     1   ♪◙TAKER 879                       1   TAKER 882
               1   ♪◙TAKER 885                       1   TAKER 888
         1   ♪◙TAKER 891                       1   TAKER 894
   1   ♪◙TAKER 897                       1   TAKER 9                         1
 ♪◙TAKER 90                        1   TAKER 900                       1   ♪◙TAK
ER 903                       1   TAKER 906                       1   ♪◙TAKER 909
                       1   TAKER 912                       1   ♪◙TAKER 915
                 1   TAKER 918                       1   ♪◙TAKER 921
           1   TAKER 924                       1   ♪◙TAKER 927
     1   TAKER 93                        1   ♪◙TAKER 930                       1
   TAKER 933                       1   ♪◙TAKER 936                       1   TAK
ER 939                       1   ♪◙TAKER 942                       1   TAKER 945
                       1   ♪◙TAKER 948                       1   TAKER 951
                 1   ♪◙TAKER 954                       1   TAKER 957
           1   ♪◙TAKER 96                        1   TAKER 960
     1   ♪◙TAKER 963                       1   TAKER 966                       1
   ♪◙TAKER 969                       1   TAKER 972                       1   ♪◙T
AKER 975                       1   TAKER 978                       1   ♪◙TAKER 9
81                       1   TAKER 984                       1   ♪◙TAKER 987
                   1   TAKER 99                        1   ♪◙TAKER 990
             1   TAKER 993                       1   ♪◙TAKER 996
       1   TAKER 999                       1   ♪◙ ♪◙Uploaders♪◙---------♪◙ ♪◙GIV
ER 2                         3   GIVER 1                         2   ♪◙GIVER 0
                       1   GIVER 3                         1   ♪◙ ♪◙CON Created.

)";

// The tests are numbered Case0 and Case1, because the texts in what hold blanks and commas, which
// a test name can't have.
INSTANTIATE_TEST_SUITE_P(
    Xferrnk, XferrnkToTheConsole,
    ::testing::Values(
        Log{"a few callers each way", 5, 3, kFewCallers},
        Log{"downloaders past a piece, a few uploaders", 2500, 4, kManyDownloaders}),
    [](const ::testing::TestParamInfo<Log>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
