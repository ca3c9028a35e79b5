#include "analysis/lug_section.h"

namespace Tarvex::detail {

SectionResult LugSection(double, double, double, double, double, double,
                         double, std::int32_t, double, double, double, double,
                         double, double, double, double) noexcept {
  return {};  // placeholder until the section geometry lands
}

}  // namespace Tarvex::detail
