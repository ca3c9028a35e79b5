// tarvex-lug: the check of one lug with everything a writer shows of it.
//
// CheckWithReadings returns, in one object, the check's result
// (tarvex_lug_check_with, bit for bit), the readings of the analysis the check
// performed (Tarvex::ReadLug of check.analysed: curve points, brackets,
// blends, both strength bases), the sections as that analysis used them
// and the margin's own reading: the ratio it was formed on and the factor
// applied. A report, a sheet or a picture draws this one object and forms
// no number of the method itself.
#ifndef TARVEX_LUG_CHECK_READINGS_H
#define TARVEX_LUG_CHECK_READINGS_H

#include <cstdint>

#include "tarvex/lug_check.h"
#include "tarvex/lug_export.h"
#include "tarvex/lug_readings.h"

namespace Tarvex {

// The sections the average section was formed from, as the analysis used
// them. For a transverse component toward side 1 the analysis is of the
// mirror image, whose loaded side 2 is the lug's side 1: `loaded_*` are then
// the lug's side-1 sections.
struct SectionsUsed {
  bool mirrored;             // analysed on the mirror image
  bool degenerate;           // a non-positive section zeroed h_av and the ratios
  double loaded_ligament;    // h2 of the analysis, the side the load points to
  double loaded_45;          // h45,2 of the analysis, weighted 3
  double other_45;           // h45,1 of the analysis
  double head_section;       // h3
  double h_av;               // 6 / (1/loaded_ligament + 3/loaded_45 + 1/h3 + 1/other_45)
};

// The load as the analysis took it: the components of the analysis
// performed (the transverse one negated on the mirror image).
struct LoadAnalysed {
  double axial;
  double transverse;
};

// How the margin was formed: MS = 1 / (factor × ratio) − 1.
struct MarginReading {
  std::int32_t margin_case;  // TARVEX_LUG_MARGIN_*
  double r_axial;            // axial load ratio (0 for a component that is not tension)
  double r_transverse;       // transverse load ratio, of the analysis performed
  // The ratio the margin is formed on: (R_a^1.6 + R_tr^1.6)^0.625 for a
  // combined load, R_a or R_tr for one component alone; NaN for none.
  double ratio;
  double factor;  // margin_factor_1 × margin_factor_2
  bool claimed;   // the check claims the margin (status checked)
  double margin;  // the check's margin: NaN unless claimed
};

struct CheckReadings {
  tarvex_lug_check_result check;  // exactly tarvex_lug_check_with
  LugReadings analysis;           // ReadLug of check.analysed
  SectionsUsed sections;
  LoadAnalysed load;
  MarginReading margin;
  // 1.304 × fty as the strength-basis rule forms it: the ultimate basis is
  // taken when ftu is at most this, the yield basis above it.
  double yield_basis_strength;
};

// The check of one lug under `options` (tarvex_lug_check_with; null for the
// defaults) with its readings.
TARVEX_LUG_API CheckReadings CheckWithReadings(
    const tarvex_lug_inputs& inputs,
    const tarvex_lug_check_options* options = nullptr) noexcept;

}  // namespace Tarvex

#endif  // TARVEX_LUG_CHECK_READINGS_H
