// The check of one lug with the readings of the analysis it performed.
#include <cmath>
#include <limits>

#include "constants.h"
#include "tarvex/lug_check_readings.h"

namespace Tarvex {

// Runs the check first, then reads the lug again from the inputs that the check analysed. Both
// results are spread over one CheckReadings: sections, load and margin. The order matters, because
// the reading, the margin factors and fty come from out.check.analysed, which differs from the
// caller's inputs when the lug was mirrored.
CheckReadings CheckWithReadings(const tarvex_lug_inputs& inputs,
                                const tarvex_lug_check_options* options) noexcept {
  CheckReadings out{};
  out.check = tarvex_lug_check_with(&inputs, options);
  out.analysis = ReadLug(out.check.analysed);
  const LugBearTarvex::lug_data& r = out.analysis.record;

  out.sections.mirrored =
      tarvex_lug_has_finding(&out.check, TARVEX_LUG_FINDING_TRANSVERSE_TOWARD_SIDE_1) != 0;
  out.sections.degenerate = out.analysis.degenerate_sections;
  // Side 2 is the loaded side: a load toward side 1 was turned to side 2 by mirroring.
  out.sections.loaded_ligament = r.ligament_2;
  out.sections.loaded_45 = r.section_45_2;
  out.sections.other_45 = r.section_45_1;
  out.sections.head_section = r.head_section;
  out.sections.h_av = r.h_av;

  out.load.axial = r.load_axial;
  out.load.transverse = r.load_transverse;

  MarginReading& m = out.margin;
  // NaN is tested before the cast, which would be undefined for it.
  m.margin_case = std::isnan(r.margin_case) ? 0 : static_cast<std::int32_t>(r.margin_case);
  m.r_axial = r.r_axial;
  m.r_transverse = r.r_transverse;
  // As the margin was formed: the interaction of both ratios, or the one.
  if (r.margin_case == TARVEX_LUG_MARGIN_COMBINED) {
    m.ratio = std::pow(std::pow(r.r_axial, detail::kInteractionExponent) +
                           std::pow(r.r_transverse, detail::kInteractionExponent),
                       detail::kInteractionRoot);
  } else if (r.margin_case == TARVEX_LUG_MARGIN_AXIAL_ONLY) {
    m.ratio = r.r_axial;
  } else if (r.margin_case == TARVEX_LUG_MARGIN_TRANSVERSE_ONLY) {
    m.ratio = r.r_transverse;
  } else {
    // A NaN margin_case equals no code and ends here too.
    m.ratio = std::numeric_limits<double>::quiet_NaN();
  }
  m.factor = out.check.analysed.margin_factor_1 * out.check.analysed.margin_factor_2;
  // The margin below is copied whether or not it is claimed.
  m.claimed = out.check.status == TARVEX_LUG_STATUS_CHECKED;
  out.yield_basis_strength = kYieldBasisRatio * out.check.analysed.fty;
  m.margin = out.check.margin;
  return out;
}

}  // namespace Tarvex
