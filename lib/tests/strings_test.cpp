/*
 * Checks the string helpers against tables of inputs and expected results. One table of split
 * cases feeds the copying splitter, the view splitter and its limited form, so a row added there
 * must hold for all three. ParseDelimited numbers its fields from 1 and leaves element 0 to the
 * caller, while SplitDelimited fills its vector from 0. The in-place scanners return the kept
 * length instead of shortening the string, so their results go through Kept.
 */
#include "lib/strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace korven {
namespace {

// The view tests pass only delim[0], so a row needs a delimiter of exactly one character.
struct SplitCase {
  std::string text;
  std::string delim;
  // 1 trims the front of each field, 2 the end, 3 both and 0 neither.
  int trimMode;
  std::vector<std::string> fields;  // expected fields 1..count
};

// Splitting comes before trimming, so a field of blanks alone still counts: the tab and CR after
// the last comma of "a,b,\t\r" give a third, empty field, and " " gives one empty field.
const SplitCase kSplitCases[] = {
      {"A;B;;C", ";", 3, {"A", "B", "", "C"}},
      {" x , y ", ",", 3, {"x", "y"}},
      {" x , y ", ",", 0, {" x ", " y "}},
      {"abc", ",", 3, {"abc"}},
      {",", ",", 3, {"", ""}},
      {"a,b,\t\r", ",", 3, {"a", "b", ""}},
      {"a, b\t\r", ",", 3, {"a", "b"}},
      {"  lead;trail  ", ";", 1, {"lead", "trail  "}},
      {"  lead;trail  ", ";", 2, {"  lead", "trail"}},
      {"\xE9t\xE9 , x", ",", 3, {"\xE9t\xE9", "x"}},
      // No quoting: a quoted comma splits like any other.
      {"(D),\"DOE, JOHN\",,x", ",", 3, {"(D)", "\"DOE", "JOHN\"", "", "x"}},
      {",,lead,", ",", 3, {"", "", "lead", ""}},
      {" ", ",", 3, {""}},
  };

TEST(ParseDelimited, SplitsAtEveryDelimiter) {
  for (const SplitCase& c : kSplitCases) {
    std::vector<std::string> fields;
    // No row expects -1, so a call that leaves count unset fails.
    int count = -1;
    ParseDelimited(c.text, c.delim, fields, count, c.trimMode);
    // Stops the test on a wrong count, since the loop below would then index past the end of one
    // of the vectors.
    ASSERT_EQ(count, static_cast<int>(c.fields.size())) << c.text;
    for (int i = 1; i <= count; ++i) EXPECT_EQ(fields[i], c.fields[i - 1]) << c.text << " #" << i;
  }
}

// The view splitter gives the fields the copying one does, and reuses a
// vector that held more fields before.
TEST(SplitDelimited, TheFieldsOfParseDelimitedAsViews) {
  // Seven old views are more than the five fields of the widest row, so one left behind would show
  // in the comparison.
  std::vector<std::string_view> fields = {"left", "from", "before", "a", "b", "c", "d"};
  for (const SplitCase& c : kSplitCases) {
    SplitDelimited(c.text, c.delim[0], fields, c.trimMode);
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), c.fields) << c.text;
    // Each view must point into c.text itself, not into a copy. An empty last field may sit
    // exactly at the end, hence the <=.
    for (const std::string_view field : fields)
      EXPECT_TRUE(field.data() >= c.text.data() && field.data() + field.size() <= c.text.data() + c.text.size())
          << c.text;
  }
  // Empty text gives no field at all, unlike the single blank in the table, which gives one empty
  // field.
  SplitDelimited("", ',', fields, 3);
  EXPECT_TRUE(fields.empty());
}

// Asked for the first fields only, the splitter gives those of the whole
// split, however many the text holds.
TEST(SplitDelimited, TheFirstFieldsOnly) {
  std::vector<std::string_view> all, first;
  for (const SplitCase& c : kSplitCases) {
    SplitDelimited(c.text, c.delim[0], all, c.trimMode);
    // 0 asks for no fields and 100 for more than any row has; first is reused, so each call must
    // also drop what the previous one left.
    for (const std::size_t max : {0, 1, 2, 3, 100}) {
      SplitDelimited(c.text, c.delim[0], first, c.trimMode, max);
      EXPECT_EQ(first, std::vector<std::string_view>(all.begin(), all.begin() + std::min(max, all.size())))
          << c.text << " / " << max;
    }
  }
}

