#include "curves/tension.h"

#include "tarvex/lug_bear_tarvex.h"

namespace Tarvex::detail {

TensionResult TensionFactor(double, double, double, double, double, double,
                            double, double, double, double, double,
                            std::int32_t, double) noexcept {
  return {};  // placeholder until the tension curves land
}

}  // namespace Tarvex::detail

double Tarvex::LugBearTarvex::KTension(double, double, double, double, double,
                                       double, double, double, double, double,
                                       double, std::int32_t, std::int32_t,
                                       double) noexcept {
  return 0.0;  // placeholder until the tension curves land
}
