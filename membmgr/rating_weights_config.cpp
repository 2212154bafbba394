/*
 * Fills one RatingWeights from fixed configuration lines in two runs, 52 to 59 and 104 to 109; the
 * two hours terms take a weight but no exponent, so the second run holds six values.
 */
#include "membmgr/rating_weights_config.h"

namespace korven {

RatingWeights RatingWeightsOf(const Config& cfg) {
  RatingWeights w;
  w.CfgRateDlWeight = cfg.Real(52);
  w.CfgRateDlExp = cfg.Real(53);
  w.CfgRateUlWeight = cfg.Real(54);
  w.CfgRateUlExp = cfg.Real(55);
  w.CfgRateMsgWeight = cfg.Real(56);
  w.CfgRateMsgExp = cfg.Real(57);
  w.CfgRateLogonWeight = cfg.Real(58);
  w.CfgRateLogonExp = cfg.Real(59);
  w.CfgRateDlKbWeight = cfg.Real(104);
  w.CfgRateDlKbExp = cfg.Real(105);
  w.CfgRateDlHoursWeight = cfg.Real(106);
  w.CfgRateUlKbWeight = cfg.Real(107);
  w.CfgRateUlKbExp = cfg.Real(108);
  w.CfgRateUlHoursWeight = cfg.Real(109);
  return w;
}

}  // namespace korven
