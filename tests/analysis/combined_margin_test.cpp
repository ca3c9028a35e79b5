/*
 * Checks how bearing, net-tension and transverse allowables turn into load ratios and a single
 * margin. A table of rows runs through one loop that calls CombinedMargin and compares the
 * returned fields, covering combined, one-sided, absent and NaN loads as well as zero and NaN
 * allowables. A second test uses unequal ratios to pin down the interaction formula, which the
 * table's 0.5 and 0.5 rows cannot do alone.
 */
#include "analysis/combined_margin.h"

#include <cmath>

#include "test_util.h"

namespace {

using Tarvex::detail::CombinedMargin;
using Tarvex::detail::MarginResult;
using tarvex_test::ExactOrBothNaN;
using tarvex_test::kElementaryUlps;
using tarvex_test::kInf;
using tarvex_test::kNaN;
using tarvex_test::WithinUlps;

// Rows are filled by position, so the field order must match the values in kCases. The first seven
// fields also follow the argument order of CombinedMargin.
struct MarginCase {
  const char* what;
  double p_bru, p_tu, p_tru, margin_factor_1, margin_factor_2;
  // Only a component above zero counts as load: 400 with -300 is expected to give r_transverse 0
  // and the axial-only case 2.
  double load_axial, load_transverse;
  // Expected: p_axial, axial_mode, r_axial, r_transverse, margin, case.
  double p_axial, axial_mode, r_axial, r_transverse, margin, margin_case;
};

// Allowables 1000 (bearing), 800 (tension), 600 (transverse) unless the row
// says otherwise. Margins of the combined case pass through pow and are
// checked to a few ulps; every other value is exact.
const MarginCase kCases[] = {
    {"combined, factors 1.15 and 1",
     1000, 800, 600, 1.15, 1, 400, 300,
     800, 2, 0.5, 0.5, 0.1276865692617477, 1},
    {"combined, factors 1.25 and 1.2",
     1000, 800, 600, 1.25, 1.2, 400, 300,
     800, 2, 0.5, 0.5, -0.1354402968993268, 1},
    {"axial only",
     1000, 800, 600, 1, 1, 400, 0,
     800, 2, 0.5, 0, 1.0, 2},
    {"axial only, transverse pointing away",
     1000, 800, 600, 1, 1, 400, -300,
     800, 2, 0.5, 0, 1.0, 2},
    {"axial only, factor product applied",
     1000, 800, 600, 1.25, 1.2, 400, 0,
     800, 2, 0.5, 0, 1.0 / (1.25 * 1.2 * 0.5) - 1.0, 2},
    {"transverse only",
     1000, 800, 600, 1, 1, 0, 300,
     800, 2, 0, 0.5, 1.0, 3},
    {"transverse only, axial pointing away",
     1000, 800, 600, 1.15, 1, -400, 300,
     800, 2, 0, 0.5, 1.0 / (1.15 * 0.5) - 1.0, 3},
    {"NaN axial component: transverse case, margin NaN (load unknown)",
     1000, 800, 600, 1, 1, kNaN, 300,
     800, 2, 0, 0.5, kNaN, 3},
    {"no load: +inf",
     1000, 800, 600, 1, 1, 0, 0,
     800, 2, 0, 0, kInf, 3},
    {"no load, negative factor: -inf",
     1000, 800, 600, -1.15, 1, 0, 0,
     800, 2, 0, 0, -kInf, 3},
    {"NaN transverse component: transverse case, margin NaN (load unknown)",
     1000, 800, 600, 1, 1, 400, kNaN,
     800, 2, 0.5, 0, kNaN, 3},
    {"both components NaN: margin NaN, not +inf",
     1000, 800, 600, 1, 1, kNaN, kNaN,
     800, 2, 0, 0, kNaN, 3},
    {"bearing governs",
     800, 1000, 600, 1, 1, 400, 0,
     800, 1, 0.5, 0, 1.0, 2},
    {"tie counts as net tension",
     800, 800, 600, 1, 1, 400, 0,
     800, 2, 0.5, 0, 1.0, 2},
    {"NaN bearing allowable: none governs, axial ratio +inf",
     kNaN, 800, 600, 1, 1, 400, 300,
     0, 0, kInf, 0.5, -1.0, 1},
    {"NaN tension allowable: none governs",
     1000, kNaN, 600, 1, 1, 400, 0,
     0, 0, kInf, 0, -1.0, 2},
    {"zero bearing allowable",
     0, 800, 600, 1, 1, 400, 300,
     0, 1, kInf, 0.5, -1.0, 1},
    {"zero transverse allowable",
     1000, 800, 0, 1, 1, 0, 300,
     800, 2, 0, kInf, -1.0, 3},
    {"NaN transverse allowable under combined load",
     1000, 800, kNaN, 1, 1, 400, 300,
     800, 2, 0.5, kNaN, kNaN, 1},
};

TEST(CombinedMargin, QuantitiesAgreeWithTheMarginRules) {
  for (const MarginCase& c : kCases) {
    const MarginResult r =
        CombinedMargin(c.p_bru, c.p_tu, c.p_tru, c.margin_factor_1,
                       c.margin_factor_2, c.load_axial, c.load_transverse);
    EXPECT_TRUE(ExactOrBothNaN(r.p_axial, c.p_axial)) << c.what;
    EXPECT_TRUE(ExactOrBothNaN(r.axial_mode, c.axial_mode)) << c.what;
    EXPECT_TRUE(ExactOrBothNaN(r.r_axial, c.r_axial)) << c.what;
    // A NaN ratio is expected when p_tru is NaN under load, and plain equality would fail there
    // because NaN never equals itself.
    EXPECT_TRUE(ExactOrBothNaN(r.r_transverse, c.r_transverse)) << c.what;
    // Multiplying the factors in the same order rounds the same way, so the product can be
    // compared exactly.
    EXPECT_EQ(r.margin_factor, c.margin_factor_1 * c.margin_factor_2)
        << c.what;
    EXPECT_TRUE(ExactOrBothNaN(r.margin_case, c.margin_case)) << c.what;
    // Branches on the expected case, so a wrong margin_case in the result cannot loosen the
    // comparison.
    if (c.margin_case == 1.0) {
      EXPECT_TRUE(WithinUlps(r.margin, c.margin, kElementaryUlps)) << c.what;
    } else {
      // The sign of an infinity matters: with no load and a factor of -1.15 the product is -0, and
      // 1 / -0 gives the expected -inf.
      EXPECT_TRUE(ExactOrBothNaN(r.margin, c.margin)) << c.what;
    }
  }
}

TEST(CombinedMargin, InteractionMatchesItsPowers) {
  // Unequal ratios, so that a swapped exponent or a missing root shows.
  const MarginResult r = CombinedMargin(1000, 2000, 250, 1.15, 1.1, 700, 100);
  // Bearing at 1000 is below net tension at 2000 and governs, so the ratio is 0.7; dividing by
  // 2000 would give 0.35.
  EXPECT_EQ(r.r_axial, 700.0 / 1000.0);
  EXPECT_EQ(r.r_transverse, 100.0 / 250.0);
  // The powers are about 0.565 and 0.231 and the root of their sum about 0.867; times 1.265 and
  // inverted, the margin is about -0.088.
  const double rc =
      std::pow(std::pow(0.7, 1.6) + std::pow(0.4, 1.6), 0.625);
  EXPECT_TRUE(WithinUlps(r.margin, 1.0 / (rc * (1.15 * 1.1)) - 1.0,
                         kElementaryUlps));
  EXPECT_EQ(r.margin_case, 1.0);
}

}  // namespace
