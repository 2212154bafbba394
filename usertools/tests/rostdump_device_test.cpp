// A listing sent to the console reaches the screen among the names as a
// report written in pieces of 64 KB always did: the header with the first
// piece, the rest at the end. The screens are those of that writing.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "membmgr/user_record.h"
#include "testkit/board.h"
#include "testkit/screen.h"
#include "usertools/rostdump.h"

namespace {

using korven::UserRecord;

// Users that differ in their names and numbers.
std::string NumberedUsers(int count) {
  // Records are joined without separators, so a record's place in the string is what makes it user
  // i.
  std::string bytes;
  for (int i = 1; i <= count; ++i) {
    UserRecord u;
    u.SetUserName("USER " + std::to_string(i));
    u.SetPassword("PW");
    u.SetCity("TOWN " + std::to_string(i % 13));
    u.SetLogons(i);
    // With every rating line at 1, user 1 has 1 upload, 1.5 KB and 1 logon, 3.5 in all, against 1
    // download and 1/60 hour. 1.017 / 3.5 is 0.29, the 0.3 in the Rate column of kShortListing.
    u.SetUploadCount(i % 7);
    u.SetUploadKBytes(float(i) * 1.5f);
    u.SetDownloadCount(i % 11);
    u.SetDownloadHours(float(i % 97) / 60.0f);
    u.SetHMP(i * 7);
    u.SetProtocol('Z');
    // The cast keeps the low 8 bits: user 1427 gets 1427 - 5 * 256 = 147, the level kLongListing
    // shows for it.
    u.SetAccessLevel(uint8_t(i));
    u.SetFormatVersion(512);
    bytes += u.Bytes();
  }
  return bytes;
}

// Keys that come only after a number of looks for one.
struct KeyAfterLooks : pc::KeySource {
  // Only looks that don't wait are counted. With 3, two come back empty and the third brings the
  // key, as does each look after it. A call with block set gets the key at once and leaves the
  // count alone.
  int looks;
  explicit KeyAfterLooks(int n) : looks(n) {}
  std::optional<pc::Key> next(bool block) override {
    if (!block && --looks > 0) return std::nullopt;
    return pc::Key{'x', 45};
  }
};

// The screen is compared whole, all 25 rows with the blank ones. CR and LF appear as ♪◙ and the
// text breaks at column 80, so report lines run on across rows. In kShortListing six lines of 184
// characters start on row 12; the end of user 3's line would fall on rows 24 and 25, which are
// blank.
struct Listing {
  const char* what;
  int users;
  int keyAfter;  // looks for a key before one comes (0: none)
  const char* screen;
};

class RostdumpToTheConsole : public ::testing::TestWithParam<Listing> {};

TEST_P(RostdumpToTheConsole, ShowsTheReportAmongTheNamesAsInPiecesOf64KB) {
  const Listing& run = GetParam();
  testkit::Board board;
  std::map<int, std::string> config = testkit::Board::standardConfig();
  // With these fourteen lines at 1, weights and exponents leave the sums as they are.
  for (int line : {52, 53, 54, 55, 56, 57, 58, 59, 104, 105, 106, 107, 108, 109}) config[line] = "1";
  board.config(config);
  board.write("USERS", NumberedUsers(run.users));
  testkit::Session session(board);
  // The keys have to be in place before the run starts. Without them no key comes and the listing
  // goes through to its last user.
  if (run.keyAfter) session.m().setKeys(std::make_unique<KeyAfterLooks>(run.keyAfter));
  // CON is the DOS name of the console, so the report lands on the same screen as the names.
  EXPECT_EQ(session.run(run_rostdump, {"CON"}), 0);
  EXPECT_EQ(testkit::screenText(session.m()), run.screen) << run.what;
}

// The final screens of the report written at the old moments.
const char* const kShortListing = R"(                                   ROSTDUMP
USER 1
USER 2
USER 3







                                                                              La
st     First    Subscrp.                                                    Last
                  Acum♪◙Name                            Password        City, St
ate              Logs Logon    Logon    End Date ULs  KbUL    HrUL   DLs  KbDL
  HrDL   Msgs Rate  Message Proto Xpr Acc Time♪◙-------------------------------
--------------- ------------------------ ---- -------- -------- -------- ---- --
----- ------ ---- ------- ------ ---- ----- ------- ----- --- --- ----♪◙USER 1
                        *************** TOWN 1                      1 Unknown  U
nknown     n/a      1     1.5   0.00    1     0.0   0.02    0   0.3       7   Z
   B    1    0♪◙USER 2                          *************** TOWN 2
            2 Unknown  Unknown     n/a      2     3.0   0.00    2     0.0   0.03
    0   0.3      14   Z    B    2    0♪◙USER 3                          ********


)";
// A report line has 182 columns plus CR and LF, 184 bytes, so 357 lines are the first to pass
// 65,536 (65,688). Three header lines and 1427 users make 1430 lines: four pieces of 357, and then
// the lines of users 1426 and 1427, whose text starts on row 2 over what stood there.
const char* const kLongListing = R"(   n/a      1  2122.5   0.00    7     0.0   0.95    0   0.0    9905   Z    B  13
USER 1426                       *************** TOWN 9                   1426 Un
known  Unknown     n/a      5  2139.0   0.00    7     0.0   1.13    0   0.0    9
982   Z    B  146    0♪◙USER 1427                       *************** TOWN 10
                 1427 Unknown  Unknown     n/a      6  2140.5   0.00    8     0.
