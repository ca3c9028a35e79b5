// tarvex-lug: how each factor of an analysis was read, and the design curves
// it was read from.
//
// ReadLug runs the same analysis as LugBearTarvex::main and returns its
// record, bit for bit, together with every step between a curve and an
// allowable: where on each curve the lug's abscissa fell and between which
// points, how the net-tension grid was entered and blended, which
// percentage or caller's factor replaced a reading, and each allowable on
// both strength bases. A picture or a report draws and prints these instead
// of repeating any rule of the method. The curve tables are the library's
// own data, reachable by name.
//
// Everything here is pure and thread-safe like the rest of the library; the
// spans and names point at constant tables that live as long as the
// program.
#ifndef TARVEX_LUG_READINGS_H
#define TARVEX_LUG_READINGS_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "tarvex/lug_bear_tarvex.h"
#include "tarvex/lug_c.h"
#include "tarvex/lug_codes.h"
#include "tarvex/lug_export.h"

namespace Tarvex {

// Ultimate over yield factor of safety, 1.5 / 1.15 rounded as the design
// charts use it: an allowable is on the yield basis, 1.304 x fty, when ftu
// exceeds 1.304 x fty.
inline constexpr double kYieldBasisRatio = TARVEX_LUG_YIELD_BASIS_RATIO;

// Below this e/D the bearing factor is scaled by a/D (short edge distance).
inline constexpr double kShortEdgeLimit = TARVEX_LUG_SHORT_EDGE_LIMIT;

// One digitised point of a design curve: abscissa x, ordinate y.
struct CurvePoint {
  double x;
  double y;
};

// Where an abscissa fell on a curve. A curve is straight between its points
// and held at its end ordinates beyond them.
enum class CurveStretch : std::int32_t {
  kHeldAtFirst = 0,  // at or below the first abscissa, or NaN: first ordinate
  kBetween = 1,      // above the first and at or below the last abscissa
  kHeldAtLast = 2,   // beyond the last abscissa (+inf too): last ordinate
};

// One reading of a curve at x. Between points, (x0, y0) and (x1, y1) are the
// bracketing points, x0 < x <= x1; held at an end, both are that end point.
struct CurveReading {
  double x;
  double x0, y0;
  double x1, y1;
  CurveStretch stretch;
  double value;  // the ordinate read, as the analysis used it
};

// One allowable load on both strength bases. The method takes the ultimate
// one when ftu <= 1.304 x fty, the yield one when ftu > 1.304 x fty, and
// neither (0) when the two are unordered (a NaN strength).
struct BasisAllowables {
  double ultimate;  // factor x ftu x ftu multiplier x length x t
  double yield;     // fty multiplier x 1.304 x (factor x fty) x length x t
  double basis;     // TARVEX_LUG_BASIS_NONE, _ULTIMATE or _YIELD
  double taken;     // the allowable the method takes: ultimate, yield or 0
};

// Shear-bearing factor over e/D.
struct BearingReading {
  CurveReading curve;       // the bearing curve at e/D
  double adjusted;          // curve value x (kbr_adjust_pct / 100 + 1)
  bool overridden;          // k_override_mode 1: the caller's factor replaced it
  double factor;            // K, the record's kbr
  bool short_edge;          // e/D < 1.5: K scaled by a/D
  double factor_effective;  // K x a/D on a short edge, else K
  BasisAllowables allowable;
};

// One of the four net-tension curves read around a material.
struct GridReading {
  std::size_t yield_node;      // position in YieldRatioNodes()
  std::size_t ductility_node;  // position in DuctilityRatioNodes()
  CurveReading curve;          // that node's curve at D/W
};

// Net-tension factor over D/W from the grid of yield and ductility ratio
// curves.
struct TensionReading {
  double yield_ratio_raw;  // fty / ftu as divided
  double yield_ratio;      // held to 0.6 .. 1.0 (the record's yield_ratio)
  double ductility_ratio;  // ftu / (k1 x k2), not held
  // The yield family: the upper and lower yield nodes around the ratio
  // (0.8 < ratio <= 1.0 upper family, 0.6 <= ratio <= 0.8 lower); only a NaN
  // ratio has none, and then both positions are 0.
  bool in_family;
  std::size_t yield_high;  // position of the upper yield node (0 or 1)
  std::size_t yield_low;   // yield_high + 1
  // The ductility bracket [lo, hi) (the last one closed at 1.0); none below
  // 0, above 1 or NaN (both positions 0): the material is off the grid.
  bool in_bracket;
  std::size_t ductility_low;
  std::size_t ductility_high;  // ductility_low + 1
  // On the grid (in a family and a bracket), the four curves read, in the
  // order (high, hi), (high, lo), (low, hi), (low, lo) of yield node and
  // ductility node; off the grid they are not read and stay zero.
  bool on_grid;
  GridReading grid[4];
  double blend_high;  // linear in the ductility ratio at the upper yield node
  double blend_low;   // the same at the lower yield node
  double blend;       // linear in the yield ratio between the two: the chart
                      // factor before adjustment, 0 off the grid
  double adjusted;    // blend x (kt_adjust_pct / 100 + 1)
  bool overridden;    // k_override_mode 1: the caller's factor replaced it
  double factor;      // K, the record's kt
  double net_width;   // W - D, the section the allowable acts on
  BasisAllowables allowable;
};

// Transverse factor over Aav/Abr: an ultimate and a yield curve.
struct TransverseReading {
  CurveReading ultimate_curve;  // the ultimate curve at Aav/Abr
  CurveReading yield_curve;     // the yield curve at Aav/Abr
  double ultimate_adjusted;     // each reading x (ktr_adjust_pct / 100 + 1)
  double yield_adjusted;
  bool overridden;         // k_override_mode 1: the caller's factor replaced both
  double ultimate_factor;  // Ku, entering the ultimate-basis allowable
  double yield_factor;     // Ky, entering the yield-basis allowable
  double factor;           // the record's ktr: Ky on the yield basis, else Ku
  BasisAllowables allowable;  // ultimate with Ku, yield with Ky
};

// One analysis with its readings.
struct LugReadings {
  LugBearTarvex::lug_data record;  // exactly what LugBearTarvex::main returns
  // A non-positive section (not NaN) zeroed h_av and the four ratios: the
  // factors were then read at e/D, D/W and Aav/Abr of 0 (NaN for D = 0).
  bool degenerate_sections;
  BearingReading bearing;
  TensionReading tension;
  TransverseReading transverse;
};

// The analysis of one lug given by name (lug_c.h), with its readings.
TARVEX_LUG_API LugReadings ReadLug(const tarvex_lug_inputs& inputs) noexcept;

// The factor readings alone, for the arguments of Kbearing, KTension and
// KTran (without the item selector; KTran's two unused arguments left out).
TARVEX_LUG_API BearingReading ReadBearing(
    double e_over_d, double ftu, double fty, double kbr_adjust_pct,
    double a_dist, double hole_dia, double thickness,
    double ftu_factor_bearing, double fty_factor_bearing,
    std::int32_t k_override_mode, double kbr_override) noexcept;
TARVEX_LUG_API TensionReading ReadTension(
    double d_over_w, double ftu, double fty, double kt_adjust_pct,
    double width, double hole_dia, double thickness, double ductility_k1,
    double ductility_k2, double ftu_factor_tension, double fty_factor_tension,
    std::int32_t k_override_mode, double kt_override) noexcept;
TARVEX_LUG_API TransverseReading ReadTransverse(
    double hav_over_d, double ftu, double fty, double ktr_adjust_pct,
    double hole_dia, double thickness, double ftu_factor_bearing,
    double fty_factor_bearing, std::int32_t k_override_mode,
    double ktr_override) noexcept;

// The reading of any curve at x, by the one rule every factor uses.
TARVEX_LUG_API CurveReading ReadCurve(std::span<const CurvePoint> points,
                                      double x) noexcept;

// --- The design curves ------------------------------------------------------

// One design curve. Names: "bearing", "transverse_ultimate",
// "transverse_yield", and "tension_y<Y>_d<R>" for the net-tension curve of
// yield node Y and ductility node R, each to one decimal
// ("tension_y0.8_d0.4", "tension_y1.0_d0.0"). The grid nodes are NaN for the
// three curves off the grid.
struct DesignCurve {
  std::string_view name;
  std::span<const CurvePoint> points;  // strictly ascending in x
  double yield_node;
  double ductility_node;
};

// All 24 curves: bearing, transverse ultimate, transverse yield, then the 21
// net-tension curves, yield node 1.0, 0.8, 0.6, each with ductility ascending.
TARVEX_LUG_API std::span<const DesignCurve> DesignCurves() noexcept;

// The curve of that name, or null.
TARVEX_LUG_API const DesignCurve* FindDesignCurve(std::string_view name) noexcept;

TARVEX_LUG_API const DesignCurve& BearingCurve() noexcept;
TARVEX_LUG_API const DesignCurve& TransverseUltimateCurve() noexcept;
TARVEX_LUG_API const DesignCurve& TransverseYieldCurve() noexcept;

// The net-tension curve of grid node (YieldRatioNodes()[yield_node],
// DuctilityRatioNodes()[ductility_node]); positions past the grid are held
// to its last node.
TARVEX_LUG_API const DesignCurve& TensionCurve(std::size_t yield_node,
                                               std::size_t ductility_node) noexcept;

// The grid nodes: yield ratio 1.0, 0.8, 0.6; ductility ratio 0, 0.1, 0.2,
// 0.4, 0.6, 0.8, 1.0.
TARVEX_LUG_API std::span<const double> YieldRatioNodes() noexcept;
TARVEX_LUG_API std::span<const double> DuctilityRatioNodes() noexcept;

}  // namespace Tarvex

#endif  // TARVEX_LUG_READINGS_H
