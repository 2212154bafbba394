#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "msgtools/postshft_journal.h"
#include "msgtools/postshft_numbers.h"
#include "msgtools/postshft_screen.h"
#include "testkit/board.h"
#include "testkit/exec.h"
#include "testkit/screen.h"

int run_postshft(pc::Machine&, const std::vector<std::string>&);

namespace {

using korven::postshft::NumberTables;
using korven::postshft::PointerChange;
using korven::postshft::PointerChanges;

std::string Le16(int v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string Le32(int32_t v) {
  // The unsigned copy makes the shifts well defined for negative numbers too.
  const auto u = uint32_t(v);
  return {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
}
// Bytes that belong to the host: a pattern no field of the programs writes.
std::string Pattern(std::size_t n, int seed) {
  std::string s;
  // The conversion to char keeps the low byte. Neighbouring bytes differ by 31 and neighbouring
  // seeds by 7, so data written at a wrong offset or into a wrong record shows up.
  for (std::size_t i = 0; i < n; ++i) s += char(seed * 7 + 31 * int(i));
  return s;
}
// The name may have at most 31 characters; a longer one would make the unsigned count wrap.
std::string Name31(const std::string& name) { return name + std::string(31 - name.size(), ' '); }

// The count is independent of the list, so a test can announce more replies than there are slots,
// or fewer than are filled.
struct Msg {
  int32_t number;
  int32_t replyTo = 0;
  int replyCount = 0;
  std::vector<int32_t> list = {};  // ReplyList from slot 1; the rest 0
};

std::string Headers(const std::vector<Msg>& msgs) {
  std::string file;
  int seed = 1;
  for (const Msg& msg : msgs) {
    // These fields take 4 + 14 + 1 + 2 + 31 + 31 + 37 + 4 + 1 = 125 bytes, with ReplyTo at 120 and
    // the count at 124. Ten reply slots of 4 bytes complete the record of 165.
    file += Le32(msg.number) + Pattern(14, seed) + char(seed) + Pattern(2, seed + 1) +
            Name31("SENDER " + std::to_string(seed)) + Name31("ALL") + Pattern(37, seed + 2) +
            Le32(msg.replyTo) + char(msg.replyCount);
    for (std::size_t j = 0; j < 10; ++j) file += Le32(j < msg.list.size() ? msg.list[j] : 0);
    ++seed;
  }
  return file;
}

struct User {
  std::string name;
  int32_t hmp;
};

// Record 1 holds the format version; a short last record shows whether it
// was written back (a write makes it whole).
std::string Users(const std::vector<User>& users, int version = 512, std::size_t lastLength = 512) {
  std::string file;
  int seed = 40;
  for (const User& u : users) {
    // 31 + 48 + 4 + 362 + 2 + 65 = 512 bytes, with the pointer at 79 and the version at 445.
    std::string rec = Name31(u.name) + Pattern(48, seed) + Le32(u.hmp) + Pattern(362, seed + 1) +
                      Le16(version) + Pattern(65, seed + 2);
    // The address identifies the last user; comparing contents could also match an equal user
    // before it. A length of 300 keeps name and pointer but cuts off the version, so a shortened
    // file needs at least two users for record 1 to stay whole.
    if (&u == &users.back()) rec.resize(lastLength);
    file += rec;
    ++seed;
  }
  return file;
}

std::string BaseHeader(int32_t sysopHmp, int version = 512) {
  // 31 + 4 + 4 + 83 + 2 + 4 = 128 bytes, with the operator's pointer at 35 and the version at 122.
  return Pattern(31, 90) + Le32(4321) + Le32(sysopHmp) + Pattern(83, 91) + Le16(version) +
         Pattern(4, 92);
}
// The base header and two records of message text.
std::string MessagesTxt(int32_t sysopHmp, int version = 512) {
  return BaseHeader(sysopHmp, version) + Pattern(256, 93);
}

std::string Index(const std::vector<int32_t>& numbers) {
  std::string file;
  for (int32_t n : numbers) file += Le32(n);
  return file;
}

// Six numbers, twice as many as the sample base has messages. If the program overwrote the index
// without shortening it, the old tail would remain and fail the comparison.
const std::string kOldIndex = Index({1, 2, 3, 4, 5, 6});

// Numbers close together (looked up in a direct table) and far apart
// (bisected), from below zero to the top of the range.
TEST(PostshftNumbers, FindOldNumberFindsEveryEntryOfEveryTableSize) {
  for (const int64_t step : {3, 160000000})
    for (const int64_t first : {int64_t(-7), int64_t(2147483647) - 13 * step}) {
      for (int count = 0; count <= 13; ++count) {
        SCOPED_TRACE(testing::Message() << step << " " << first << " " << count);
        const auto number = [&](int k) { return int32_t(first + step * (k - 1)); };
        NumberTables tables(count);
        for (int k = 1; k <= count; ++k) tables.Add(number(k));
        tables.Renumber(100);
        for (int k = 1; k <= count; ++k) {
          EXPECT_EQ(tables.FindOldNumber(number(k)), k);
          EXPECT_EQ(tables.NewNumberOf(number(k)), 99 + k);
          EXPECT_EQ(tables.FindOldNumber(number(k) - 1), 0);
          EXPECT_EQ(tables.FindOldNumber(number(k) + 1), 0);
        }
        for (int32_t missing : {int32_t(first - 1), number(count + 1), int32_t(-2147483647 - 1),
                                int32_t(2147483647)}) {
          if (count == 0 || missing < number(1) || missing > number(count)) {
            EXPECT_EQ(tables.NewNumberOf(missing), 0) << missing;
          }
        }
      }
    }
}

// Numbers noted and shown together leave the screen as printing each at
// once does: at one place growing, shrinking (the wider one's last cells
// stay), as digits alone, and at places whose cells overlap.
TEST(PostshftScreen, NotedNumbersLeaveTheScreenAsPrintingEachInTurn) {
  struct Print {
    int row, col;
    bool field7;
    int64_t value;
  };
  const std::vector<std::vector<Print>> cases = {
      {{5, 51, true, 12}, {5, 51, true, 13}, {5, 66, false, 1}, {5, 66, false, 2}},
      {{5, 51, true, -1000001}, {5, 51, true, -1000000}, {5, 51, true, -999999}},
      {{5, 51, true, 9999999}, {5, 51, true, 10000000}, {5, 51, true, 5}},
      {{5, 66, false, 999}, {5, 66, false, 1000}, {5, 66, false, 7}},
      {{5, 10, true, -123456789}, {5, 15, true, 1}, {5, 10, true, 2}},
      {{5, 15, true, 3}, {5, 10, true, 4}, {5, 15, false, 77}},
      {{5, 10, false, 1234}, {5, 10, true, 5}, {5, 10, false, 9}},
  };
  testkit::Board board;
  for (const auto& prints : cases) {
    SCOPED_TRACE(prints.front().value);
    testkit::Session each(board), noted(board);
    korven::postshft::Screen atOnce(each.m()), together(noted.m());
    for (const Print& p : prints) {
      if (p.field7) {
        atOnce.Number7(p.row, p.col, p.value);
        together.NoteNumber7(p.row, p.col, p.value);
      } else {
        atOnce.Digits(p.row, p.col, p.value);
        together.NoteDigits(p.row, p.col, p.value);
      }
    }
    together.Show();
    EXPECT_EQ(testkit::screenText(noted.m()), testkit::screenText(each.m()));
    for (int col = 1; col <= 80; ++col)
      EXPECT_EQ(testkit::attrAt(noted.m(), 5, col), testkit::attrAt(each.m(), 5, col)) << col;
  }
}

TEST(PostshftJournal, OnlyAJournalWrittenToItsEndIsRead) {
  const PointerChanges changes{{{1, 12, 102}, {4, 5, 100}, {32767, -7, 0}},
                               PointerChange{0, 9, 101}};
  const std::string bytes = korven::postshft::JournalBytes(changes);
  // A stopped run's journal is finished by the next run, perhaps of a later
  // build: the layout stays as it is, byte for byte.
  EXPECT_EQ(bytes, std::string("PSHFTJ01\3\0\0\0\1\0\0\0"
                               "\0\0\0\0\x09\0\0\0\x65\0\0\0"
                               "\1\0\0\0\x0c\0\0\0\x66\0\0\0"
                               "\4\0\0\0\5\0\0\0\x64\0\0\0"
                               "\xff\x7f\0\0\xf9\xff\xff\xff\0\0\0\0"
                               "\xb7\x0c\x1f\x54" "END.",
                               72));
  EXPECT_EQ(korven::postshft::ParseJournal(bytes), changes);
  const PointerChanges none;
  EXPECT_EQ(korven::postshft::ParseJournal(korven::postshft::JournalBytes(none)), none);

  std::string flipped = bytes;
  flipped[30] ^= 1;
  std::string count = bytes;
  count[8] = 4;  // one change more than the file holds
  for (const std::string& damaged :
       {std::string(), bytes.substr(0, bytes.size() - 1), bytes.substr(0, 24), flipped, count,
        bytes + "x", "X" + bytes.substr(1)})
    EXPECT_EQ(korven::postshft::ParseJournal(damaged), std::nullopt) << damaged.size();
}

class Postshft : public ::testing::Test {
 protected:
  void SetUp() override {
    board.mkdir("BBS");
    Configure("100");
  }

  void Configure(const std::string& maxMessages) {
    auto lines = testkit::Board::standardConfig();
    lines[28] = "C:\\BBS\\";
    lines[39] = maxMessages;
    board.config(lines);
  }

  // Messages 5, 9 and 12 with every kind of reply link, users with
  // pointers on, between and beyond the numbers, and an old index.
  void WriteSampleBase() {
    // The last user, EVE, gets a record of 300 bytes, and the operator's pointer is on message 9.
    WriteBase(Headers(SampleMessages()), Users(SampleUsers(), 512, 300), MessagesTxt(9));
  }
  static std::vector<Msg> SampleMessages() {
    return {
        // A count above the list's ten slots reads all ten and is kept.
        {5, 0, 12, {9, 12, 7, 0, 5, 9, 12, 5, 9, 12}},
        // 7 is not in the base; slot 4 lies beyond the count and is not read.
        {9, 5, 3, {0, 7, 12, 9}},
        // ReplyTo 3 is not in the base; a count of 0 leaves the list unread.
        {12, 3, 0, {5, 9}},
    };
  }
  static std::vector<User> SampleUsers() {
    // With a start of 100, pointer 12 becomes 102 and 5 becomes 100. Pointer 10 falls between two
    // messages and 99 lies beyond the last, so both become 0.
    return {{"SYSOP", 12}, {"ANNA BELL", 10}, {"CARL", 99}, {"DORA", 5}, {"EVE", 0}};
  }

  void WriteBase(const std::string& ind, const std::string& users, const std::string& txt) {
    board.write("BBS/MESSAGES.IND", ind);
    board.write("BBS/USERS", users);
    board.write("BBS/MESSAGES.TXT", txt);
    board.write("BBS/MSGINDEX.IND", kOldIndex);
  }

  std::vector<std::string> Files() const {
    // A copy taken before a run and compared afterwards proves that a refused run changed none of
    // the four files.
    return {board.read("BBS/MESSAGES.IND"), board.read("BBS/USERS"),
            board.read("BBS/MESSAGES.TXT"), board.read("BBS/MSGINDEX.IND")};
  }

  int Run(const std::string& keys) {
    session = std::make_unique<testkit::Session>(board, keys);
    return session->run(run_postshft);
  }
  // The sample base renumbered from 100, as RenumbersEveryFileAndKeepsTheHostsBytes shows.
  std::vector<std::string> SampleFrom100() {
    WriteSampleBase();
    EXPECT_EQ(Run("100{Enter}"), 0);
    return Files();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : board.files()) names.push_back(name);
    return names;
  }
  std::string Screen() {
    std::string text;
    for (int r = 1; r <= 25; ++r) text += Row(r) + "\n";
    return text;
  }
  pc::Machine& m() { return session->m(); }
  std::string Row(int row) { return testkit::rowText(m(), row); }

  testkit::Board board;
  std::unique_ptr<testkit::Session> session;
};

TEST_F(Postshft, RenumbersEveryFileAndKeepsTheHostsBytes) {
  WriteSampleBase();
  EXPECT_EQ(Run("100{Enter}"), 0);

  // 5, 9 and 12 become 100, 101 and 102. In a reply list the unknown 7 turns into 0, but a ReplyTo
  // without a match keeps its old 3. In the second message the count of 3 ends the translation
  // before slot 4, so the 9 there stays.
  EXPECT_EQ(board.read("BBS/MESSAGES.IND"), Headers({
                                                {100, 0, 12, {101, 102, 0, 0, 100, 101, 102, 100, 101, 102}},
                                                {101, 100, 3, {0, 0, 102, 9}},
                                                {102, 3, 0, {5, 9}},
                                            }));
  EXPECT_EQ(board.read("BBS/MSGINDEX.IND"), Index({100, 101, 102}));
  // Record 1 is a user like the others; EVE's pointer of 0 is not written,
  // so her short record stays short.
  EXPECT_EQ(board.read("BBS/USERS"),
            Users({{"SYSOP", 102}, {"ANNA BELL", 0}, {"CARL", 0}, {"DORA", 100}, {"EVE", 0}},
                  512, 300));
  EXPECT_EQ(board.read("BBS/MESSAGES.TXT"), MessagesTxt(101));

  EXPECT_EQ(testkit::cells(m(), 1, 18, 43), " POSTSHFT - Renumber Tavrin's Message Base ");
  EXPECT_EQ(Row(3), "Pass 1: Reading C:\\BBS\\MESSAGES.IND ... Configured for 100 messages.");
  EXPECT_EQ(Row(5), "Beginning Message:       5 Ending Message Number:      12 Total: 3");
  // The upper limit is 9999999 less the three messages. The default is 12 - 3 + 1 = 10, which
  // gives 10, 11 and 12 and so keeps the highest number.
  EXPECT_EQ(Row(7), "What new starting message number do you want (1 to 9999996) ?");
  EXPECT_EQ(Row(9), "Using the default of 10 will maintain your current high message number.");
  EXPECT_EQ(Row(10), "Starting Number 100");
  // Pass 2 shows its progress on a single line, so the last message is the one that remains.
  EXPECT_EQ(Row(12), "Pass 2:  Old:      12 New:     102");
  EXPECT_EQ(Row(14), "Pass 2 completed.");
  EXPECT_EQ(Row(16), "Pass 3: Updating the Users' HMP's.");
  // The user lines have scrolled away inside rows 18-24; the pass-4 values
  // stayed on their line while it scrolled.
  EXPECT_EQ(Row(18), "Pass 3 Completed.");
  EXPECT_EQ(Row(20), "Pass 4: Updating YOUR HMP ... Old:       9 New:     101");
  EXPECT_EQ(Row(22), "POSTSHFT Completed.");
  for (int row : {17, 19, 21, 23, 24, 25}) EXPECT_EQ(Row(row), "") << row;

  const int text = 0x17, bright = 0x1F;
  EXPECT_EQ(testkit::attrAt(m(), 3, 1), text);
  // The expression yields columns 26, 57 and 66, the last digits of 5, 12 and 3. Numbers are
  // brighter than the words around them, here and in the passes below.
  for (int col : {20, 51, 66}) EXPECT_EQ(testkit::attrAt(m(), 5, col + 6 * (col != 66)), bright);
  EXPECT_EQ(testkit::attrAt(m(), 12, 21), bright);
  EXPECT_EQ(testkit::attrAt(m(), 12, 34), bright);
  EXPECT_EQ(testkit::attrAt(m(), 20, 42), bright);
  EXPECT_EQ(testkit::attrAt(m(), 20, 55), bright);
  EXPECT_EQ(testkit::attrAt(m(), 20, 1), text);
  EXPECT_EQ(testkit::cursor(m()).row, 24);
  EXPECT_EQ(testkit::cursor(m()).col, 1);
}

TEST_F(Postshft, TheStartNumberIsAskedForUntilItFits) {
  // An empty answer and 0 both take the default. In the last case three answers are refused before
  // 9999996 is accepted, which numbers the messages up to 9999998.
  const struct {
    std::string keys;
    int32_t first;
  } cases[] = {
      {"{Enter}", 10},
      {"0{Enter}", 10},
      {"1{Enter}", 1},
      // A fraction asks again at once; a start outside 1 to 9999996 shows
      // the whole prompt again.
      {"2.5{Enter}-1{Enter}9999997{Enter}9999996{Enter}", 9999996},
  };
  for (const auto& c : cases) {
    WriteBase(Headers({{5}, {9}, {12}}), Users({{"SYSOP", 0}}), MessagesTxt(0));
    EXPECT_EQ(Run(c.keys), 0) << c.keys;
    EXPECT_EQ(board.read("BBS/MSGINDEX.IND"), Index({c.first, c.first + 1, c.first + 2}))
        << c.keys;
    EXPECT_EQ(board.read("BBS/MESSAGES.IND"), Headers({{c.first}, {c.first + 1}, {c.first + 2}}));
    EXPECT_EQ(Row(11), "") << c.keys;
  }
  // The default is printed after the empty answer, as a number.
  WriteBase(Headers({{5}, {9}, {12}}), Users({{"SYSOP", 0}}), MessagesTxt(0));
  Run("{Enter}");
  EXPECT_EQ(Row(10), "Starting Number  10");
  // The number has a blank in front for its sign and one behind, so two blanks separate it from
  // the prompt. A typed answer has one.
  EXPECT_EQ(testkit::cells(m(), 10, 17, 4), " 10 ");
}

TEST_F(Postshft, AnEmptyBaseOffersTheWholeRangeAndClearsEveryPointer) {
  // With no messages, no pointer can match, so 7 and 3 both become 0. The default is 0 - 0 + 1 =
  // 1.
  WriteBase("", Users({{"SYSOP", 7}, {"ANNA", 0}}), MessagesTxt(3));
  EXPECT_EQ(Run("{Enter}"), 0);
  EXPECT_EQ(Row(7), "What new starting message number do you want (1 to 9999999) ?");
  EXPECT_EQ(Row(9), "Using the default of 1 will maintain your current high message number.");
  EXPECT_EQ(Row(10), "Starting Number  1");
  EXPECT_EQ(board.read("BBS/MESSAGES.IND"), "");
  // The index file stays, but its six old numbers are gone.
  EXPECT_TRUE(board.exists("BBS/MSGINDEX.IND"));
  EXPECT_EQ(board.read("BBS/MSGINDEX.IND"), "");
  EXPECT_EQ(board.read("BBS/USERS"), Users({{"SYSOP", 0}, {"ANNA", 0}}));
  EXPECT_EQ(board.read("BBS/MESSAGES.TXT"), MessagesTxt(0));
}

TEST_F(Postshft, RefusesFilesOfAnotherVersionAndChangesNothing) {
  const struct {
    int txtVersion, usersVersion;
    std::string message;
  } cases[] = {
      {511, 512, "These are not version 5.12 message files!"},
      {511, 0, "These are not version 5.12 message files!"},
      {512, 513, "This is not a version 5.12 USERS file!"},
  };
  // In the second case both files have a wrong version and the message names the message files, so
  // MESSAGES.TXT is checked before USERS. The stop comes before the prompt, and the typed answer
  // is not used.
  for (const auto& c : cases) {
    WriteBase(Headers(SampleMessages()), Users(SampleUsers(), c.usersVersion),
              MessagesTxt(9, c.txtVersion));
    const auto before = Files();
    EXPECT_EQ(Run("1{Enter}"), 0);
    EXPECT_EQ(Files(), before) << c.message;
    EXPECT_EQ(Row(3), c.message);
    EXPECT_EQ(Row(7), "");
    EXPECT_EQ(m().speaker.beeps(), 1);
  }
}

TEST_F(Postshft, RefusesABaseWhoseNumbersDoNotRise) {
  const struct {
    std::vector<Msg> msgs;
    std::string message, numbers;
  } cases[] = {
      {{{5}, {9}, {9}}, "C:\\BBS\\MESSAGES.IND record 3 holds message 9 after 9; the numbers must "
                        "rise.  Nothing was changed.  POSTSHFT terminated.", "Beginning Message:       5 Ending Message Number:       9 Total: 2"},
      {{{5}, {12}, {9}}, "C:\\BBS\\MESSAGES.IND record 3 holds message 9 after 12; the numbers "
                         "must rise.  Nothing was changed.  POSTSHFT terminated.", "Beginning Message:       5 Ending Message Number:      12 Total: 2"},
  };
  for (const auto& c : cases) {
    WriteBase(Headers(c.msgs), Users(SampleUsers()), MessagesTxt(9));
    const auto before = Files();
    EXPECT_EQ(Run("1{Enter}"), 0);
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(Row(12) + Row(13), c.message);
    EXPECT_EQ(Row(5), c.numbers);  // as far as the last message that rose
    EXPECT_EQ(Row(7), "");  // no prompt
    EXPECT_EQ(m().speaker.beeps(), 1);
  }
}

// The numbers at the passes' fixed places read as printing each in turn
// leaves them, within and across blocks of headers: a number printed
// narrower than the one before it leaves that one's last digit beside it.
TEST_F(Postshft, TheFixedPlacesShowTheNumbersAsPrintedInTurn) {
  const struct {
    int32_t first;
    int count;
    std::string row5, row12;
  } cases[] = {
      {-1000001, 3, "Beginning Message: -1000001Ending Message Number: -9999990Total: 3", "Pass 2:  Old: -9999990New:       3"},
      {-1000300, 600, "Beginning Message: -1000300Ending Message Number: -9997010Total: 600", "Pass 2:  Old: -9997010New:     600"},
      {9999800, 600, "Beginning Message: 9999800 Ending Message Number: 10000399Total: 600", "Pass 2:  Old: 10000399New:     600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    Configure("1000");
    std::vector<Msg> msgs;
    for (int k = 0; k < c.count; ++k) msgs.push_back({c.first + k});
    WriteBase(Headers(msgs), Users(SampleUsers()), MessagesTxt(9));
    EXPECT_EQ(Run("1{Enter}"), 0);
    EXPECT_EQ(Row(5), c.row5);
    EXPECT_EQ(Row(12), c.row12);
  }
}

TEST_F(Postshft, TheTablesHoldAsManyMessagesAsLine39Says) {
  WriteSampleBase();
  const auto before = Files();
  // Three messages do not fit in a table for two, and the run must find that out before it writes
  // anything.
  Configure("2");
  EXPECT_EQ(Run("1{Enter}"), 0);
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(Row(12) + Row(13),
            "C:\\BBS\\MESSAGES.IND holds 3 messages, more than the 2 of KORVEN.CFG line 39.  "
            "POSTSHFT terminated.");

  Configure("-1");
  EXPECT_EQ(Run("1{Enter}"), 0);
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(Row(3), "");  // stopped during the start-up
  EXPECT_EQ(Row(12) + Row(13),
            "KORVEN.CFG line 39 holds -1, but the message tables need a size from 0 to 32767.  "
            "POSTSHFT terminated.");

  // A table of exactly the needed size is enough.
  Configure("3");
  EXPECT_EQ(Run("1{Enter}"), 0);
  EXPECT_EQ(board.read("BBS/MSGINDEX.IND"), Index({1, 2, 3}));
}

TEST_F(Postshft, LeavingAtThePromptKeepsTheNumberIndex) {
  WriteSampleBase();
  const auto before = Files();
  // The old index has to survive this exit, so the program may not empty MSGINDEX.IND before it
  // has an answer.
  EXPECT_EQ(Run(""), 3);  // the input ends at the prompt
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(Row(10), "Starting Number");
}

TEST_F(Postshft, AFileHeldByAnotherProgramStopsTheRunBeforeAnyChange) {
  for (const std::string name : {"MESSAGES.IND", "USERS", "MESSAGES.TXT", "MSGINDEX.IND"}) {
    WriteSampleBase();
    const auto before = Files();
    testkit::Session other(board);
    int error = 0;
    auto held = other.m().dos.open("C:\\BBS\\" + name, pc::Access::Read, pc::Share::Shared, error);
    ASSERT_TRUE(held) << name;
    EXPECT_EQ(Run("1{Enter}"), 1);
    EXPECT_EQ(Files(), before) << name;
    EXPECT_EQ(Row(12), "Cannot open C:\\BBS\\" + name + ": access was denied.  POSTSHFT terminated.");
  }
}

TEST_F(Postshft, MissingFilesAreTheStandardStopButTheIndexNeedNotExist) {
  WriteSampleBase();
  board.remove("BBS/MSGINDEX.IND");
  EXPECT_EQ(Run("1{Enter}"), 0);
  // The index is built from the new numbers alone, so a missing one is simply created.
  EXPECT_EQ(board.read("BBS/MSGINDEX.IND"), Index({1, 2, 3}));

  board.remove("BBS/USERS");
  EXPECT_EQ(Run("1{Enter}"), 0);
  EXPECT_EQ(Row(12), "File C:\\BBS\\USERS couldn't be found!  POSTSHFT terminated.");
}

TEST_F(Postshft, UserLinesScrollBelowThePassHeadings) {
  std::vector<User> users;
  for (int u = 1; u <= 12; ++u) users.push_back({"USER" + std::to_string(u), u % 2 ? 12 : 5});
  WriteBase(Headers(SampleMessages()), Users(users), MessagesTxt(9));
  session = std::make_unique<testkit::Session>(board, "100{Enter}");
  // Rows 16 to 24 as the screen changes (after each scroll among others).
  std::vector<std::vector<std::string>> seen;
  m().mem.onVideoWrites = [&, display = m().mem.onVideoWrites] {
    std::vector<std::string> rows;
    for (int r = 16; r <= 24; ++r) rows.push_back(Row(r));
    seen.push_back(rows);
    if (display) display();
  };
  EXPECT_EQ(session->run(run_postshft), 0);

  auto line = [](int u) {
    return Name31("USER" + std::to_string(u)) + "  Old:      " +
           (u % 2 ? "12  New:     102" : " 5  New:     100");
  };
  // Each line scrolls up once written on row 24, which is blank again:
  // before the twelfth user's line, users 6 to 11 fill rows 18 to 23.
  std::vector<std::string> expected = {"Pass 3: Updating the Users' HMP's.", ""};
  for (int u = 6; u <= 11; ++u) expected.push_back(line(u));
  expected.push_back("");
  EXPECT_NE(std::find(seen.begin(), seen.end(), expected), seen.end());
  // The headings above the window never move.
  for (const auto& rows : seen)
    if (rows[0] == expected[0]) {
      EXPECT_EQ(rows[1], "");
    }
  EXPECT_EQ(Row(16), "Pass 3: Updating the Users' HMP's.");
  EXPECT_EQ(Row(18), "Pass 3 Completed.");
  EXPECT_EQ(Row(22), "POSTSHFT Completed.");

  std::vector<User> after = users;
  for (User& u : after) u.hmp = u.hmp == 12 ? 102 : 100;
  EXPECT_EQ(board.read("BBS/USERS"), Users(after));
}

TEST_F(Postshft, TornLastRecordsArePassedOverAndTheFilesKeepTheirLengths) {
  // 83 bytes of a fourth header (the record count rounds them up to a
  // record) and 300 bytes of a last user, its HMP among them.
  const std::string tornHeader = Headers({{20, 12, 1, {5}}}).substr(0, 83);
  std::vector<User> users = {{"SYSOP", 12}, {"TORN", 12}};
  WriteBase(Headers({{5}, {9}, {12}}) + tornHeader, Users(users, 512, 300), MessagesTxt(0));
  EXPECT_EQ(Run("1{Enter}"), 0);
  EXPECT_EQ(Row(5), "Beginning Message:       5 Ending Message Number:      12 Total: 3");
  EXPECT_EQ(board.read("BBS/MESSAGES.IND"), Headers({{1}, {2}, {3}}) + tornHeader);
  EXPECT_EQ(board.read("BBS/MSGINDEX.IND"), Index({1, 2, 3}));
  EXPECT_EQ(board.read("BBS/USERS"), Users({{"SYSOP", 3}, {"TORN", 12}}, 512, 300));
  EXPECT_EQ(Row(19), "");  // no line for the torn user
}

// A base of many blocks of headers and users, with torn last records of
// both: what is renumbered at the blocks' edges is as anywhere else, whether
// the last block is part-full or the headers fill their blocks exactly.
TEST_F(Postshft, ALargeBaseIsRenumberedAcrossItsBlocks) {
  for (const int n : {700, 512}) {
    SCOPED_TRACE(n);
    Configure("1000");
    const auto number = [](int k) { return int32_t(10 + 2 * k); };  // of message k (from 1)
    std::vector<Msg> before, after;
    for (int k = 1; k <= n; ++k) {
      const int32_t to = k % 3 == 0 ? number(k / 3) : k % 3 == 1 ? 0 : number(k) + 1;
      const std::vector<int32_t> list = {number(n + 1 - k), number(k) + 1, number((k * 7) % n + 1)};
      before.push_back({number(k), to, 3, list});
      after.push_back({k, k % 3 == 0 ? k / 3 : to, 3, {n + 1 - k, 0, (k * 7) % n + 1}});
    }
    std::vector<User> users, renumbered;
    for (int u = 1; u <= 2600; ++u) {
      const int k = (u * 13) % n + 1;
      const int32_t hmp = u % 5 == 0 ? 0 : u % 7 == 0 ? number(k) - 1 : number(k);
      users.push_back({"USER " + std::to_string(u), hmp});
      renumbered.push_back({"USER " + std::to_string(u), hmp == number(k) ? k : 0});
    }
    const std::string tornHeader = Headers({{20, 12, 1, {5}}}).substr(0, 100);
    renumbered.back().hmp = users.back().hmp;  // the torn last user is passed over
    WriteBase(Headers(before) + tornHeader, Users(users, 512, 200), MessagesTxt(number(n)));
    EXPECT_EQ(Run("1{Enter}"), 0);
    EXPECT_EQ(board.read("BBS/MESSAGES.IND"), Headers(after) + tornHeader);
    std::vector<int32_t> index;
    for (int k = 1; k <= n; ++k) index.push_back(k);
    EXPECT_EQ(board.read("BBS/MSGINDEX.IND"), Index(index));
    EXPECT_EQ(board.read("BBS/USERS"), Users(renumbered, 512, 200));
    EXPECT_EQ(board.read("BBS/MESSAGES.TXT"), MessagesTxt(n));
    EXPECT_EQ(Row(22), "POSTSHFT Completed.");
  }
}

TEST_F(Postshft, AFaultAtAnyStepLeavesTheOldBaseOrOneTheNextRunCompletes) {
  const std::vector<std::string> renumbered = SampleFrom100();
  const std::vector<std::string> names = Names();
  bool sawOld = false, sawFinished = false;
  for (int n = 1;; ++n) {
    WriteSampleBase();
    const auto before = Files();
    session = std::make_unique<testkit::Session>(board, "100{Enter}");
    m().dos.failAt(n);
    const int code = session->run(run_postshft);
    if (!m().dos.faultFired()) {
      EXPECT_EQ(code, 0);
      EXPECT_EQ(Files(), renumbered);
      EXPECT_GT(n, 8);  // the creates, writes, flushes, replaces and the delete
      break;
    }
    const std::string failed = m().dos.faultedName();
    EXPECT_EQ(code, 1) << n << " " << failed;
    EXPECT_NE(Screen().find(failed + ": "), std::string::npos) << n << "\n" << Screen();
    EXPECT_NE(Screen().find("POSTSHFT terminated."), std::string::npos) << n;
    if (Files() == before) {
      // The old base: a run with the same answer renumbers it.
      sawOld = true;
      EXPECT_EQ(Run("100{Enter}"), 0) << n;
      EXPECT_EQ(Row(3).substr(0, 6), "Pass 1") << n;
    } else {
      // Part-way: the next run finishes the job before anything else.
      sawFinished = true;
      EXPECT_EQ(Run(""), 0) << n << " " << failed;
      EXPECT_EQ(Row(3), "An earlier POSTSHFT was stopped while it put its renumbering in place.");
      EXPECT_EQ(Row(4), "That renumbering is now complete.  Run POSTSHFT again to renumber anew.");
      EXPECT_EQ(Row(22), "POSTSHFT Completed.");
    }
    EXPECT_EQ(Files(), renumbered) << n << " " << failed;
    EXPECT_EQ(Names(), names) << n << " " << failed;  // nothing left beside the base
  }
  EXPECT_TRUE(sawOld);
  EXPECT_TRUE(sawFinished);
}

TEST_F(Postshft, LeftoversOfARunStoppedBeforeItsFirstReplacementAreDropped) {
  const std::vector<std::string> renumbered = SampleFrom100();
  const std::vector<std::string> names = Names();
  const std::string journal = korven::postshft::JournalBytes({{{1, 12, 102}}, std::nullopt});
  const struct {
    std::string why, journal;
  } cases[] = {
      {"no journal", ""},
      {"a journal cut short", journal.substr(0, journal.size() - 3)},
      // Complete, but the new headers are still beside the old ones, so
      // nothing of the base has changed.
      {"a complete journal", journal},
  };
  for (const auto& c : cases) {
    WriteSampleBase();
    board.write("BBS/MESSAGES.SHF", "stale headers");
    board.write("BBS/MSGINDEX.SHF", "stale index");
    if (!c.journal.empty()) board.write("BBS/POSTSHFT.JNL", c.journal);
    EXPECT_EQ(Run("100{Enter}"), 0) << c.why;
    EXPECT_EQ(Row(3).substr(0, 6), "Pass 1") << c.why;
    EXPECT_EQ(Files(), renumbered) << c.why;
    EXPECT_EQ(Names(), names) << c.why;
  }
}

TEST_F(Postshft, FinishingAJobWritesOnlyPointersThatStillHoldTheirOldNumber) {
  // MESSAGES.IND is in place; MSGINDEX.IND is not yet; of the pointers one
  // was written, one not, and one was changed by a live node meanwhile.
  const std::vector<std::string> renumbered = SampleFrom100();
  WriteSampleBase();
  board.write("BBS/MESSAGES.IND", renumbered[0]);
  board.write("BBS/MSGINDEX.SHF", renumbered[3]);
  board.write("BBS/USERS", Users({{"SYSOP", 102}, {"ANNA BELL", 10}, {"CARL", 77}, {"DORA", 5},
                                  {"EVE", 0}}, 512, 300));
  board.write("BBS/POSTSHFT.JNL",
              korven::postshft::JournalBytes(
                  {{{1, 12, 102}, {2, 10, 0}, {3, 99, 0}, {4, 5, 100}}, PointerChange{0, 9, 101}}));
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(Row(4), "That renumbering is now complete.  Run POSTSHFT again to renumber anew.");
  EXPECT_EQ(board.read("BBS/MESSAGES.IND"), renumbered[0]);
  EXPECT_EQ(board.read("BBS/MSGINDEX.IND"), renumbered[3]);
  EXPECT_EQ(board.read("BBS/MESSAGES.TXT"), renumbered[2]);
  EXPECT_EQ(board.read("BBS/USERS"), Users({{"SYSOP", 102}, {"ANNA BELL", 0}, {"CARL", 77},
                                            {"DORA", 100}, {"EVE", 0}}, 512, 300));
  EXPECT_FALSE(board.exists("BBS/POSTSHFT.JNL"));
  EXPECT_FALSE(board.exists("BBS/MSGINDEX.SHF"));
}

TEST_F(Postshft, RunsAsAnExecutableWithoutATerminal) {
  WriteSampleBase();
  // This input ends its line with CR and LF, and the CR must not become part of the answer.
  const auto r = testkit::runExecutable("postshft", {}, board.dir(), "1\r\n",
                                        {{"KORVEN_DRIVE_C", board.dir()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(board.read("BBS/MSGINDEX.IND"), Index({1, 2, 3}));
  EXPECT_EQ(board.read("BBS/MESSAGES.TXT"), MessagesTxt(2));
  std::vector<std::string> lines;
  // Cuts the output at each line feed; text after the last one would be dropped.
  for (std::size_t from = 0, to; (to = r.out.find('\n', from)) != std::string::npos; from = to + 1)
    lines.push_back(r.out.substr(from, to - from));
  // The output has one line for each of the 25 screen rows, and an index is one less than its row:
  // lines[9] is row 10 and lines[21] is row 22.
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[9], "Starting Number 1");
  EXPECT_EQ(lines[21], "POSTSHFT Completed.");
}

}  // namespace
