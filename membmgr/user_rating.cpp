/*
 * Turns a user's activity totals into one rating and places it against two levels. UserRating
 * collects weighted terms in two Sum objects, narrows each through ToSingle and divides; a failure
 * in either leaves no rating. ClassifyRating takes a plain float, so the optional has to be tested
 * before its value is passed on.
 */
#include "membmgr/user_rating.h"

#include <cmath>

namespace korven {

namespace {
float Real(float v, RatingForm form) { return form.absoluteReals ? std::fabs(v) : v; }
// Counts keep their sign in every form; a single cannot hold each whole number above 16777216, so
// 16777217 enters as 16777216.
float Real(int32_t count) { return static_cast<float>(count); }

// A running sum that remembers whether every term had a real value.
struct Sum {
  double total = 0;
  bool defined = true;
  void add(double term) {
    if (!std::isfinite(term)) defined = false;
    total += term;
  }
  void add(float weight, float base, float exponent) {
    // A weight of 0 does not cancel an undefined power: base 0 with exponent -1 gives infinity, 0
    // times that is NaN, and the sum is marked undefined.
    add(double(weight) * Power(double(base), exponent));
  }
  // The exponents the configurations hold most, without the call: a
  // single's first power and square are exact in double, as pow's are, and
  // any number to the power 0 is 1.
  static double Power(double base, float exponent) {
    if (exponent == 1.0f) return base;
    if (exponent == 2.0f) return base * base;
    if (exponent == 0.0f) return 1.0;
    return std::pow(base, double(exponent));
  }
};

std::optional<float> ToSingle(const Sum& s) {
  const auto v = static_cast<float>(s.total);
  if (!s.defined || !std::isfinite(v)) return std::nullopt;
  return v;
}
}  // namespace

std::optional<float> UserRating(const UserRecord& user, const RatingWeights& w, RatingForm form) {
  Sum up;
  up.add(w.CfgRateUlWeight, Real(user.UploadCount()), w.CfgRateUlExp);
  up.add(w.CfgRateUlKbWeight, Real(user.UploadKBytes(), form), w.CfgRateUlKbExp);
  up.add(double(w.CfgRateUlHoursWeight) * Real(user.UploadHours(), form));
  up.add(w.CfgRateMsgWeight, Real(user.MessagesLeft()), w.CfgRateMsgExp);
  up.add(w.CfgRateLogonWeight, Real(user.Logons()), w.CfgRateLogonExp);

  Sum down;
  down.add(w.CfgRateDlWeight, Real(user.DownloadCount()), w.CfgRateDlExp);
  down.add(w.CfgRateDlKbWeight, Real(user.DownloadKBytes(), form), w.CfgRateDlKbExp);
  down.add(double(w.CfgRateDlHoursWeight) * Real(user.DownloadHours(), form));

  std::optional<float> upper = ToSingle(up), lower = ToSingle(down);
  if (!upper || !lower) return std::nullopt;
  // Keeps the divisor from being zero or negative: Up 0 and Down 50 give a rating of 50.
  if (*upper < 1.0f) *upper = 1.0f;
  const float rating = *lower / *upper;
  return form.absoluteResult ? std::fabs(rating) : rating;
}

float LowerRatingLevel(float configured) {
  return configured > kHighestRatingLevel ? kHighestRatingLevel : configured;
}

RatingLevels EffectiveRatingLevels(const UserRecord& user, float cfgWarningLevel,
                                   float cfgVampireLevel) {
  RatingLevels levels;
  levels.warning = user.WarningLevel() > 0 ? float(user.WarningLevel()) : LowerRatingLevel(cfgWarningLevel);
  levels.vampire = user.VampireLevel() > 0 ? float(user.VampireLevel()) : LowerRatingLevel(cfgVampireLevel);
  return levels;
}

RatingClass ClassifyRating(float rating, const RatingLevels& levels) {
  // Tested first because the levels may coincide: with both at 20, a rating of 20 is Vampire.
  if (rating >= levels.vampire) return RatingClass::Vampire;
  if (rating >= levels.warning) return RatingClass::Warning;
  return RatingClass::None;
}

}  // namespace korven
