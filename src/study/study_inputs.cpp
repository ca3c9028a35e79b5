// The inputs a study may vary, by their position in the input list.
#include "study/study_inputs.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "tarvex/lug_case.h"
#include "tarvex/lug_codes.h"
#include "tarvex/lug_fields.h"
#include "tarvex/lug_study.h"

namespace Tarvex::study_detail {
namespace {

// Positions in the input list, generated from it.
enum Position : std::int32_t {
// Only the name of each list entry is used, so the enumerators count from 0 in list order and
// kInputCount ends one past the last.
#define TARVEX_STUDY_POSITION(name, ...) k_##name,
  TARVEX_LUG_INPUT_LIST(TARVEX_STUDY_POSITION)
#undef TARVEX_STUDY_POSITION
  kInputCount
};
// A position is also the public input number, so a differing count must stop the build.
static_assert(kInputCount == TARVEX_LUG_INPUT_COUNT);

struct Studied {
  Position position;
  double tarvex_lug_inputs::*member;
  const char* name;
  tarvex_lug_solve_rule rule;
};

// One field name yields position, member and text, so the three cannot disagree: ftu gives k_ftu,
// &tarvex_lug_inputs::ftu and "ftu".
#define TARVEX_STUDIED(field, rule) \
  {k_##field, &tarvex_lug_inputs::field, #field, TARVEX_LUG_SOLVE_##rule}
// An input without a row here cannot be studied. The rule picks among several crossings: of -8 and
// 5, NEAREST_ZERO takes 5 and LEAST_VALUE takes -8.
constexpr Studied kStudied[] = {
    TARVEX_STUDIED(ftu, LEAST_VALUE),
    TARVEX_STUDIED(fty, LEAST_VALUE),
    TARVEX_STUDIED(hole_dia, LEAST_VALUE),
    TARVEX_STUDIED(head_radius, LEAST_VALUE),
    TARVEX_STUDIED(thickness, LEAST_VALUE),
    TARVEX_STUDIED(hole_offset_axial, LEAST_VALUE),
    TARVEX_STUDIED(hole_offset_lateral, LEAST_VALUE),
    TARVEX_STUDIED(side_angle_1, LEAST_VALUE),
    TARVEX_STUDIED(side_angle_2, LEAST_VALUE),
    TARVEX_STUDIED(margin_factor_1, NEAREST_ZERO),
    TARVEX_STUDIED(margin_factor_2, NEAREST_ZERO),
    TARVEX_STUDIED(load_magnitude_in, NEAREST_ZERO),
    TARVEX_STUDIED(load_angle_in, LEAST_VALUE),
    TARVEX_STUDIED(load_axial_in, NEAREST_ZERO),
    TARVEX_STUDIED(load_transverse_in, NEAREST_ZERO),
};
#undef TARVEX_STUDIED

// Searches by stored position, so rows need not follow the input list's order. Null for -1 and for
// inputs without a row; the lookups by number below rest on that.
const Studied* Find(std::int32_t input) noexcept {
  for (const Studied& s : kStudied) {
    if (s.position == input) return &s;
  }
  return nullptr;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// Null must be ruled out before the result is applied to a lug; InputUsable does this for the
// solver and the sweeps.
double tarvex_lug_inputs::*StudiedMember(std::int32_t input) noexcept {
  const Studied* s = Find(input);
  return s != nullptr ? s->member : nullptr;
}

// Find comes first, so a number without a row never reaches the case model.
bool InputRead(const tarvex_lug_inputs& lug, std::int32_t input) noexcept {
  // Which inputs the lug's modes read is the case model's rule.
  return Find(input) != nullptr && tarvex_lug_case_reads(&lug, input) != 0;
}

}  // namespace Tarvex::study_detail

using namespace Tarvex::study_detail;

extern "C" {

// The match is exact, including case. The -1 for no match is itself refused by the lookups by
// number.
int32_t tarvex_lug_study_input_from_name(const char* name) {
  if (name == nullptr) return -1;
  for (const Studied& s : kStudied) {
    if (std::strcmp(s.name, name) == 0) return s.position;
  }
  return -1;
}

const char* tarvex_lug_study_input_name(int32_t input) {
  const Studied* s = Find(input);
  return s != nullptr ? s->name : nullptr;
}

int32_t tarvex_lug_solve_rule_of(int32_t input) {
  const Studied* s = Find(input);
  return s != nullptr ? static_cast<int32_t>(s->rule) : -1;
}

// Both ends stay NaN unless a case sets them, and they are written even when the result is 0. The
// solver ignores the result and tests the ends for being finite instead.
int tarvex_lug_study_default_range(const tarvex_lug_inputs* lug,
                                   int32_t input, double* lo, double* hi) {
  double low = kNaN;
  double high = kNaN;
  const Studied* s = Find(input);
  if (lug != nullptr && s != nullptr) {
    const double v = lug->*(s->member);
    switch (input) {
      case k_hole_offset_axial:
      case k_hole_offset_lateral:
        if (std::isfinite(lug->head_radius) && lug->head_radius > 0.0) {
          low = -lug->head_radius;
          high = lug->head_radius;
        }
        break;
      case k_side_angle_1:
      case k_side_angle_2:
        low = -89.0;
        high = 89.0;
        break;
      case k_load_angle_in:
        low = -180.0;
        high = 180.0;
        break;
      case k_load_magnitude_in:
      case k_load_axial_in:
      case k_load_transverse_in: {
        // The scale of the load as given; a unit load when there is none.
        double f = lug->load_mode == TARVEX_LUG_LOAD_BY_MAGNITUDE
                       ? std::fabs(lug->load_magnitude_in)
                       : std::hypot(lug->load_axial_in, lug->load_transverse_in);
        // Written as !(f > 0.0) so that NaN falls back to 1 as well as zero.
        if (!(f > 0.0) || !std::isfinite(f)) f = 1.0;
        // signbit also takes -0.0 as negative, so the sign of a zero transverse load picks the
        // side. With axial 0 and transverse -2 given by components, f is 2 and the range is -128
        // to 0.
        if (input == k_load_transverse_in && std::signbit(v)) {
          low = -64.0 * f;
          high = 0.0;
        } else {
          low = 0.0;
          high = 64.0 * f;
        }
        break;
      }
      default:
        // A factor of 64 each way: 8 gives 0.125 to 512. Both ends are positive and far apart, so
        // the solver's scan spaces its points by ratio. Zero, negative or NaN values give no
        // range, and an overflowing upper end makes the result 0.
        if (std::isfinite(v) && v > 0.0) {
          low = v / 64.0;
          high = v * 64.0;
        }
        break;
    }
  }
  if (lo != nullptr) *lo = low;
  if (hi != nullptr) *hi = high;
  return std::isfinite(low) && std::isfinite(high) ? 1 : 0;
}

}  // extern "C"
