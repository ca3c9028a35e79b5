// The record's double fields by name, for tests that compare whole records.
#ifndef TARVEX_TESTS_RECORD_FIELDS_H
#define TARVEX_TESTS_RECORD_FIELDS_H

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "tarvex/lug_bear_tarvex.h"
#include "tarvex/lug_fields.hpp"

// X(name) for each of the 64 double fields, in record order (load_mode, the
// one int field, is left out), for tests that name each field in code. The
// list is checked against the library's own below.
#define TARVEX_RECORD_DOUBLE_FIELDS(X) \
  X(ftu) \
  X(fty) \
  X(ductility_k1) \
  X(ductility_k2) \
  X(ftu_factor_bearing) \
  X(ftu_factor_tension) \
  X(fty_factor_bearing) \
  X(fty_factor_tension) \
  X(hole_dia) \
  X(head_radius) \
  X(thickness) \
  X(hole_offset_axial) \
  X(hole_offset_lateral) \
  X(side_angle_1) \
  X(side_angle_2) \
  X(margin_factor_1) \
  X(margin_factor_2) \
  X(kbr_adjust_pct) \
  X(kt_adjust_pct) \
  X(ktr_adjust_pct) \
  X(load_magnitude) \
  X(load_angle) \
  X(load_axial) \
  X(load_transverse) \
  X(width) \
  X(a_over_d) \
  X(d_over_w) \
  X(d_over_t) \
  X(e_over_d) \
  X(ligament_1) \
  X(section_45_2) \
  X(ligament_2) \
  X(head_section) \
  X(section_45_1) \
  X(h_av) \
  X(hav_over_d) \
  X(e_dist) \
  X(a_dist) \
  X(kbr) \
  X(kbr_ftu) \
  X(p_bru) \
  X(kbr_regime) \
  X(kbr_basis) \
  X(kt) \
  X(kt_ftu) \
  X(p_tu) \
  X(kt_basis) \
  X(yield_ratio) \
  X(ductility_ratio) \
  X(ktr) \
  X(ktr_ftu) \
  X(p_tru) \
  X(ktr_basis) \
  X(p_axial) \
  X(axial_mode) \
  X(r_axial) \
  X(r_transverse) \
  X(margin) \
  X(margin_case) \
  X(side1_flank) \
  X(reserved_a) \
  X(side2_flank) \
  X(head_case) \
  X(reserved_b)

namespace tarvex_test {

namespace record_checks {

#define TARVEX_NAME_OF(name) #name,
inline constexpr std::string_view kDoubleNames[] = {
    TARVEX_RECORD_DOUBLE_FIELDS(TARVEX_NAME_OF)};
#undef TARVEX_NAME_OF

constexpr bool SameAsTheLibrarysList() {
  std::size_t next = 0;
  for (const Tarvex::RecordEntry& f : Tarvex::kRecordEntries) {
    if (f.data_real == nullptr) continue;
    if (next == std::size(kDoubleNames) || kDoubleNames[next] != f.name) {
      return false;
    }
    ++next;
  }
  return next == std::size(kDoubleNames);
}
static_assert(SameAsTheLibrarysList(),
              "TARVEX_RECORD_DOUBLE_FIELDS differs from the record list");

}  // namespace record_checks

// Empty when the two records are identical by the rule of
// lug_bear_tarvex.h (every field the same bits, except that a NaN outside
// the echoed inputs, slots 0 to 20, may differ from another NaN in sign and
// payload), else a list of the fields that differ.
inline std::string RecordDifference(const Tarvex::LugBearTarvex::lug_data& a,
                                    const Tarvex::LugBearTarvex::lug_data& b) {
  constexpr std::size_t kEchoedSlots = 21;
  std::ostringstream out;
  out.precision(17);
  for (const Tarvex::RecordEntry& f : Tarvex::kRecordEntries) {
    if (f.data_real != nullptr) {
      const double x = a.*f.data_real;
      const double y = b.*f.data_real;
      const bool nan_for_nan =
          f.position >= kEchoedSlots && std::isnan(x) && std::isnan(y);
      if (std::bit_cast<std::uint64_t>(x) != std::bit_cast<std::uint64_t>(y) &&
          !nan_for_nan) {
        out << f.name << ": " << x << " vs " << y << "; ";
      }
    } else if (a.*f.data_integer != b.*f.data_integer) {
      out << f.name << ": " << a.*f.data_integer << " vs "
          << b.*f.data_integer << "; ";
    }
  }
  return out.str();
}

}  // namespace tarvex_test

#endif  // TARVEX_TESTS_RECORD_FIELDS_H