0   1.15    0   0.0    9989   Z    B  147    0♪◙7    0♪◙USER 1418
USER 1419                                        1418 Unknown  Unknown     n/a
known  Unknown     n/a      5  .0   1.00    0   0.0    9926   Z    B  138    0♪◙
933   Z    B  139    0♪◙USER 14 *************** TOWN 2                   1419 Un
                 1420 Unknown  2128.5   0.00    0     0.0   1.02    0   0.0    9
0   1.03    0   0.0    9940   Z20                       *************** TOWN 3
*************** TOWN 4         Unknown     n/a      6  2130.0   0.00    1     0.
131.5   0.00    2     0.0   1.0    B  140    0♪◙USER 1421
2                       *******          1421 Unknown  Unknown     n/a      0  2
nknown     n/a      1  2133.0  5    0   0.0    9947   Z    B  141    0♪◙USER 142
   B  142    0♪◙USER 1423      ******** TOWN 5                   1422 Unknown  U
         1423 Unknown  Unknown  0.00    3     0.0   1.07    0   0.0    9954   Z
    0   0.0    9961   Z    B  1                 *************** TOWN 6
******* TOWN 7                     n/a      2  2134.5   0.00    4     0.0   1.08
0.00    5     0.0   1.10    0  43    0♪◙USER 1424                       ********
                ***************  1424 Unknown  Unknown     n/a      3  2136.0
USER 1426   4  2137.5   0.00    0.0    9968   Z    B  144    0♪◙USER 1425
USER 1427                       TOWN 8                   1425 Unknown  Unknown


)";
const char* const kListingToAKey = R"(TOWN 6                    890 Unknown  Unknown     n/a      1  1335.0   0.00   1
0     0.0   0.28    0   0.0    6230   Z    B  122    0♪◙USER 891
        *************** TOWN 7                    891 Unknown  Unknown     n/a
    2  1336.5   0.00    0     0.0   0.30    0   0.0    6237   Z    B  123    0♪◙
USER 892                        *************** TOWN 8                    892 Un
known  Unknown     n/a      3  1338.0   0.00    1     0.0   0.32    0   0.0    6
244   Z    B  124    0♪◙USER 893                        *************** TOWN 9
                  893 Unknown  Unknown     n/a      4  1339.5   0.00    2     0.
0   0.33    0   0.0    6251   Z    B  125    0♪◙USER 894
*************** TOWN 10                   894 Unknown  Unknown     n/a      5  1
341.0   0.00    3     0.0   0.35    0   0.0    6258   Z    B  126    0♪◙USER 895
                        *************** TOWN 11                   895 Unknown  U
nknown     n/a      6  1342.5   0.00    4     0.0   0.37    0   0.0    6265   Z
   B  127    0♪◙USER 896                        *************** TOWN 12
          896 Unknown  Unknown     n/a      0  1344.0   0.00    5     0.0   0.38
    0   0.0    6272   Z    B  128    0♪◙USER 897                        ********
******* TOWN 0                    897 Unknown  Unknown     n/a      1  1345.5
0.00    6     0.0   0.40    0   0.0    6279   Z    B  129    0♪◙USER 898
                *************** TOWN 1                    898 Unknown  Unknown
   n/a      2  1347.0   0.00    7     0.0   0.42    0   0.0    6286   Z    B  13
0    0♪◙USER 899                        *************** TOWN 2
  899 Unknown  Unknown     n/a      3  1348.5   0.00    8     0.0   0.43    0
0.0    6293   Z    B  131    0♪◙USER 900                        ***************


)";

// Test names can't contain blanks, so the cases are named by index and the text in what is printed
// only when a comparison fails.
INSTANTIATE_TEST_SUITE_P(
    Rostdump, RostdumpToTheConsole,
    ::testing::Values(
        Listing{"a listing shorter than a piece", 3, 0, kShortListing},
        Listing{"four pieces and two lines", 1427, 0, kLongListing},
        Listing{"a key in the third piece", 1500, 900, kListingToAKey}),
    [](const ::testing::TestParamInfo<Listing>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
