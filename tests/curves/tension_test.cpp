/*
 * Exercises the exported net-tension function against factors rebuilt from named chart curves.
 * Each table row states the factor, basis and two material ratios; helpers derive the remaining
 * two items from them, and one loop compares all six with the library. The row's author picks the
 * four surrounding curves by hand, so a wrong choice of bracket in the library shows up as a
 * different factor. Further tests pin hand-worked decimals, readings on inner grid nodes, unknown
 * item numbers and the stored curve points.
 */
#include "curves/tension.h"

#include <array>
#include <cmath>

#include "curves/curve.h"
#include "curves/tension_curves.h"
#include "tarvex/lug_bear_tarvex.h"
#include "test_util.h"

namespace {

using Tarvex::LugBearTarvex;
using namespace Tarvex::detail;  // Curve, CurveValue and the tension curves
using tarvex_test::ExactOrBothNaN;
using tarvex_test::kInf;
using tarvex_test::kNaN;
using tarvex_test::SignificantDigits;
using tarvex_test::WithinUlps;

// The chart factor of a material at d_over_w between four named curves:
// linear in the ductility ratio d between the curves (high, hi) and
// (high, lo) of each yield node, then linear in the yield ratio between the
// two results, in the library's order of evaluation.
double Bilinear(double d_over_w, double d, double yield_ratio, double fh,
                double fl, double hi, double lo, Curve hh, Curve hl, Curve lh,
                Curve ll) {
  // LinearBetween takes the upper node first and returns its ordinate exactly at that node,
  // whereas at the lower node the result may be off by about an ulp. Swapping the two ends could
  // therefore break the exact comparisons.
  const double k_h = LinearBetween(hi, lo, CurveValue(d_over_w, hh),
                                   CurveValue(d_over_w, hl), d);
  const double k_l = LinearBetween(hi, lo, CurveValue(d_over_w, lh),
                                   CurveValue(d_over_w, ll), d);
  // Yield is blended last. In the first table row the ductility ratio 0.2 selects 0.876915 and
  // 0.774022 on the two yield nodes, and yield 0.9 lies midway, giving 0.825469.
  return LinearBetween(fh, fl, k_h, k_l, yield_ratio);
}

// Linear in the ductility ratio between two curves of one yield node, for a
// yield ratio that puts all weight on that node.
double OneNode(double d_over_w, double d, double hi, double lo, Curve high,
               Curve low) {
  // Leaving out the yield blend is exact only when the yield ratio equals the upper node of its
  // family, 0.8 or 1.0. The row clamped to 0.6 sits on a lower node and so uses Bilinear.
  return LinearBetween(hi, lo, CurveValue(d_over_w, high),
                       CurveValue(d_over_w, low), d);
}

// Kept as the sum the library forms, so that the exact comparison does not depend on how a literal
// 1.1 rounds.
const double kPlus10 = 10.0 / 100.0 + 1.0;

// Basis, yield ratio and ductility ratio are items 4, 5 and 6 and are reported even when the chart
// gives no factor.
struct Expected {
  double kt;  // item 1; items 2 and 3 follow from it and the basis
  // 1 is ultimate and 2 is yield, chosen by whether ftu exceeds 1.304 x fty; 0 means a NaN
  // strength made the comparison meaningless.
  double basis;
  // fty / ftu held within 0.6 to 1.0: 50 / 100 becomes 0.6 and 120 / 100 becomes 1.0. NaN passes
  // through and makes the chart factor 0.
  double yield_ratio;
  // ftu / (k1 x k2), reported without clamping. The chart covers 0 to 1 inclusive; 100 / (1000 x
  // 0.05) = 2.0 falls outside, so the factor is 0 but 2.0 is still returned.
  double ductility_ratio;
};

// Rows are positional, so the field order must stay in step with the table. The item number is
// absent because the loop supplies it.
struct TensionCase {
  const char* what;
  // width - hole_dia is the net width of the allowable. d_over_w is passed separately and need not
  // agree with those two: several rows vary it while the sizes stay put.
  double d_over_w, ftu, fty, kt_adjust_pct, width, hole_dia, thickness;
  double ductility_k1, ductility_k2, ftu_factor, fty_factor;
  // Mode 1 returns kt_override as the factor without the percentage, even off the chart; mode 2
  // behaves like 0 in the row that tries it.
  int k_override_mode;
  double kt_override;
  Expected expected;
};

// Materials used below: d is ftu / (k1 x k2) as the library forms it.
const double kD02 = 100.0 / (10000.0 * 0.05);  // 0.2
const double kD04 = 100.0 / (1000.0 * 0.25);   // 0.4
const double kFtuAtLimit = 1.304 * 1000.0;     // ftu = 1.304 x fty as computed
// The next double above the limit is the smallest change that must move the basis from 1 to 2,
// which shows that equality belongs to the ultimate side.
const double kFtuAboveLimit = std::nextafter(kFtuAtLimit, kInf);

// A ratio on a shared node has a fixed owner, and the curves named in a row depend on it.
// Ductility 0.1 belongs to the bracket 0.1 to 0.2 and 0.4 to 0.4 to 0.6, the upper one each time,
// while 1.0 closes the last bracket. Yield 0.8 goes the other way, to the lower family 0.6 to 0.8.
// Choosing the neighbouring bracket would give nearly the same number but could differ in the last
// bits.
const TensionCase kCases[] = {
    {"worked example, upper family: yield 0.9, ductility 0.2",
     0.3, 100, 90, 0, 2, 0.6, 0.25, 10000, 0.05, 1, 1, 0, 0,
     {Bilinear(0.3, kD02, 90.0 / 100.0, 1.0, 0.8, 0.4, 0.2, kTensionY10D04,
               kTensionY10D02, kTensionY08D04, kTensionY08D02),
      1, 90.0 / 100.0, kD02}},
    {"worked example, lower family, +10 percent: yield 0.7, ductility 0.4",
     0.5, 100, 70, 10, 2, 1, 0.25, 1000, 0.25, 1, 1, 0, 0,
     {Bilinear(0.5, kD04, 70.0 / 100.0, 0.8, 0.6, 0.6, 0.4, kTensionY08D06,
               kTensionY08D04, kTensionY06D06, kTensionY06D04) * kPlus10,
      2, 70.0 / 100.0, kD04}},
    {"override mode 2 keeps the chart value",
     0.3, 100, 90, 0, 2, 0.6, 0.25, 10000, 0.05, 1, 1, 2, 0.5,
     {Bilinear(0.3, kD02, 90.0 / 100.0, 1.0, 0.8, 0.4, 0.2, kTensionY10D04,
               kTensionY10D02, kTensionY08D04, kTensionY08D02),
      1, 90.0 / 100.0, kD02}},
    {"ductility 2.0 is off the chart: factor 0, basis and ratios reported",
     0.5, 100, 70, 0, 2, 1, 0.25, 1000, 0.05, 1, 1, 0, 0,
     {0, 2, 0.7, 2.0}},
    {"override off the chart, taken without the percentage",
     0.5, 100, 70, 10, 2, 1, 0.25, 1000, 0.05, 1, 1, 1, 0.9,
     {0.9, 2, 0.7, 2.0}},
    {"yield ratio exactly 0.8: lower family, all weight on the 0.8 curves",
     0.45, 100, 80, 0, 2, 1, 0.25, 400, 1, 1, 1, 0, 0,
     {OneNode(0.45, 0.25, 0.4, 0.2, kTensionY08D04, kTensionY08D02), 1, 0.8,
      0.25}},
    {"fty above ftu: yield ratio 1.0, all weight on the 1.0 curves",
     0.7, 100, 120, 0, 2.385, 1, 0.5, 200, 0.75, 0.9, 1.1, 0, 0,
     {OneNode(0.7, 100.0 / (200.0 * 0.75), 0.8, 0.6, kTensionY10D08,
              kTensionY10D06),
      1, 1.0, 100.0 / (200.0 * 0.75)}},
    {"fty below 0.6 x ftu: yield ratio 0.6, lower family",
     0.62, 100, 50, 0, 2.385, 1, 0.5, 200, 1, 0.9, 1.1, 0, 0,
     {Bilinear(0.62, 0.5, 0.6, 0.8, 0.6, 0.6, 0.4, kTensionY08D06,
               kTensionY08D04, kTensionY06D06, kTensionY06D04),
      2, 0.6, 0.5}},
    {"ftu 0 under a positive fty: ratio infinite, yield 1.0, ductility 0",
     0.15, 0, 50, 0, 2, 1, 0.25, 1000, 0.25, 1, 1, 0, 0,
     {Bilinear(0.15, 0.0, 1.0, 1.0, 0.8, 0.1, 0.0, kTensionY10D01,
               kTensionY10D00, kTensionY08D01, kTensionY08D00),
      1, 1.0, 0.0}},
    {"fty and ftu 0: yield ratio NaN, factor 0",
     0.15, 0, 0, 0, 2, 1, 0.25, 1000, 0.25, 1, 1, 0, 0,
     {0, 1, kNaN, 0.0}},
    {"ductility exactly 0 (infinite k2): first bracket",
     0.12, 100, 75, 0, 2, 1, 0.25, 1000, kInf, 1, 1, 0, 0,
     {Bilinear(0.12, 0.0, 75.0 / 100.0, 0.8, 0.6, 0.1, 0.0, kTensionY08D01,
               kTensionY08D00, kTensionY06D01, kTensionY06D00),
      2, 75.0 / 100.0, 0.0}},
    {"ductility exactly 0.1: bracket 0.1 to 0.2",
     0.0041, 100, 100, 0, 2, 1, 0.25, 1000, 1, 1, 1, 0, 0,
     {Bilinear(0.0041, 0.1, 1.0, 1.0, 0.8, 0.2, 0.1, kTensionY10D02,
               kTensionY10D01, kTensionY08D02, kTensionY08D01),
      1, 1.0, 0.1}},
    {"ductility exactly 1.0: last bracket, the 1.0 curves to the bit",
     0.77, 100, 90, 0, 2, 1, 0.25, 100, 1, 1, 1, 0, 0,
     {LinearBetween(1.0, 0.8, CurveValue(0.77, kTensionY10D10),
                    CurveValue(0.77, kTensionY08D10), 90.0 / 100.0),
      1, 90.0 / 100.0, 1.0}},
    {"last bracket inside: widths 1.0 - 0.8 formed from the nodes, not 0.2",
     0.715, 100, 90, 0, 2, 1, 0.25, 115, 1, 1, 1, 0, 0,
     {Bilinear(0.715, 100.0 / 115.0, 90.0 / 100.0, 1.0, 0.8, 1.0, 0.8,
               kTensionY10D10, kTensionY10D08, kTensionY08D10, kTensionY08D08),
      1, 90.0 / 100.0, 100.0 / 115.0}},
    {"ductility one ulp above 1.0 is off the chart",
     0.77, 100, 90, 0, 2, 1, 0.25, 100, 0.9999999999999999, 1, 1, 0, 0,
     {0, 1, 90.0 / 100.0, 100.0 / (100.0 * 0.9999999999999999)}},
    {"negative ductility is off the chart",
     0.5, 100, 70, 0, 2, 1, 0.25, -1000, 1, 1, 1, 0, 0,
     {0, 2, 0.7, -0.1}},
    {"zero ductility product: ratio infinite, off the chart",
     0.5, 100, 70, 0, 2, 1, 0.25, 0, 1, 1, 1, 0, 0,
     {0, 2, 0.7, kInf}},
    {"NaN ductility product (0 x inf): off the chart",
     0.5, 100, 70, 0, 2, 1, 0.25, 0, kInf, 1, 1, 0, 0,
     {0, 2, 0.7, kNaN}},
    {"d_over_w 0: every curve starts at 0",
     0.0, 100, 70, 10, 2, 1, 0.25, 1000, 0.25, 1, 1, 0, 0,
     {0, 2, 0.7, kD04}},
    {"d_over_w below 0",
     -1.0, 100, 70, 0, 2, 1, 0.25, 1000, 0.25, 1, 1, 0, 0,
     {0, 2, 0.7, kD04}},
    {"d_over_w NaN reads the first ordinates, 0",
     kNaN, 100, 70, 0, 2, 1, 0.25, 1000, 0.25, 1, 1, 0, 0,
     {0, 2, 0.7, kD04}},
    {"d_over_w 1: every curve ends at 1",
     1.0, 100, 70, 0, 2, 1, 0.25, 1000, 0.25, 1, 1, 0, 0,
     {1, 2, 0.7, kD04}},
    {"d_over_w beyond 1",
     kInf, 100, 90, 0, 2, 1, 0.25, 10000, 0.05, 1, 1, 0, 0,
     {1, 1, 90.0 / 100.0, kD02}},
    {"ftu exactly 1.304 x fty as computed: ultimate basis",
     0.4, kFtuAtLimit, 1000, 0, 2, 1, 0.25, 2608, 1, 1, 1, 0, 0,
     {Bilinear(0.4, kFtuAtLimit / 2608.0, 1000.0 / kFtuAtLimit, 0.8, 0.6, 0.6,
               0.4, kTensionY08D06, kTensionY08D04, kTensionY06D06,
               kTensionY06D04),
      1, 1000.0 / kFtuAtLimit, kFtuAtLimit / 2608.0}},
    {"ftu one ulp above 1.304 x fty: yield basis",
     0.4, kFtuAboveLimit, 1000, 0, 2, 1, 0.25, 2608, 1, 1, 1, 0, 0,
     {Bilinear(0.4, kFtuAboveLimit / 2608.0, 1000.0 / kFtuAboveLimit, 0.8,
               0.6, 0.6, 0.4, kTensionY08D06, kTensionY08D04, kTensionY06D06,
               kTensionY06D04),
      2, 1000.0 / kFtuAboveLimit, kFtuAboveLimit / 2608.0}},
    {"NaN ftu: ratios NaN, factor 0, no basis, item 2 NaN",
     0.5, kNaN, 70, 0, 2, 1, 0.25, 1000, 0.25, 1, 1, 0, 0,
     {0, 0, kNaN, kNaN}},
    {"NaN fty: yield ratio NaN, factor 0, no basis",
     0.5, 100, kNaN, 0, 2, 1, 0.25, 1000, 0.25, 1, 1, 0, 0,
     {0, 0, kNaN, kD04}},
    {"NaN fty with the override: the caller's factor, still no basis",
     0.5, 100, kNaN, 0, 2, 1, 0.25, 1000, 0.25, 1, 1, 1, 0.9,
     {0.9, 0, kNaN, kD04}},
    {"infinite ftu: yield 0.6, ductility infinite, yield basis",
     0.5, kInf, 70, 0, 2, 1, 0.25, 1000, 0.25, 1, 1, 0, 0,
     {0, 2, 0.6, kInf}},
    {"infinite fty: yield 1.0, ultimate basis",
     0.5, 100, kInf, 0, 2, 1, 0.25, 1000, 0.2, 1, 1, 0, 0,
     {OneNode(0.5, 100.0 / (1000.0 * 0.2), 0.6, 0.4, kTensionY10D06,
              kTensionY10D04),
      1, 1.0, 100.0 / (1000.0 * 0.2)}},
};

// Items 2 and 3 from K: K x ftu, and the allowable on the net section with
// the products left to right as the library forms them.
double FactorTimesFtu(const TensionCase& c) { return c.expected.kt * c.ftu; }

// Works from the expected factor and basis, not from library output, so an error in items 1 or 4
// cannot carry over into the expected item 3.
double Allowable(const TensionCase& c) {
  const double k = c.expected.kt;
  const double net = c.width - c.hole_dia;
  // Basis is a small whole number stored as a double, so exact comparison is reliable.
  if (c.expected.basis == 1.0) {
    // First table row: 0.825469 x 100 x 1 x (2 - 0.6) x 0.25 = 28.8914.
    return k * c.ftu * c.ftu_factor * net * c.thickness;
  }
  if (c.expected.basis == 2.0) {
    // 1.304 x fty takes the place of ftu and fty_factor that of ftu_factor. At ftu = 1.304 x fty
    // with equal factors both branches describe the same load, so the allowable does not jump
    // there beyond rounding.
    return c.fty_factor * 1.304 * (k * c.fty) * net * c.thickness;
  }
  // Without a basis there is no allowable, even with a valid override: the NaN fty row with factor
  // 0.9 still expects 0 here although its item 2 is 90.
  return 0.0;
}

// Going through all six items per row also confirms that the item number selects only what is
// returned and does not alter the calculation.
TEST(KTension, ItemsAgreeWithTheTensionRules) {
  for (const TensionCase& c : kCases) {
    // The position in this array is the item number less one, so the order must follow the
    // library's numbering.
    const double expected[6] = {c.expected.kt,      FactorTimesFtu(c),
                                Allowable(c),       c.expected.basis,
                                c.expected.yield_ratio,
                                c.expected.ductility_ratio};
    for (int item = 1; item <= 6; ++item) {
      const double got = LugBearTarvex::KTension(
          c.d_over_w, c.ftu, c.fty, c.kt_adjust_pct, c.width, c.hole_dia,
          c.thickness, c.ductility_k1, c.ductility_k2, c.ftu_factor,
          c.fty_factor, item, c.k_override_mode, c.kt_override);
      // NaN is a legitimate expectation here, and not only from NaN inputs: with infinite ftu the
      // factor is 0, and 0 x infinity makes item 2 NaN.
      EXPECT_TRUE(ExactOrBothNaN(got, expected[item - 1]))
          << c.what << ", item " << item;
    }
  }
}

// The table takes its curve readings from the library, so these literal decimals anchor the
// results to numbers that do not come from it.
TEST(KTension, WorkedValuesToTheirDigits) {
  // Ductility 100 / (10000 x 0.05) = 0.2 lies on a node, so only the two 0.2 curves checked next
  // carry weight.
  const auto upper = [](int item) {
    return LugBearTarvex::KTension(0.3, 100, 90, 0, 2, 0.6, 0.25, 10000, 0.05,
                                   1, 1, item, 0, 0);
  };
  EXPECT_TRUE(SignificantDigits(CurveValue(0.3, kTensionY10D02), 0.876915, 6));
  EXPECT_TRUE(SignificantDigits(CurveValue(0.3, kTensionY08D02), 0.774022, 6));
  // Mean of the two readings above, because yield 0.9 is midway between 0.8 and 1.0.
  EXPECT_TRUE(SignificantDigits(upper(1), 0.825469, 6));
  EXPECT_TRUE(SignificantDigits(upper(2), 82.5469, 6));
  EXPECT_TRUE(SignificantDigits(upper(3), 28.8914, 6));

  // Ductility 100 / (1000 x 0.25) = 0.4 is again a node, and yield 0.7 is midway between 0.6 and
  // 0.8.
  const auto lower = [](int item) {
    return LugBearTarvex::KTension(0.5, 100, 70, 10, 2, 1, 0.25, 1000, 0.25,
                                   1, 1, item, 0, 0);
  };
  EXPECT_TRUE(SignificantDigits(CurveValue(0.5, kTensionY08D04), 0.715517, 6));
  EXPECT_TRUE(SignificantDigits(CurveValue(0.5, kTensionY06D04), 0.635447, 6));
  // The mean of 0.715517 and 0.635447 is 0.675482, and the 10 percent adjustment raises it to
  // 0.743030.
  EXPECT_TRUE(SignificantDigits(lower(1), 0.743030, 6));
  // Yield basis, since 100 > 1.304 x 70 = 91.28: 1.304 x (0.743030 x 70) x (2 - 1) x 0.25 =
  // 16.9560.
  EXPECT_TRUE(SignificantDigits(lower(3), 16.9560, 6));

  // Off the chart with the caller's factor 0.9 on the yield basis.
  EXPECT_TRUE(SignificantDigits(
      LugBearTarvex::KTension(0.5, 100, 70, 0, 2, 1, 0.25, 1000, 0.05, 1, 1,
                              3, 1, 0.9),
      20.538, 6));
}

// A ductility ratio on an inner node, or a yield ratio clamped to 0.6, puts
// all weight on one node's curves, but the line through two points gives
// back the lower one only to about an ulp: (a x b) / a need not be b.
TEST(KTension, InnerNodesReproduceTheirCurvesToAnUlp) {
  // Ductility 0.1, yield 1.0: the (1.0, 0.1) curve.
  EXPECT_TRUE(WithinUlps(LugBearTarvex::KTension(0.0041, 100, 100, 0, 2, 1,
                                                 0.25, 1000, 1, 1, 1, 1, 0, 0),
                         CurveValue(0.0041, kTensionY10D01), 1));
  // Yield 0.6 (fty 50 below 0.6 x 100), ductility 0.5: the 0.6 curves.
  EXPECT_TRUE(WithinUlps(
      LugBearTarvex::KTension(0.62, 100, 50, 0, 2, 1, 0.25, 200, 1, 1, 1, 1,
                              0, 0),
      OneNode(0.62, 0.5, 0.6, 0.4, kTensionY06D06, kTensionY06D04), 1));
}

TEST(KTension, UnknownItemGivesZero) {
  // 0 and 7 are the nearest numbers outside the six items. The remaining arguments are the first
  // worked example, whose own items are all nonzero, so a zero can only mean the item was not
  // recognised.
  for (int item : {0, 7, -1, 1000}) {
    EXPECT_EQ(LugBearTarvex::KTension(0.3, 100, 90, 0, 2, 0.6, 0.25, 10000,
                                      0.05, 1, 1, item, 0, 0),
              0.0)
        << item;
  }
}

// Covers the lookup on all grid curves, with table and lookup both taken from the library; the
// digits themselves are compared with text files in chart_check_values_test.cpp.
TEST(TensionCurves, HoldTheChartPointsExactly) {
  for (const TensionGridCurve& curve : kTensionCurves) {
    for (const auto& point : curve.points) {
      // Exact equality holds because a lookup on a stored abscissa must return its ordinate
      // without blending error. The exact table rows at d_over_w 0 and 1 depend on the same
      // property.
      EXPECT_EQ(CurveValue(point.x, curve.points), point.y)
          << "curve (" << curve.yield_node << ", " << curve.ductility_node
          << ") at " << point.x;
    }
  }
}

}  // namespace
