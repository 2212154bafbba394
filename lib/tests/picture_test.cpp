#include "lib/picture.h"

#include "lib/single_shortest.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace korven {
namespace {

struct NumberCase {
  std::string mask;
  double value;
  std::string out;
};

TEST(Picture, DigitFields) {
  const NumberCase cases[] = {
      {"#,###,###", 1234567, "1,234,567"},
      // Shortest forms of a few decimals, and of more than eight.
      {"#.##", 2.675, "2.68"},
      {"##.#", 0.05, " 0.1"},
      {"######.###", 123456.789, "123456.789"},
      {"#.########", 0.00000005, "0.00000005"},
      {"#.#########", 1e-9, "0.000000001"},
      {"#.##########", 1.0000000005, "1.0000000005"},
      // Whole numbers up to 2^53 and past it.
      {"################", 9007199254740991.0, "9007199254740991"},
      {"#################", 9007199254740992.0, " 9007199254740992"},
      {"#,###.#", 1000.0, "1,000.0"},
      {"##", 120.0, "%120"},
      {"#.##", 1e22, "%10000000000000000000000.00"},
      {"#,###,###", 1234, "    1,234"},
      {"#,###,###", 12345678, "%12,345,678"},
      {"#,###,###", -1234, "   -1,234"},
      {"#,###,###", 0, "        0"},
      {"###.##", 0.5, "  0.50"},
      {"###.##", -3.25, " -3.25"},
      {"###.##", -0.5, " -0.50"},
      {"###.#", 123456, "%123456.0"},
      {"###.#", 999.96, "%1000.0"},  // rounding itself can overflow
      {"###.#", 99.96, "100.0"},
      {"####", 12345, "%12345"},
      {"####", 9999, "9999"},
      {"####", -999, "-999"},
      {"####", -1000, "%-1000"},
      {"####", 2.5, "   3"},
      {"####", -2.5, "  -3"},
      {"####", 0.4, "   0"},
      {".##", 0.5, ".50"},  // no "#" left of the point: no "0"
      {".##", 1.5, "%1.50"},
      {"##.##", -0.001, " 0.00"},  // rounds to zero: no sign
      {"#######", 1e15, "%1000000000000000"},
      {"#,###.###", 1234.5678, "1,234.568"},
      {"######.#", 1e-300, "     0.0"},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(FormatPicture(c.mask, {c.value}), c.out) << c.mask << " with " << c.value;
  }
}

// Halves round away from zero on the number's shortest decimal form, so a
// value typed as 1.005 rounds up although its binary double is 1.00499999...
TEST(Picture, HalfwayRounding) {
  const NumberCase cases[] = {
      {"###.##", 1.005, "  1.01"},  {"###.##", -1.005, " -1.01"}, {"###.##", 2.675, "  2.68"},
      {"###.##", 1.0049, "  1.00"}, {"###.#", 0.25, "  0.3"},     {"###.#", 0.35, "  0.4"},
      {"###.##", 0.125, "  0.13"},  {"###", 0.5, "  1"},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(FormatPicture(c.mask, {c.value}), c.out) << c.mask << " with " << c.value;
  }
  // Single-precision values are taken at their own shortest form.
  EXPECT_EQ(FormatPicture("###.##", {1.005f}), "  1.01");
  // Whole singles, below 2^24 and past it.
  EXPECT_EQ(FormatPicture("#########.#", {16777215.0f, -0.0f, 16777216.0f, 67108872.0f}),
            " 16777215.0        0.0 16777216.0 67108872.0");
  EXPECT_EQ(FormatPicture("####.###", {0.1f}), "   0.100");
}

// Whole numbers take their own digits, with zeros for the decimals, in
// every kind of field.
TEST(Picture, WholeNumbersInEveryKindOfField) {
  const NumberCase cases[] = {
      {".##", 0, ".00"},
      {".##", -0.0, ".00"},
      {".##", 3, "%3.00"},
      {"#.########################################", 2,
       "2.0000000000000000000000000000000000000000"},
      {"#.#########################################", 2,
       "2.00000000000000000000000000000000000000000"},
      {"####.#", -9007199254740991.0, "%-9007199254740991.0"},
      {"#,###,###.##", -1234567, "%-1,234,567.00"},
      {"#,###,###.##", 123, "      123.00"},
      {"###", 0, "  0"},
      {"###", -1, " -1"},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(FormatPicture(c.mask, {c.value}), c.out) << c.mask << " with " << c.value;
  }
}

// A number of up to 15 digits with one to eight decimals is its own
// shortest form, shown in full in a field of eight decimals, whatever the
// digits, near a whole number or not.
TEST(Picture, FewDecimalsShowTheirOwnDigits) {
  uint64_t seed = 12345;
  const auto next = [&] { return seed = seed * 6364136223846793005ull + 1442695040888963407ull; };
  static constexpr uint64_t kPowers[] = {1,      10,      100,      1000,     10000,
                                         100000, 1000000, 10000000, 100000000};
  int differing = 0;
  for (int i = 0; i < 200000 && differing < 5; ++i) {
    const int k = 1 + int(next() >> 33) % 8;
    const int digits = 1 + int(next() >> 33) % 15;
    uint64_t limit = 1;
    for (int d = 0; d < digits; ++d) limit *= 10;
    uint64_t m = (next() >> 11) % limit;
    if (i % 4 == 0) m = m / 1000 * 1000 + (i % 8 == 0 ? 1 : 999);  // next to rounder numbers
    const double v = double(m) / double(kPowers[k]);
    std::string frac = std::to_string(m % kPowers[k]);
    frac = std::string(std::size_t(k) - frac.size(), '0') + frac +
           std::string(std::size_t(8 - k), '0');
    const std::string text = std::to_string(m / kPowers[k]) + "." + frac;
    const std::string mask = "################.########";
    const std::string want = std::string(mask.size() - text.size(), ' ') + text;
    const std::string got = FormatPicture(mask, {v});
    if (got != want) {
      ADD_FAILURE() << m << " / 10^" << k << ": " << got << ", want " << want;
      ++differing;
    }
  }
}

// A single given as such lays out as its shortest form given as a double,
// in fields of every number of decimals, rounding carries and values that
// round to zero included.
TEST(Picture, ASingleLaysOutAsItsShortestFormAsADouble) {
  const char* const masks[] = {"#",         "###.##",    "#####.#",  ".#",       "#,###.########",
                               "##.###",    "####.####", "#.#######", "##,###.#####"};
  const auto expectSame = [&](uint32_t first, uint32_t last, uint32_t step) {
    int differing = 0;
    for (uint64_t bits = first; bits <= last && differing < 5; bits += step) {
      for (const uint32_t sign : {0u, 0x80000000u}) {
        const float v = std::bit_cast<float>(uint32_t(bits) | sign);
        const double shortest = SingleAtShortestFormByText(v);
        for (const char* mask : masks) {
          const std::string single = FormatPicture(mask, {v});
          const std::string asDouble = FormatPicture(mask, {shortest});
          if (single != asDouble) {
            ADD_FAILURE() << v << " in " << mask << ": " << single << ", as a double " << asDouble;
            ++differing;
          }
        }
      }
    }
  };
  // A spread from 1e-9 to 2^24, and every single about 0.995 and 9.995.
  expectSame(std::bit_cast<uint32_t>(1e-9f), std::bit_cast<uint32_t>(16777216.0f), 4099);
  expectSame(std::bit_cast<uint32_t>(0.9949f), std::bit_cast<uint32_t>(0.9951f), 1);
  expectSame(std::bit_cast<uint32_t>(9.9949f), std::bit_cast<uint32_t>(9.9951f), 1);
  // Every single about halves of the fields' last places (2.675 lies just
  // below its single, 1.005 just above), about 2^-20, where rounding the
  // single itself starts to be taken, and below 2^24, where a single's step
  // reaches a half.
  expectSame(std::bit_cast<uint32_t>(2.67499f), std::bit_cast<uint32_t>(2.67501f), 1);
  expectSame(std::bit_cast<uint32_t>(1.00499f), std::bit_cast<uint32_t>(1.00501f), 1);
  expectSame(std::bit_cast<uint32_t>(1000.0049f), std::bit_cast<uint32_t>(1000.0051f), 1);
  expectSame(std::bit_cast<uint32_t>(0x1p-20f) - 2000, std::bit_cast<uint32_t>(0x1p-20f) + 2000, 1);
  expectSame(std::bit_cast<uint32_t>(8388608.0f) - 3000, std::bit_cast<uint32_t>(8388608.0f) + 3000, 1);
  expectSame(std::bit_cast<uint32_t>(16777216.0f) - 3000, std::bit_cast<uint32_t>(16777216.0f), 1);
  EXPECT_EQ(FormatPicture("#.##", {9.995f, -0.001f, 0.125f}), "%10.000.000.13");
}

// Whole numbers of every length, from each kind of item, take exactly
// their own digits: the nines and powers of ten at each length, and 2^53.
TEST(Picture, WholeNumbersOfEveryLength) {
  const std::string mask(18, '#');
  const auto laidOut = [&](const std::string& digits) {
    return std::string(mask.size() - digits.size(), ' ') + digits;
  };
  int64_t ten = 1;
  for (int length = 1; length <= 16; ++length, ten *= 10) {
    for (const int64_t v : {ten - 1, ten, -ten, ten + 7}) {
      const std::string want = laidOut(std::to_string(v));
      EXPECT_EQ(FormatPicture(mask, {v}), want) << v;
      EXPECT_EQ(FormatPicture(mask, {double(v)}), want) << v;
      if (v < 16777216 && v > -16777216) {
        EXPECT_EQ(FormatPicture(mask, {float(v)}), want) << v;
      }
    }
  }
  EXPECT_EQ(FormatPicture(mask, {int64_t{9007199254740992}}), laidOut("9007199254740992"));
  // Past 2^53 an integer is the double it converts to, at its shortest form.
  EXPECT_EQ(FormatPicture(mask, {uint64_t{18446744073709551615u}}), "%18446744073709552000");
}

TEST(Picture, NonFiniteValuesOverflow) {
  EXPECT_EQ(FormatPicture("####", {INFINITY}), "%INF");
  EXPECT_EQ(FormatPicture("####", {-INFINITY}), "%-INF");
  EXPECT_EQ(FormatPicture("######", {NAN}), "%NAN");
}

TEST(Picture, StringFields) {
  EXPECT_EQ(FormatPicture("[\\      \\]", {"ABC"}), "[ABC     ]");
  EXPECT_EQ(FormatPicture("[\\      \\]", {"ABCDEFGHIJ"}), "[ABCDEFGH]");
  EXPECT_EQ(FormatPicture("[\\\\]", {"XYZ"}), "[XY]");
  EXPECT_EQ(FormatPicture("<&>", {""}), "<>");
  EXPECT_EQ(FormatPicture("<&>", {"a long string"}), "<a long string>");
  // A backslash without a closing one, or with something else between, is text.
  EXPECT_EQ(FormatPicture("C:\\DIR \\ x\\ &", {"!"}), "C:\\DIR \\ x\\ !");
}

TEST(Picture, LiteralsAndItemOrder) {
  // "," right after "&" and after the last "#" are literals, and so is a
  // second point.
  EXPECT_EQ(FormatPicture("File Rejected: &,#,###,### bytes,###.## minutes @ & cps.",
                          {"BIG.ZIP", 1234567, 12.5, "2400"}),
            "File Rejected: BIG.ZIP,1,234,567 bytes, 12.50 minutes @ 2400 cps.");
  EXPECT_EQ(FormatPicture("Old Rating =#,###.###, New Rating =#,###.###.", {1.5, 1234.5}),
            "Old Rating =    1.500, New Rating =1,234.500.");
  EXPECT_EQ(FormatPicture("##,", {5}), " 5,");
  EXPECT_EQ(FormatPicture("##.", {5}), " 5.");
  EXPECT_EQ(FormatPicture("-?=%+", {}), "-?=%+");
  // Every integer type is a number item.
  EXPECT_EQ(FormatPicture("# # # #", {std::size_t{1}, int16_t{-2}, 3LL, 4u}), "1 %-2 3 4");
  // Output stops at the first field left without an item.
  EXPECT_EQ(FormatPicture("a # b # c", {1}), "a 1 b ");
  // Extra items start the mask again.
  EXPECT_EQ(FormatPicture("<##>", {1, 2}), "< 1>< 2>");
}

// A picture prepared once lays out line after line as the mask given as
// text does, appended after what the line holds: fields put in place in
// its blank line, a number too long for its field or a "&" string moving
// the rest of the line on, a NaN taking less room than its field, the line
// stopping at a field left without an item and the mask starting again.
TEST(Picture, APreparedPictureLaysOutLineAfterLine) {
  const struct Case {
    std::string mask;
    std::vector<PictureItem> items;
    std::string out;
  } cases[] = {
      {"", {}, ""},
      {"<>", {}, "<>"},
      {"#", {7}, "7"},
      {"x###y", {-12}, "x-12y"},
      {"x###y", {-123}, "x%-123y"},
      {"[##|\\  \\|###]", {12345, "abcdef", 1}, "[%12345|abcd|  1]"},
      {"[######|###]", {NAN, 5}, "[%NAN|  5]"},
      {"[&|##.#|\\\\]", {"long text", -0.04, "pqr"}, "[long text| 0.0|pq]"},
      {"#,###.#:&;", {1234567.25f, "a", 0.25f, ""}, "%1,234,567.2:a;    0.3:;"},
      {"A#B#C", {1}, "A1B"},
      {"<##>", {1, 222, 3}, "< 1><%222>< 3>"},
      {".## #", {0.004, -0.5f}, ".00 %-1"},
      {"##.##-", {-0.0f, 99.995, 0.5f}, " 0.00-%100.00- 0.50-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatPicture(c.mask, c.items), c.out) << c.mask;
    const Picture picture(c.mask);
    std::string line = "held";
    picture.appendTo(line, c.items);
    picture.appendTo(line, c.items);
    EXPECT_EQ(line, "held" + c.out + c.out) << c.mask;
  }
  // An item of the wrong kind stops the line before its field, as it stood.
  const Picture picture("ab#cd&");
  std::string line;
  EXPECT_THROW(picture.appendTo(line, {5, 6}), std::invalid_argument);
  EXPECT_EQ(line, "ab5cd");
}

TEST(Picture, MisuseIsReported) {
  EXPECT_THROW(FormatPicture("####", {"text"}), std::invalid_argument);
  EXPECT_THROW(FormatPicture("&", {5}), std::invalid_argument);
  EXPECT_THROW(FormatPicture("no fields", {5}), std::invalid_argument);
}

TEST(PictureMasks, PackWindow) {
  EXPECT_EQ(FormatPicture(kMaskPackShare, {120, 100.0 / 160 * 120}), " 120 \xF7  75.0%");
  EXPECT_EQ(FormatPicture(kMaskPackPurgedShare, {40, 25}), "  40 \xF7 25.0%");
  EXPECT_EQ(FormatPicture(kMaskPackShare, {12345, 100}), "%12345 \xF7 100.0%");
  EXPECT_EQ(FormatPicture(kMaskPurgedUserNumber, {7}), "   7 - ");
}

TEST(PictureMasks, IntakeEntryColumns) {
  ASSERT_EQ(kMaskIntakeEntry.size(), 32u);
  EXPECT_EQ(FormatPicture(kMaskIntakeEntry, {"README", "TXT", 1234, " 5", "07", "03"}),
            "README   TXT    1234  5-07-03 ??");
  EXPECT_EQ(FormatPicture(kMaskIntakeEntry, {"NOEXT", "", 0, "12", "31", "99"}),
            "NOEXT" + std::string(14, ' ') + "0 12-31-99 ??");
  // Too big for seven digits: the rest of the line moves right.
  EXPECT_EQ(FormatPicture(kMaskIntakeEntry, {"HUGE", "ISO", 12345678, "12", "31", "99"}),
            "HUGE     ISO %12345678 12-31-99 ??");
}

// Appending into a kept line gives what a fresh line gets, after what the
// line held; string items kept in a list (moved in or looked at in place)
// survive the list's copies; digits past any fixed buffer's size come out
// whole.
TEST(Picture, AppendsToALineKeepsItemsItOwnsAndGrowsForLongNumbers) {
  std::string line = "held:";
  FormatPictureInto(line, kMaskPackShare, {120, 75.0});
  FormatPictureInto(line, "<&>", {std::string(40, 'x')});
  EXPECT_EQ(line, "held:" + FormatPicture(kMaskPackShare, {120, 75.0}) + "<" + std::string(40, 'x') + ">");

  const std::string kept = "in place";
  std::vector<PictureItem> items = {std::string(40, 'L'), std::string("short"), kept, "lit", 7};
  const std::vector<PictureItem> copied = items;
  const std::vector<PictureItem> moved = std::move(items);
  for (const auto* list : {&copied, &moved})
    EXPECT_EQ(FormatPicture("& & & & #", *list),
              std::string(40, 'L') + " short in place lit 7");

  EXPECT_EQ(FormatPicture("#", {1e300}), "%1" + std::string(300, '0'));
  EXPECT_EQ(FormatPicture("." + std::string(80, '#'), {0.5}), ".5" + std::string(79, '0'));
  EXPECT_EQ(FormatPicture("###.##", {999.999}), "%1000.00");
}

TEST(PictureMasks, UserListingColumns) {
  ASSERT_EQ(kMaskUserListing.size(), 182u);
  const std::vector<PictureItem> items = {
      "JOHN SMITH", std::string(15, '*'), "ANYTOWN, ST", 12, "07-04-92", "Unknown", "   n/a ",
      3, 150.5, 1.25, 4, 2048.0, 10.5, 99, 1.5, 1234567, "Z ", " N", 10, 321};
  const std::string line = FormatPicture(kMaskUserListing, items);
  ASSERT_EQ(line.size(), 182u);
  // 1-based column, width, expected text.
  struct Column {
    int col, width;
    std::string text;
  } columns[] = {
      {1, 31, "JOHN SMITH" + std::string(21, ' ')},
      {33, 15, std::string(15, '*')},
      {49, 24, "ANYTOWN, ST" + std::string(13, ' ')},
      {74, 4, "  12"},
      {79, 8, "07-04-92"},
      {88, 8, "Unknown "},
      {97, 8, "   n/a  "},
      {106, 4, "   3"},
      {111, 7, "  150.5"},
      {119, 6, "  1.25"},
      {126, 4, "   4"},
      {131, 7, " 2048.0"},
      {139, 6, " 10.50"},
      {146, 4, "  99"},
      {151, 5, "  1.5"},
      {157, 7, "1234567"},
      {167, 2, "Z "},
      {171, 2, " N"},
      {175, 3, " 10"},
      {180, 3, "321"},
  };
  std::string blanks = line;
  for (const Column& c : columns) {
    EXPECT_EQ(line.substr(c.col - 1, c.width), c.text) << "column " << c.col;
    blanks.replace(c.col - 1, c.width, std::string(c.width, ' '));
  }
  EXPECT_EQ(blanks, std::string(182, ' '));
}

}  // namespace
}  // namespace korven
