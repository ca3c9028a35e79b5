/*
 * Checks the transverse factor of the lug library by computing expected readings by hand-written
 * interpolation and comparing them with what KTran returns for items 1 to 4. One table of cases
 * feeds three of the tests: against expected values, against changes in the two distance
 * arguments, and against the record from TransverseFactor. Separate tests compare results with
 * decimal literals and look up the two chart curves directly. Most comparisons are exact or
 * bitwise, so the order of the arithmetic here has to follow the library's.
 */
#include "curves/transverse.h"

#include "curves/curve.h"
#include "curves/transverse_curves.h"
#include "tarvex/lug_bear_tarvex.h"
#include "test_util.h"

namespace {

using Tarvex::LugBearTarvex;
using tarvex_test::ExactOrBothNaN;
using tarvex_test::kInf;
using tarvex_test::kNaN;
using tarvex_test::SameBits;
using tarvex_test::SignificantDigits;

// The straight line between two chart points, evaluated in the lookup's
// order: t, then (1 - t) x y0 + t x y1.
double Between(double x0, double y0, double x1, double y1, double x) {
  // x0 and x1 must differ. At x = x0 t is 0 and at x = x1 it is 1, so the blend below returns
  // either end ordinate without rounding. Outside the interval it would extrapolate, so readings
  // past a curve's end use the constants for the last ordinates instead.
  const double t = (x - x0) / (x1 - x0);
  return (1.0 - t) * y0 + t * y1;
}

// Readings between chart points, written out from the chart data.
const double kKu05 = Between(0.40677965, 0.497584307007178, 0.51374763,
                             0.616118330427741, 0.5);
const double kKu12 = Between(1.1178907, 1.22889772022969, 1.2007533,
                             1.30141773714693, 1.2);
// The same ratio falls in a different interval of each curve. Here t is about 0.97727, giving
// 1.201097, while the ultimate reading above is about 1.300758.
const double kKy12 = Between(1.1028248, 1.13960404088912, 1.2022599,
                             1.20252706415348, 1.2);
// At 0.85 the ultimate curve runs from 0.8045198 to 0.9988701, the yield
// curve to its extra point at 0.90244824.
const double kKu085 = Between(0.8045198, 0.924242458606688, 0.9988701,
                              1.11784754344486, 0.85);
// About 0.94713 against 0.96955 for the ultimate reading, so a lookup that used one curve's
// abscissae for both would fail the case at 0.85.
const double kKy085 = Between(0.8045198, 0.91, 0.90244824, 0.989949216991584,
                              0.85);
// Past its last point a curve stays at its last ordinate, so a ratio of 2.0 and one of infinity
// expect the same numbers.
const double kKuLast = 1.50556958816576;
const double kKyLast = 1.33827544549947;
const double kPlus10 = 10.0 / 100.0 + 1.0;

// One call of KTran with its four results. Item 1 is the factor of the governing basis, item 2 is
// Ku x ftu on either basis, item 3 is the allowable and item 4 is the basis: 0 none, 1 ultimate, 2
// yield.
struct TransverseCase {
  const char* what;
  double hav_over_d, ftu, fty, ktr_adjust_pct, hole_dia, thickness;
  // These scale item 3 alone, and just the one belonging to the governing basis is applied.
  double ftu_factor, fty_factor;
  // Mode 1 puts ktr_override in place of both curve readings and skips the percentage; the cases
  // with 0 and 2 keep the curves.
  int k_override_mode;
  double ktr_override;
  double expected[4];  // items 1 to 4
};

// Expected values are formed in the order the library evaluates them, so
// every comparison is exact. Ultimate basis: ftu 100 <= 1.304 x 80; yield
// basis: ftu 150 > 1.304 x 100.
const TransverseCase kCases[] = {
    {"ultimate basis between two points",
     0.5, 100, 80, 0, 1, 0.25, 1, 1, 0, 0,
     {kKu05, kKu05 * 100, kKu05 * 100 * 1 * 1 * 0.25, 1}},
    {"yield basis: Ky reported and in the allowable, item 2 still Ku x ftu",
     1.2, 150, 100, 0, 1, 0.5, 1, 1, 0, 0,
     {kKy12, kKu12 * 150, 1 * 1.304 * (kKy12 * 100) * 1 * 0.5, 2}},
    {"ultimate basis takes the ftu multiplier, not the fty one",
     1.2, 100, 80, 0, 2.385, 0.5, 0.9, 1.1, 0, 0,
     {kKu12, kKu12 * 100, kKu12 * 100 * 0.9 * 2.385 * 0.5, 1}},
    {"yield basis takes the fty multiplier, not the ftu one",
     1.2, 150, 100, 0, 2.385, 0.5, 0.9, 1.1, 0, 0,
     {kKy12, kKu12 * 150, 1.1 * 1.304 * (kKy12 * 100) * 2.385 * 0.5, 2}},
    {"between the curves' differing abscissae",
     0.85, 150, 100, 0, 1, 0.5, 1, 1, 0, 0,
     {kKy085, kKu085 * 150, 1 * 1.304 * (kKy085 * 100) * 1 * 0.5, 2}},
    {"beyond the last point of both curves",
     2.0, 150, 100, 0, 1, 0.5, 1, 1, 0, 0,
     {kKyLast, kKuLast * 150, 1 * 1.304 * (kKyLast * 100) * 1 * 0.5, 2}},
    {"+inf reads the last ordinates",
     kInf, 150, 100, 0, 1, 0.5, 1, 1, 0, 0,
     {kKyLast, kKuLast * 150, 1 * 1.304 * (kKyLast * 100) * 1 * 0.5, 2}},
    {"shared abscissa, ultimate basis: the ultimate point exactly",
     0.8045198, 100, 80, 0, 1, 0.5, 1, 1, 0, 0,
     {0.924242458606688, 0.924242458606688 * 100,
      0.924242458606688 * 100 * 1 * 1 * 0.5, 1}},
    {"shared abscissa, yield basis: the yield point exactly",
     0.8045198, 150, 100, 0, 1, 0.5, 1, 1, 0, 0,
     {0.91, 0.924242458606688 * 150, 1 * 1.304 * (0.91 * 100) * 1 * 0.5, 2}},
    {"ratio 0: no factor, basis still formed",
     0.0, 100, 80, 0, 1, 0.5, 1, 1, 0, 0, {0, 0, 0, 1}},
    {"negative ratio, yield basis",
     -0.3, 150, 100, 0, 1, 0.5, 1, 1, 0, 0, {0, 0, 0, 2}},
    {"NaN ratio reads the first ordinates, 0",
     kNaN, 150, 100, 0, 1, 0.5, 1, 1, 0, 0, {0, 0, 0, 2}},
    {"percentage raises both readings",
     1.2, 150, 100, 10, 1, 0.5, 1, 1, 0, 0,
     {kKy12 * kPlus10, kKu12 * kPlus10 * 150,
      1 * 1.304 * (kKy12 * kPlus10 * 100) * 1 * 0.5, 2}},
    {"override replaces both readings, no percentage",
     1.2, 150, 100, 10, 1, 0.5, 1, 1, 1, 0.9,
     {0.9, 0.9 * 150, 1 * 1.304 * (0.9 * 100) * 1 * 0.5, 2}},
    {"override with a NaN ratio",
     kNaN, 100, 80, 0, 1, 0.25, 1, 1, 1, 0.9,
     {0.9, 0.9 * 100, 0.9 * 100 * 1 * 1 * 0.25, 1}},
    {"override mode 2 keeps the curve values",
     1.2, 150, 100, 0, 1, 0.5, 1, 1, 2, 0.9,
     {kKy12, kKu12 * 150, 1 * 1.304 * (kKy12 * 100) * 1 * 0.5, 2}},
    {"ftu exactly 1.304 x fty as computed: ultimate basis",
     1.2, 1.304 * 1.0, 1.0, 0, 1, 0.5, 1, 1, 0, 0,
     {kKu12, kKu12 * 1.304, kKu12 * 1.304 * 1 * 1 * 0.5, 1}},
    {"NaN ftu: no basis, no allowable, Ku reported, item 2 NaN",
     1.2, kNaN, 100, 0, 1, 0.5, 1, 1, 0, 0, {kKu12, kNaN, 0, 0}},
    {"NaN fty: no basis, no allowable, Ku reported",
     1.2, 150, kNaN, 0, 1, 0.5, 1, 1, 0, 0, {kKu12, kKu12 * 150, 0, 0}},
};

// The two defaulted arguments are free to take any value because the result does not depend on
// them, which EdgeDistanceAndEdgeRatioChangeNothing verifies.
double KTranAt(const TransverseCase& c, int item, double e_over_d = 1.3,
               double a_dist = 0.8) {
  return LugBearTarvex::KTran(e_over_d, c.hav_over_d, c.ftu, c.fty,
                              c.ktr_adjust_pct, a_dist, c.hole_dia,
                              c.thickness, c.ftu_factor, c.fty_factor, item,
                              c.k_override_mode, c.ktr_override);
}

TEST(KTran, ItemsAgreeWithTheTransverseRules) {
  for (const TransverseCase& c : kCases) {
    for (int item = 1; item <= 4; ++item) {
      // A plain equality would reject the NaN expected for item 2 when ftu is NaN.
      EXPECT_TRUE(ExactOrBothNaN(KTranAt(c, item), c.expected[item - 1]))
          << c.what << ", item " << item;
    }
  }
}

// The decimal literals do not pass through Between, so a mistake shared by the expected
// expressions and the library still shows. For the first lug, 0.600884 x 100 x 0.25 gives 15.0221.
TEST(KTran, WorkedValuesToTheirDigits) {
  const auto ktran = [](double hav_over_d, double ftu, double fty,
                        double thickness, int item) {
    return LugBearTarvex::KTran(1.0, hav_over_d, ftu, fty, 0, 0.5, 1,
                                thickness, 1, 1, item, 0, 0);
  };
  EXPECT_TRUE(SignificantDigits(ktran(0.5, 100, 80, 0.25, 1), 0.600884, 6));
  EXPECT_TRUE(SignificantDigits(ktran(0.5, 100, 80, 0.25, 2), 60.0884, 6));
  EXPECT_TRUE(SignificantDigits(ktran(0.5, 100, 80, 0.25, 3), 15.0221, 6));
  EXPECT_TRUE(SignificantDigits(ktran(1.2, 150, 100, 0.5, 1), 1.201097, 7));
  // On the yield basis item 1 reports Ky, so Ku is recovered by dividing item 2 by ftu.
  EXPECT_TRUE(SignificantDigits(ktran(1.2, 150, 100, 0.5, 2) / 150, 1.300758, 7));
  EXPECT_TRUE(SignificantDigits(ktran(1.2, 150, 100, 0.5, 2), 195.1138, 7));
  EXPECT_TRUE(SignificantDigits(ktran(1.2, 150, 100, 0.5, 3), 78.3115, 6));
  EXPECT_EQ(LugBearTarvex::KTran(1.0, 1.2, 150, 100, 0, 0.5, 1, 0.5, 1, 1, 3,
                                 1, 0.9),
            1.304 * (0.9 * 100) * 1 * 0.5);
  // Checks the expected expression itself: 1.304 x 90 x 0.5 = 58.68.
  EXPECT_TRUE(SignificantDigits(1.304 * (0.9 * 100) * 1 * 0.5, 58.68, 6));
}

TEST(KTran, EdgeDistanceAndEdgeRatioChangeNothing) {
  // Infinity and NaN are included because even a term multiplied by zero would turn them into NaN
  // and change the result.
  const double others[] = {0.0, -2.385, 0.4, 1.5, 7.0, kInf, -kInf, kNaN};
  for (const TransverseCase& c : kCases) {
    for (int item = 1; item <= 4; ++item) {
      const double base = KTranAt(c, item);
      for (double v : others) {
        EXPECT_TRUE(SameBits(KTranAt(c, item, v, 0.8), base))
            << c.what << ", item " << item << ", e/D " << v;
        EXPECT_TRUE(SameBits(KTranAt(c, item, 1.3, v), base))
            << c.what << ", item " << item << ", a " << v;
      }
    }
  }
}

TEST(KTran, UnknownItemGivesZero) {
  for (int item : {0, 5, -1, 1000}) {
    // This case has four nonzero items, so a zero can come only from the item number being
    // unknown.
    EXPECT_EQ(KTranAt(kCases[1], item), 0.0) << item;
  }
}

TEST(KTran, SelectorMatchesTheFactorRecord) {
  // The exported items are the record's fields, in order.
  for (const TransverseCase& c : kCases) {
    // KTran has no arguments for the last two material values, so zeros fill them.
    const Tarvex::detail::TransverseResult r =
        Tarvex::detail::TransverseFactor(
            c.hav_over_d, {c.hole_dia, c.thickness}, {c.ftu, c.fty, 0.0, 0.0},
            {c.ftu_factor, c.fty_factor},
            {c.ktr_adjust_pct, c.k_override_mode, c.ktr_override});
    const double fields[] = {r.ktr, r.ktr_ftu, r.p_tru, r.ktr_basis};
    for (int item = 1; item <= 4; ++item) {
      EXPECT_TRUE(SameBits(KTranAt(c, item), fields[item - 1]))
          << c.what << ", item " << item;
    }
  }
}

TEST(TransverseCurves, HoldTheChartPointsExactly) {
  using Tarvex::detail::CurveValue;
  using Tarvex::detail::kTransverseUltimateCurve;
  using Tarvex::detail::kTransverseYieldCurve;
  for (const auto& point : kTransverseUltimateCurve) {
    // Exact equality also means that a repeated abscissa with two different ordinates would fail.
    EXPECT_EQ(CurveValue(point.x, kTransverseUltimateCurve), point.y)
        << point.x;
  }
  for (const auto& point : kTransverseYieldCurve) {
    EXPECT_EQ(CurveValue(point.x, kTransverseYieldCurve), point.y) << point.x;
  }
}

TEST(TransverseCurves, YieldBelowUltimatePastTheSharedPart) {
  // The curves agree up to 0.7035782 and the yield curve lies below the
  // ultimate one from there on; a mistyped ordinate shows up as a crossing.
  using Tarvex::detail::CurveValue;
  using Tarvex::detail::kTransverseUltimateCurve;
  using Tarvex::detail::kTransverseYieldCurve;
  // The last sample is 0.70, just short of where the curves part.
  for (int i = 0; i <= 70; ++i) {
    const double x = 0.01 * i;
    EXPECT_EQ(CurveValue(x, kTransverseYieldCurve),
              CurveValue(x, kTransverseUltimateCurve))
        << x;
  }
  // Starting at 1 skips the shared point, where a strict comparison would fail. The last sample,
  // about 2.0036, lies on the flat ends, 1.338 against 1.506.
  for (int i = 1; i <= 100; ++i) {
    const double x = 0.7035782 + 0.013 * i;
    EXPECT_LT(CurveValue(x, kTransverseYieldCurve),
              CurveValue(x, kTransverseUltimateCurve))
        << x;
  }
}

}  // namespace
