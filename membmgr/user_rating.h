#pragma once
// The download-to-upload rating of a caller, and the WARNING / VAMPIRE
// levels it is judged by. One routine serves the editor, the user listing
// and the rejected-upload program; their differences are a RatingForm.
#include <optional>

#include "membmgr/user_record.h"

namespace korven {

// The rating weights and exponents of the configuration, as singles.
struct RatingWeights {
  // Lines 52-59.
  float CfgRateDlWeight = 0, CfgRateDlExp = 0;
  float CfgRateUlWeight = 0, CfgRateUlExp = 0;
  float CfgRateMsgWeight = 0, CfgRateMsgExp = 0;
  float CfgRateLogonWeight = 0, CfgRateLogonExp = 0;
  // Lines 104-109.
  float CfgRateDlKbWeight = 0, CfgRateDlKbExp = 0, CfgRateDlHoursWeight = 0;
  float CfgRateUlKbWeight = 0, CfgRateUlKbExp = 0, CfgRateUlHoursWeight = 0;
};

struct RatingForm {
  // The four real fields enter as absolute values (else as stored).
  bool absoluteReals = true;
  // The rating is the absolute value of Down / Up.
  bool absoluteResult = false;
};
inline constexpr RatingForm kEditorRating{true, false};
inline constexpr RatingForm kListingRating{false, false};
inline constexpr RatingForm kRejectedUploadRating{false, true};

// Up   = UlWeight*U^UlExp + UlKbWeight*UK^UlKbExp + UlHoursWeight*UH
//        + MsgWeight*M^MsgExp + LogonWeight*L^LogonExp, raised to 1.0 when below;
// Down = DlWeight*D^DlExp + DlKbWeight*DK^DlKbExp + DlHoursWeight*DH;
// rating = Down / Up. The record value is always the base. Terms are formed
// in double; Up and Down are rounded to single before the single division.
// No value (nullopt) when a term has no real value (a negative base with a
// fractional exponent, zero to a negative power) or a sum overflows a single.
std::optional<float> UserRating(const UserRecord& user, const RatingWeights& weights,
                                RatingForm form = kEditorRating);

// A configured level above 32767 is lowered to 32767.
inline constexpr float kHighestRatingLevel = 32767.0f;
float LowerRatingLevel(float configured);

struct RatingLevels {
  float warning = 0;
  float vampire = 0;
};
// The user's own level when above 0, else the configured one (lowered).
RatingLevels EffectiveRatingLevels(const UserRecord& user, float cfgWarningLevel,
                                   float cfgVampireLevel);

enum class RatingClass { None, Warning, Vampire };
// Vampire at or above the vampire level; else Warning at or above the warning level.
RatingClass ClassifyRating(float rating, const RatingLevels& levels);

}  // namespace korven