// The splitter tests eight bytes at a time: fields of every length around
// a word, their ends at every place in one, and bytes beside the
// delimiter's value (one less, one more, with the top bit, zero) split as
// a plain byte loop splits them.
TEST(SplitDelimited, FieldsOfEveryLengthAroundAWordAsAByteLoopSplitsThem) {
  // The zero byte and 80h are the awkward delimiters for a test on whole words, where a borrow or
  // the top bit can pass for a match.
  for (const char d : {',', ';', '\0', '\x80'}) {
    // For ',' (2Ch) these are 2Bh, 2Dh, ACh, 00h, FFh and 'x'.
    const std::string near = {char(d - 1), char(d + 1), char(d ^ 0x80), '\0', '\xFF', 'x'};
    // A byte beside the delimiter's value that is not the delimiter.
    const auto filler = [&](std::size_t i) { return near[i % near.size()] == d ? 'x' : near[i % near.size()]; };
    // Lengths up to 20 run from an empty field to one longer than two words; the second field's
    // even lengths (0, 6, 12, 18) also get a closing delimiter.
    for (std::size_t first = 0; first <= 20; ++first)
      for (std::size_t second = 0; second <= 20; second += 3) {
        std::string text;
        for (std::size_t i = 0; i < first; ++i) text += filler(i * 7 + first);
        text += d;
        for (std::size_t i = 0; i < second; ++i) text += filler(i + second);
        if (second % 2 == 0) text += d;
        std::vector<std::string_view> expected;
        std::size_t start = 0;
        // Runs one step past the last byte so that the end of the text closes the last field. With
        // first 2 and second 0 the text is two fillers and two delimiters, which gives a field of
        // 2 bytes and two empty ones.
        for (std::size_t at = 0; at <= text.size(); ++at)
          if (at == text.size() || text[at] == d) {
            expected.emplace_back(text.data() + start, at - start);
            start = at + 1;
          }
        std::vector<std::string_view> fields;
        SplitDelimited(text, d, fields, 0);
        EXPECT_EQ(fields, expected) << int(d) << " " << first << " " << second;
      }
  }
}

TEST(ParseDelimited, NoFieldsLeaveTheArrayAlone) {
  const std::vector<std::string> before = {"zero", "one", "two"};
  for (const auto& [text, delim] : {std::pair<std::string, std::string>{"", ","},
                                    {"a,b", ",,"},
                                    {"a,b", ""}}) {
    std::vector<std::string> fields = before;
    // Starts at 7 so that the 0 expected below must have been written by the call.
    int count = 7;
    ParseDelimited(text, delim, fields, count, 3);
    EXPECT_EQ(count, 0) << text << " / " << delim;
    EXPECT_EQ(fields, before);
  }
}

// Two fields replace elements 1 and 2 only, so a caller must go by count and not by the size of
// the vector.
TEST(ParseDelimited, GrowsTheArrayAndKeepsElementsPastCount) {
  std::vector<std::string> fields = {"zero", "old1", "old2", "old3", "old4"};
  int count = 0;
  ParseDelimited("a;b", ";", fields, count, 3);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(fields, (std::vector<std::string>{"zero", "a", "b", "old3", "old4"}));

  // More fields than the array holds, and more than an 8-bit counter reaches.
  std::string text = "0";
  // Field n holds the number n - 1.
  for (int i = 1; i < 300; ++i) text += ";" + std::to_string(i);
  ParseDelimited(text, ";", fields, count, 3);
  ASSERT_EQ(count, 300);
  // The 300 fields and the unused element 0.
  ASSERT_EQ(fields.size(), 301u);
  EXPECT_EQ(fields[1], "0");
  // An 8-bit counter would wrap 257 to 1 and miss this element.
  EXPECT_EQ(fields[257], "256");
  EXPECT_EQ(fields[300], "299");
}

// Positions count from 1. A field number of 0 or past the last gives the position after the text
// and length 0: field 5 of "a,b" is 4, 0. The empty last field of "ab," gives the same pair, so
// the result does not tell the two apart.
TEST(FieldPos, StartAndLength) {
  struct Case {
    std::string text;
    int n;
    int start, length;
  } cases[] = {
      {"a,b", 1, 1, 1}, {"a,b", 2, 3, 1},  {"a,b", 5, 4, 0}, {"ab,", 2, 4, 0},
      {"", 1, 1, 0},    {"", 9, 1, 0},     {"a,b", 0, 4, 0}, {",,xyz", 3, 3, 3},
  };
  for (const Case& c : cases) {
    int start = -9, length = -9;
    FieldPos(c.text, ",", c.n, start, length);
    EXPECT_EQ(start, c.start) << c.text << " field " << c.n;
    EXPECT_EQ(length, c.length) << c.text << " field " << c.n;
  }
  // Only the first character of the delimiter counts.
  int start = 0, length = 0;
  // Only ";" splits here, so field 2 is "b,c", from position 3 with length 3.
  FieldPos("a;b,c", ";,", 2, start, length);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(length, 3);
}

