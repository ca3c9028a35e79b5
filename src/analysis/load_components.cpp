#include "analysis/load_components.h"

namespace Tarvex::detail {

LoadResult LoadComponents(double, double, double, double,
                          std::int32_t) noexcept {
  return {};  // placeholder until load resolution lands
}

}  // namespace Tarvex::detail
