#pragma once
// The rating weights and exponents as the configuration gives them
// (lines 52-59 and 104-109), for every program that rates users.
#include "lib/config.h"
#include "membmgr/user_rating.h"

namespace korven {

RatingWeights RatingWeightsOf(const Config& cfg);

}  // namespace korven
