/*
 * Checks rounding, the printed form of numbers and the parsing of typed ones.
 */
#include <gtest/gtest.h>

#include "platform/numbers.h"
#include "platform/program_exit.h"

namespace {

TEST(Numbers, RoundingHalvesToEven) {
  EXPECT_EQ(pc::roundHalfEven(2.5), 2.0);
  EXPECT_EQ(pc::roundHalfEven(3.5), 4.0);
  EXPECT_EQ(pc::roundHalfEven(-2.5), -2.0);
  EXPECT_EQ(pc::roundHalfEven(2.6), 3.0);
  EXPECT_EQ(pc::toInt16(32767.4), 32767);
  // The range check follows rounding: 32767.4 becomes 32767 and fits, 32767.6 becomes 32768 and
  // does not.
  EXPECT_THROW(pc::toInt16(32767.6), pc::NumberOverflow);
  EXPECT_EQ(pc::toInt16(-32768.0), -32768);
}

TEST(Numbers, PrintedFormOfReals) {
  // Seven significant digits are shown. 9999999 still fits while 1E+07 needs an exponent, and .001
  // stays plain where 1/300 does not. A leading space takes the place of the minus sign.
  const std::pair<float, const char*> cases[] = {
      {0.5f, " .5"},         {-0.25f, "-.25"},       {1536.75f, " 1536.75"},
      {1e7f, " 1E+07"},      {9999999.f, " 9999999"}, {1.f / 300.f, " 3.333333E-03"},
      {0.f, " 0"},           {100.f, " 100"},        {123456.7f, " 123456.7"},
      {0.001f, " .001"},     {2.f / 3.f, " .6666667"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(pc::realText(v), text) << v;
  EXPECT_EQ(pc::intText(-5), "-5");
  EXPECT_EQ(pc::intText(42), " 42");
  // The smallest value has no positive counterpart in 64 bits, so negating it first would
  // overflow.
  EXPECT_EQ(pc::intText(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(pc::digitsOnly(pc::intText(42)), "42");
}

TEST(Numbers, ParsingStopsAtTheFirstCharacterThatCannotContinue) {
  EXPECT_EQ(pc::parseNumber("  12abc"), 12.0);
  EXPECT_EQ(pc::parseNumber("-3.5x"), -3.5);
  EXPECT_EQ(pc::parseNumber("abc"), 0.0);
  EXPECT_EQ(pc::parseNumber("1E3"), 1000.0);
  EXPECT_TRUE(pc::isNumber(" 12 "));
  // Empty text counts as a number, although "12a" does not.
  EXPECT_TRUE(pc::isNumber(""));
  EXPECT_FALSE(pc::isNumber("12a"));
}

}  // namespace