// A length of -1 marks the empty delimiter; start then still holds the caller's old value.
TEST(FieldPos, EmptyDelimiterLeavesStart) {
  int start = 42, length = 0;
  FieldPos("a,b", "", 1, start, length);
  EXPECT_EQ(start, 42);
  EXPECT_EQ(length, -1);
}

// Runs an in-place scanner and checks both the kept text and that the
// caller's string kept its length.
template <typename Scanner>
std::string Kept(std::string s, Scanner scan) {
  const std::size_t before = s.size();
  const int n = scan(s);
  EXPECT_EQ(s.size(), before);
  // Only the first n bytes are the result; what the scanner leaves behind them is not checked.
  return s.substr(0, static_cast<std::size_t>(n));
}

// Control characters count as blanks along with the space, and mode -1 trims both ends as 3 does.
TEST(TrimBlanks, ModesAndBlankBytes) {
  struct Case {
    std::string in;
    int mode;
    std::string out;
  } cases[] = {
      {"  ab  ", 1, "ab  "},
      {"  ab  ", 2, "  ab"},
      {"  ab  ", 3, "ab"},
      {"  ab  ", 0, "  ab  "},
      {"  ab  ", -1, "ab"},
      {"", 3, ""},
      {" \t\r\n ", 3, ""},
      {"\x01x\x1f", 3, "x"},
      {"\xFFx\xFF", 3, "\xFFx\xFF"},  // bytes above 127 are not blanks
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kept(c.in, [&](std::string& s) { return TrimBlanks(s, c.mode); }), c.out)
        << "'" << c.in << "' mode " << c.mode;
  }
}

// The outer tabs stop the trim, so the spaces inside them stay.
TEST(TrimSpaces, OnlyTheSpaceIsBlank) {
  EXPECT_EQ(Kept("\t a \t", [](std::string& s) { return TrimSpaces(s, 3); }), "\t a \t");
  EXPECT_EQ(Kept("  a b  ", [](std::string& s) { return TrimSpaces(s, 3); }), "a b");
  EXPECT_EQ(Kept("   ", [](std::string& s) { return TrimSpaces(s, 1); }), "");
}

// The second argument is a set of characters, not a substring: "- " takes out every hyphen and
// every space.
TEST(StripChars, RemovesEachCharacterInTurn) {
  struct Case {
    std::string in, chars, out;
  } cases[] = {
      {"A.B.C", ".", "ABC"}, {"A.B.C", "", "A.B.C"},   {"", ".", ""},
      {"a-b c-d", "- ", "abcd"}, {"....", ".", ""}, {"x\xF7y", "\xF7", "xy"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kept(c.in, [&](std::string& s) { return StripChars(s, c.chars); }), c.out) << c.in;
  }
}

// Trim keeps the tab and the CR that TrimBlanks would remove, and bytes above 127 have no upper
// case here.
TEST(CaseAndTrim, TouchOnlyAsciiLettersAndSpaces) {
  EXPECT_EQ(Upper("abc xyz {}`@ \x84\xE9"), "ABC XYZ {}`@ \x84\xE9");
  EXPECT_EQ(Trim("\tab  "), "\tab");
  EXPECT_EQ(Trim("  ab\r"), "ab\r");
  EXPECT_EQ(Trim("    "), "");
  EXPECT_EQ(UpperTrim("  smith, j.  "), "SMITH, J.");
}

// The result has 12 characters: nine for the name and three for the extension, split at the first
// dot. A ninth name character fills the usual gap, so "NINECHARS.C" leaves no blank before the C.
// Without a dot the name may use all 12.
TEST(DirName, PaddedNames) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"readme.txt", "README   TXT"},
      {"  a.b  ", "A        B  "},
      {"COMMAND.COM", "COMMAND  COM"},
      {"NOEXT", "NOEXT       "},
      {"TOOLONGNAME.TEXT", "TOOLONGNATEX"},
      {"NINECHARS.C", "NINECHARSC  "},
      {"A.B.C", "A        B.C"},
      {".profile", "         PRO"},
      {"TRAIL.", "TRAIL       "},
      {"THIRTEENCHARS", "THIRTEENCHAR"},
      {"", "            "},
  };
  for (const Case& c : cases) EXPECT_EQ(DirName(c.in), c.out) << c.in;
}

// The code modulo 100, so 255 gives "55" and 100 gives "00".
TEST(TwoDigit, TwoDigitsOfTheCode) {
  EXPECT_EQ(TwoDigit(7), "07");
  EXPECT_EQ(TwoDigit(0), "00");
  EXPECT_EQ(TwoDigit(42), "42");
  EXPECT_EQ(TwoDigit(100), "00");
  EXPECT_EQ(TwoDigit(255), "55");
  // Where char is signed this byte is negative; the cast makes it 200.
  EXPECT_EQ(TwoDigit(static_cast<unsigned char>('\xC8')), "00");  // 200
}

}  // namespace
}  // namespace korven
