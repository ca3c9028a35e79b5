// The words for every code of the record, written once for every report,
// picture and binding.
#include "tarvex/lug_codes.h"

#include <array>
#include <cstddef>

namespace {

// The index of a code among the exact values 0.0, 1.0, ..., count - 1, or
// count for any other value (a NaN, a fraction, a negative).
std::size_t CodeIndex(double code, std::size_t count) noexcept {
  for (std::size_t i = 0; i < count; ++i) {
    if (code == static_cast<double>(i)) return i;
  }
  return count;
}

// words[i] says code i; a null entry is not a code of its kind.
template <std::size_t N>
const char* Say(const std::array<const char*, N>& words, double code) noexcept {
  const std::size_t i = CodeIndex(code, N);
  return i < N ? words[i] : nullptr;
}

constexpr std::array<const char*, 3> kBasis{
    "no basis: ftu and 1.304 × fty are unordered, allowable 0",
    "ultimate basis (ftu)",
    "yield basis (1.304 × fty)",
};
constexpr std::array<const char*, 3> kRegime{
    nullptr,
    "short-edge rule applied (e/D < 1.5): factor scaled by a/D",
    "short-edge rule not applied",
};
constexpr std::array<const char*, 3> kAxialMode{
    "neither governs: the two allowables are unordered (NaN)",
    "shear-bearing governs",
    "net tension governs",
};
constexpr std::array<const char*, 4> kMarginCase{
    nullptr,
    "combined axial and transverse load, (r_axial^1.6 + r_transverse^1.6)^0.625",
    "axial load only, r_axial",
    "transverse load only, r_transverse",
};
constexpr std::array<const char*, 2> kFlank{
    "measured to the head circle",
    "measured to the flank line",
};
constexpr std::array<const char*, 9> kHeadCase{
    "hole edge to the tangent point of side 2",
    "perpendicular to the flank line of side 2",
    "radial to the head circle (offset toward side 2)",
    "perpendicular to the converging flank line of side 2",
    "hole edge to the tangent point of side 1",
    "perpendicular to the flank line of side 1",
    "radial to the head circle (offset toward side 1)",
    "perpendicular to the converging flank line of side 1",
    "lateral, R - D/2 - |q| (no offset to a side with an inclined flank)",
};

}  // namespace

extern "C" const char* tarvex_lug_code_words(tarvex_lug_code_kind kind,
                                              double code) {
  switch (kind) {
    case TARVEX_LUG_CODE_BASIS: return Say(kBasis, code);
    case TARVEX_LUG_CODE_REGIME: return Say(kRegime, code);
    case TARVEX_LUG_CODE_AXIAL_MODE: return Say(kAxialMode, code);
    case TARVEX_LUG_CODE_MARGIN_CASE: return Say(kMarginCase, code);
    case TARVEX_LUG_CODE_FLANK: return Say(kFlank, code);
    case TARVEX_LUG_CODE_HEAD_CASE: return Say(kHeadCase, code);
    case TARVEX_LUG_CODE_LOAD_MODE:
      // The switches read every int32 value: 0 and 1 by name, any other as
      // the default branch (no load, derived sections, curve factors).
      if (code == TARVEX_LUG_LOAD_BY_MAGNITUDE) return "magnitude and angle";
      if (code == TARVEX_LUG_LOAD_BY_COMPONENTS) {
        return "axial and transverse components";
      }
      return "none (load_mode neither 0 nor 1), the load inputs are not read";
    case TARVEX_LUG_CODE_GEOMETRY_MODE:
      return code == TARVEX_LUG_GEOMETRY_FROM_CALLER
                 ? "section dimensions are the caller's"
                 : "section dimensions derived from the outline";
    case TARVEX_LUG_CODE_OVERRIDE_MODE:
      return code == TARVEX_LUG_FACTORS_FROM_CALLER
                 ? "efficiency factors are the caller's"
                 : "efficiency factors read from the design curves";
  }
  return nullptr;
}
