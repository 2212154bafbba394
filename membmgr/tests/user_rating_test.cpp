#include "membmgr/user_rating.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korven {
namespace {

RatingWeights AllOnes() {
  RatingWeights w;
  // The loop goes over pointers, so it writes into w itself. The two hours terms have a weight but
  // no exponent.
  for (float* f : {&w.CfgRateDlWeight, &w.CfgRateDlExp, &w.CfgRateUlWeight, &w.CfgRateUlExp,
                   &w.CfgRateMsgWeight, &w.CfgRateMsgExp, &w.CfgRateLogonWeight, &w.CfgRateLogonExp,
                   &w.CfgRateDlKbWeight, &w.CfgRateDlKbExp, &w.CfgRateDlHoursWeight,
                   &w.CfgRateUlKbWeight, &w.CfgRateUlKbExp, &w.CfgRateUlHoursWeight})
    *f = 1.0f;
  return w;
}

TEST(UserRating, UpRaisedToOne) {
  const RatingWeights w = AllOnes();
  UserRecord r;
  EXPECT_EQ(UserRating(r, w), 0.0f);  // Up 0 -> 1, Down 0

  // 10 / 2 = 5. Without uploads the divisor would be 0; raised to 1, it gives 10.
  r.SetDownloadCount(10);
  r.SetUploadCount(2);
  EXPECT_EQ(UserRating(r, w), 5.0f);
  r.SetUploadCount(0);
  EXPECT_EQ(UserRating(r, w), 10.0f);
  r.SetUploadHours(0.5f);  // Up 0.5 is still raised to 1
  EXPECT_EQ(UserRating(r, w), 10.0f);
}

TEST(UserRating, EveryTermWithItsWeightAndExponent) {
  RatingWeights w;
  w.CfgRateUlWeight = 2, w.CfgRateUlExp = 2;          // 2 * 3^2  = 18
  w.CfgRateUlKbWeight = 0.5f, w.CfgRateUlKbExp = 0.5f;  // .5 * 16^.5 = 2
  w.CfgRateUlHoursWeight = 4;                           // 4 * 1.5 = 6
  w.CfgRateMsgWeight = 1, w.CfgRateMsgExp = 1;          // 10
  w.CfgRateLogonWeight = 3, w.CfgRateLogonExp = 0;      // 3 * 7^0 = 3 -> Up 39
  w.CfgRateDlWeight = 1, w.CfgRateDlExp = 3;            // 2^3 = 8
  w.CfgRateDlKbWeight = 2, w.CfgRateDlKbExp = 1;        // 2 * 100 = 200
  w.CfgRateDlHoursWeight = 10;                          // 10 * 1.7 = 17 -> Down 225
  UserRecord r;
  r.SetUploadCount(3);
  r.SetUploadKBytes(16);
  r.SetUploadHours(1.5f);
  r.SetMessagesLeft(10);
  r.SetLogons(7);
  r.SetDownloadCount(2);
  r.SetDownloadKBytes(100);
  r.SetDownloadHours(1.7f);
  // The float 1.7f is not exactly 1.7, so it is widened before multiplying. The sum is cut to a
  // float before the division, and the exact comparison depends on these roundings.
  const float down = static_cast<float>(8.0 + 200.0 + 10.0 * double(1.7f));
  EXPECT_EQ(UserRating(r, w), down / 39.0f);
}

// The exponents 0, 1 and 2 are worked out without pow: the rating is the
// one pow gives, bit for bit, for bases of every kind a single can hold
// (below 1, negative, huge, zero) and for an exponent pow needs.
TEST(UserRating, ShortcutExponentsRateAsPowDoes) {
  const float bases[] = {0.0f, 0.1f, 1.7f, -2.5f, 3.0f, 16777215.0f, 1e19f, -1e19f, 1.5e38f};
  for (const float exponent : {0.0f, -0.0f, 1.0f, 2.0f, 0.5f}) {
    for (const float base : bases) {
      SCOPED_TRACE(testing::Message() << base << " ^ " << exponent);
      RatingWeights w;
      w.CfgRateDlKbWeight = 1.5f, w.CfgRateDlKbExp = exponent;
      UserRecord r;
      r.SetDownloadKBytes(base);
      const double term = 1.5 * std::pow(double(r.DownloadKBytes()), double(exponent));
      const auto expected = static_cast<float>(term);
      const std::optional<float> rating = UserRating(r, w, kListingRating);
      if (!std::isfinite(term) || !std::isfinite(expected)) {
        EXPECT_FALSE(rating.has_value());
      } else {
        ASSERT_TRUE(rating.has_value());
        EXPECT_EQ(std::signbit(*rating), std::signbit(expected));
        EXPECT_EQ(*rating, expected);
      }
    }
  }
}

// The editor takes the reals' absolute values; the listing uses them as
// stored; the rejected-upload program uses them as stored and takes the
// absolute value of the result.
TEST(UserRating, FormsDifferInTheSignsOfTheReals) {
  const RatingWeights w = AllOnes();
  UserRecord r;
  r.SetUploadKBytes(-100);
  r.SetDownloadCount(300);
  EXPECT_EQ(UserRating(r, w, kEditorRating), 3.0f);     // Up 100
  EXPECT_EQ(UserRating(r, w, kListingRating), 300.0f);  // Up -100 -> 1
  EXPECT_EQ(UserRating(r, w, kRejectedUploadRating), 300.0f);

  UserRecord d;
  d.SetDownloadKBytes(-50);
  d.SetUploadCount(5);
  EXPECT_EQ(UserRating(d, w, kEditorRating), 10.0f);
  // -50 / 5 = -10 stays negative in the listing; the other two forms give 10, one from |-50| and
  // one from |-10|.
  EXPECT_EQ(UserRating(d, w, kListingRating), -10.0f);
  EXPECT_EQ(UserRating(d, w, kRejectedUploadRating), 10.0f);
}

TEST(UserRating, TermsWithoutARealValue) {
  RatingWeights w = AllOnes();
  UserRecord r;
  r.SetUploadKBytes(-4);
  r.SetDownloadCount(10);
  w.CfgRateUlKbExp = 0.5f;  // (-4)^0.5
  EXPECT_EQ(UserRating(r, w, kListingRating), std::nullopt);
  EXPECT_EQ(UserRating(r, w, kRejectedUploadRating), std::nullopt);
  // The absolute value makes the root real: 4^0.5 = 2, and 10 / 2 = 5.
  EXPECT_EQ(UserRating(r, w, kEditorRating), 5.0f);  // |UK|^0.5 = 2

  RatingWeights neg = AllOnes();
  neg.CfgRateDlExp = -1;  // 0^-1
  EXPECT_EQ(UserRating(UserRecord(), neg), std::nullopt);
  neg.CfgRateDlWeight = 0;  // a zero weight does not give the power a value
  EXPECT_EQ(UserRating(UserRecord(), neg), std::nullopt);

  RatingWeights huge = AllOnes();
  huge.CfgRateDlKbExp = 2;  // 1e30^2 overflows a single
  UserRecord big;
  big.SetDownloadKBytes(1e30f);
  // The square is 1e60, while a float ends near 3.4e38; the result is empty, not infinite.
  EXPECT_EQ(UserRating(big, huge), std::nullopt);
}

TEST(UserRating, EffectiveLevelsAndClasses) {
  UserRecord r;
  // A new record has both levels at 0, so the given ones apply, but 40000 is cut to 32767, the
  // largest 16-bit value.
  RatingLevels l = EffectiveRatingLevels(r, 1.5f, 40000.0f);
  EXPECT_EQ(l.warning, 1.5f);
  EXPECT_EQ(l.vampire, 32767.0f);
  r.SetWarningLevel(3);
  r.SetVampireLevel(8);
  l = EffectiveRatingLevels(r, 1.5f, 40000.0f);
  EXPECT_EQ(l.warning, 3.0f);
  EXPECT_EQ(l.vampire, 8.0f);
  r.SetWarningLevel(-5);  // not above 0: the configuration's level
  EXPECT_EQ(EffectiveRatingLevels(r, 1.5f, 2.0f).warning, 1.5f);

  struct Case {
    float rating;
    RatingClass expected;
  };
  // Both limits belong to the higher class: exactly 3 is a warning and exactly 8 a vampire. Above
  // both, the vampire class wins.
  const Case cases[] = {{2.9f, RatingClass::None}, {3.0f, RatingClass::Warning},
                        {7.99f, RatingClass::Warning}, {8.0f, RatingClass::Vampire},
                        {1e6f, RatingClass::Vampire}};
  for (const Case& c : cases) EXPECT_EQ(ClassifyRating(c.rating, {3.0f, 8.0f}), c.expected) << c.rating;
}

}  // namespace
}  // namespace korven
