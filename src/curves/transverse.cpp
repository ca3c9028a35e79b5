#include "curves/transverse.h"

#include "tarvex/lug_bear_tarvex.h"

namespace Tarvex::detail {

TransverseResult TransverseFactor(double, double, double, double, double,
                                  double, double, double, std::int32_t,
                                  double) noexcept {
  return {};  // placeholder until the transverse curves land
}

}  // namespace Tarvex::detail

double Tarvex::LugBearTarvex::KTran(double, double, double, double, double,
                                    double, double, double, double, double,
                                    std::int32_t, std::int32_t,
                                    double) noexcept {
  return 0.0;  // placeholder until the transverse curves land
}
