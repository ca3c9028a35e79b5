// Solving for the input that gives a target checked margin: closed forms,
// the last double on the target's side, a brute-force scan, a margin that is
// not monotonic, no solution, and requests that cannot be met.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "analysis_inputs.h"
#include "tarvex/lug_codes.h"
#include "tarvex/lug_study.h"

namespace {

using tarvex_test::WorkedLug;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Allowables and margins go through pow and the chart interpolation: a
// closed form holds to a few ulps, not exactly.
constexpr double kUlps = 8;

int32_t Input(const char* name) {
  const int32_t input = tarvex_lug_study_input_from_name(name);
  EXPECT_GE(input, 0) << name;
  return input;
}

double& Member(tarvex_lug_inputs& in, const char* name) {
  const std::string n(name);
  if (n == "thickness") return in.thickness;
  if (n == "hole_dia") return in.hole_dia;
  if (n == "head_radius") return in.head_radius;
  if (n == "hole_offset_axial") return in.hole_offset_axial;
  if (n == "ftu") return in.ftu;
  if (n == "fty") return in.fty;
  if (n == "margin_factor_1") return in.margin_factor_1;
  if (n == "margin_factor_2") return in.margin_factor_2;
  if (n == "load_magnitude_in") return in.load_magnitude_in;
  if (n == "load_axial_in") return in.load_axial_in;
  if (n == "load_transverse_in") return in.load_transverse_in;
  ADD_FAILURE() << "no member " << name;
  return in.thickness;
}

// The checked margin of `lug` with the named input set to x; NaN where the
// check claims no margin.
double CheckedMargin(tarvex_lug_inputs lug, const char* name, double x) {
  Member(lug, name) = x;
  const tarvex_lug_check_result r = tarvex_lug_check(&lug);
  return r.status == TARVEX_LUG_STATUS_CHECKED ? r.margin : kNaN;
}

tarvex_lug_solve_result Solve(const tarvex_lug_inputs& lug, const char* name,
                              double target, double lo = kNaN,
                              double hi = kNaN) {
  tarvex_lug_solve_request q =
      tarvex_lug_solve_default_request(Input(name), target);
  q.lo = lo;
  q.hi = hi;
  return tarvex_lug_solve(&lug, &q);
}

void ExpectUlpsClose(double expected, double actual, double ulps) {
  EXPECT_LE(std::fabs(expected - actual),
            ulps * std::fabs(expected) * std::numeric_limits<double>::epsilon())
      << "expected " << expected << ", got " << actual;
}

// The load magnitude the lug takes at an angle: the load ratio is the
// magnitude times a factor of the angle, so the margin is 1 / (F x r) - 1
// and the magnitude at margin M is F0 (1 + m0) / (1 + M) for any F0.
TEST(Solve, LoadMagnitudeAtAnAngleScalesExactly) {
  struct Row {
    double angle;
    double target;
  } rows[] = {{0.0, 0.0}, {21.8, 0.0}, {45.0, 0.0}, {90.0, 0.0},
              {30.0, 0.25}, {-30.0, 0.0}, {60.0, -0.2}};
  for (const Row& row : rows) {
    tarvex_lug_inputs lug = WorkedLug();
    lug.load_mode = TARVEX_LUG_LOAD_BY_MAGNITUDE;
    lug.load_magnitude_in = 20.0;
    lug.load_angle_in = row.angle;
    const tarvex_lug_check_result at_20 = tarvex_lug_check(&lug);
    ASSERT_EQ(at_20.status, TARVEX_LUG_STATUS_CHECKED);
    const double expected = 20.0 * at_20.reserve_factor / (1.0 + row.target);

    const tarvex_lug_solve_result r = Solve(lug, "load_magnitude_in", row.target);
    SCOPED_TRACE(testing::Message() << "angle " << row.angle);
    ASSERT_EQ(r.status, TARVEX_LUG_SOLVE_SOLVED);
    ExpectUlpsClose(expected, r.value, kUlps);
    EXPECT_EQ(r.direction, -1);
    EXPECT_EQ(r.rule, TARVEX_LUG_SOLVE_NEAREST_ZERO);
    EXPECT_EQ(r.check.status, TARVEX_LUG_STATUS_CHECKED);
    EXPECT_GE(r.margin, row.target);
    EXPECT_EQ(r.governing, at_20.governing);
  }
}

// With the factors given, every allowable is a factor x strength x D x t:
// the margin is (t / t0)(1 + m0) - 1, and the thickness at margin M is
// t0 (1 + M) / (1 + m0). Shear-bearing governs with the low bearing factor.
TEST(Solve, ThicknessOfABearingGovernedLug) {
  for (const double target : {0.0, 0.15, 1.0}) {
    tarvex_lug_inputs lug = WorkedLug();
    lug.k_override_mode = TARVEX_LUG_FACTORS_FROM_CALLER;
    lug.kbr_override = 0.6;
    lug.kt_override = 0.95;
    lug.ktr_override = 0.9;
    lug.load_transverse_in = 0.0;
    const tarvex_lug_check_result at_t0 = tarvex_lug_check(&lug);
    ASSERT_EQ(at_t0.status, TARVEX_LUG_STATUS_CHECKED);
    ASSERT_EQ(at_t0.governing, TARVEX_LUG_GOVERNING_SHEAR_BEARING);
    const double expected = 0.5 * (1.0 + target) / at_t0.reserve_factor;

    const tarvex_lug_solve_result r = Solve(lug, "thickness", target);
    ASSERT_EQ(r.status, TARVEX_LUG_SOLVE_SOLVED) << target;
    ExpectUlpsClose(expected, r.value, kUlps);
    EXPECT_EQ(r.governing, TARVEX_LUG_GOVERNING_SHEAR_BEARING);
    EXPECT_EQ(r.direction, +1);
    EXPECT_EQ(r.crossings, 1);
  }
}

// Every input of the worked lug: the solution is the last double on the
// target's side (its neighbour on the other side misses the target), and a
// brute-force scan of the checked margin finds its first crossing in the
// same cell.
TEST(Solve, WorkedLugToTheLastDoubleAndAsAFineScan) {
  struct Row {
    const char* input;
    double lo, hi;
  } rows[] = {
      {"thickness", 0.05, 2.0},        {"hole_dia", 0.1, 1.0},
      {"head_radius", 0.6, 3.0},       {"hole_offset_axial", -0.6, 1.0},
      {"ftu", 80.0, 400.0},            {"fty", 20.0, 100.0},
      {"margin_factor_1", 0.5, 5.0},   {"margin_factor_2", 0.5, 5.0},
      {"load_axial_in", 0.0, 200.0},   {"load_transverse_in", 0.0, 200.0},
  };
  const double target = 0.0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    const tarvex_lug_inputs lug = WorkedLug();
    const tarvex_lug_solve_result r = Solve(lug, row.input, target, row.lo, row.hi);
    ASSERT_EQ(r.status, TARVEX_LUG_SOLVE_SOLVED);
    EXPECT_GT(r.iterations, 0);
    EXPECT_EQ(r.jump, 0);
    EXPECT_EQ(r.margin, CheckedMargin(lug, row.input, r.value));
    EXPECT_GE(r.margin, target);
    const double beyond = std::nextafter(
        r.value, r.direction > 0 ? -std::numeric_limits<double>::infinity()
                                 : std::numeric_limits<double>::infinity());
    EXPECT_LT(CheckedMargin(lug, row.input, beyond), target);
    // Full precision: the margin there is the target to rounding.
    EXPECT_LT(r.margin - target, 1e-13);

    // The first change of side in a scan of 4001 points.
    const int n = 4000;
    double previous_x = row.lo;
    double previous = CheckedMargin(lug, row.input, row.lo);
    bool found = false;
    for (int k = 1; k <= n && !found; ++k) {
      const double x = row.lo + (row.hi - row.lo) * k / n;
      const double m = CheckedMargin(lug, row.input, x);
      if (!std::isnan(previous) && !std::isnan(m) &&
          (previous >= target) != (m >= target)) {
        EXPECT_GE(r.value, previous_x);
        EXPECT_LE(r.value, x);
        found = true;
      }
      previous_x = x;
      previous = m;
    }
    EXPECT_TRUE(found);
  }
}

// Margin against hole diameter rises (bearing area) and falls (net section):
// two crossings of the target; the least diameter is given, and the other
// crossing is found when the range holds only it.
TEST(Solve, NotMonotonicGivesTheLeastDiameter) {
  const tarvex_lug_inputs lug = WorkedLug();
  const tarvex_lug_solve_result least = Solve(lug, "hole_dia", 0.0, 0.1, 2.3);
  ASSERT_EQ(least.status, TARVEX_LUG_SOLVE_SOLVED);
  EXPECT_EQ(least.crossings, 2);
  EXPECT_EQ(least.rule, TARVEX_LUG_SOLVE_LEAST_VALUE);
  EXPECT_EQ(least.direction, +1);
  EXPECT_GT(least.value, 0.3);
  EXPECT_LT(least.value, 0.4);

  const tarvex_lug_solve_result upper = Solve(lug, "hole_dia", 0.0, 1.0, 2.3);
  ASSERT_EQ(upper.status, TARVEX_LUG_SOLVE_SOLVED);
  EXPECT_EQ(upper.crossings, 1);
  EXPECT_EQ(upper.direction, -1);
  EXPECT_GT(upper.value, 1.7);
  EXPECT_LT(upper.value, 1.8);
  // Between the two the lug passes.
  for (double d = least.value; d <= upper.value; d += 0.01) {
    EXPECT_GE(CheckedMargin(lug, "hole_dia", d), 0.0) << d;
  }
}

// A load toward side 1: the crossing nearest zero, and on the symmetric
// worked lug the mirror of the load toward side 2, to the bit.
TEST(Solve, LoadTowardSide1IsTheMirrorOfSide2) {
  const tarvex_lug_inputs lug = WorkedLug();
  const tarvex_lug_solve_result side_2 =
      Solve(lug, "load_transverse_in", 0.0, 0.0, 500.0);
  const tarvex_lug_solve_result side_1 =
      Solve(lug, "load_transverse_in", 0.0, -500.0, 0.0);
  ASSERT_EQ(side_2.status, TARVEX_LUG_SOLVE_SOLVED);
  ASSERT_EQ(side_1.status, TARVEX_LUG_SOLVE_SOLVED);
  EXPECT_EQ(side_1.value, -side_2.value);
  EXPECT_EQ(side_1.margin, side_2.margin);
  EXPECT_TRUE(tarvex_lug_has_finding(&side_1.check,
                                     TARVEX_LUG_FINDING_TRANSVERSE_TOWARD_SIDE_1));
}

// No crossing in the range: the margins at both ends, exit without a value.
TEST(Solve, NoSolutionInRangeGivesBothEnds) {
  const tarvex_lug_inputs lug = WorkedLug();
  const tarvex_lug_solve_result r = Solve(lug, "thickness", 0.0, 0.8, 3.0);
  EXPECT_EQ(r.status, TARVEX_LUG_SOLVE_NO_SOLUTION);
  EXPECT_TRUE(std::isnan(r.value));
  EXPECT_TRUE(std::isnan(r.margin));
  EXPECT_EQ(r.crossings, 0);
  EXPECT_EQ(r.margin_lo, CheckedMargin(lug, "thickness", 0.8));
  EXPECT_EQ(r.margin_hi, CheckedMargin(lug, "thickness", 3.0));
  EXPECT_GT(r.margin_lo, 0.0);
  EXPECT_STREQ(tarvex_lug_solve_status_name(r.status), "no_solution");
}

// Where the raw analysis would cross the target only under compression (no
// margin claimed there), no solution is reported; where the checked region
// ends inside the range, a crossing right at its edge is still found.
TEST(Solve, NeverASolutionWhereTheMethodDoesNotApply) {
  tarvex_lug_inputs lug = WorkedLug();
  const tarvex_lug_solve_result r = Solve(lug, "load_axial_in", 0.0, -1e6, 5.0);
  EXPECT_EQ(r.status, TARVEX_LUG_SOLVE_NO_SOLUTION);
  EXPECT_EQ(r.status_lo, TARVEX_LUG_STATUS_OUTSIDE_METHOD);
  EXPECT_TRUE(std::isnan(r.margin_lo));

  // Up to D = 2R the hole breaks out: invalid input beyond some diameter.
  const tarvex_lug_solve_result edge = Solve(lug, "hole_dia", 0.0, 1.0, 3.0);
  ASSERT_EQ(edge.status, TARVEX_LUG_SOLVE_SOLVED);
  EXPECT_EQ(edge.status_hi, TARVEX_LUG_STATUS_INVALID_INPUT);
  EXPECT_EQ(edge.check.status, TARVEX_LUG_STATUS_CHECKED);
  EXPECT_EQ(edge.direction, -1);
}

TEST(Solve, BadRequests) {
  const tarvex_lug_inputs lug = WorkedLug();  // load_mode 1
  struct Row {
    int32_t input;
    double target, lo, hi;
    const char* why;
  } rows[] = {
      {17, 0.0, kNaN, kNaN, "load_mode is not continuous"},
      {Input("load_magnitude_in"), 0.0, kNaN, kNaN, "not read in load_mode 1"},
      {Input("thickness"), kNaN, kNaN, kNaN, "target NaN"},
      {Input("thickness"), 0.0, 1.0, 1.0, "empty range"},
      {Input("thickness"), 0.0, 2.0, 1.0, "reversed range"},
      {Input("thickness"), 0.0, 0.1, std::numeric_limits<double>::infinity(),
       "infinite end"},
      {Input("thickness"), 0.0, kNaN, 1.0, "lower end missing"},
      {Input("thickness"), 0.0, 0.1, kNaN, "upper end missing"},
      {-1, 0.0, kNaN, kNaN, "no input"},
  };
  for (const Row& row : rows) {
    tarvex_lug_solve_request q =
        tarvex_lug_solve_default_request(row.input, row.target);
    q.lo = row.lo;
    q.hi = row.hi;
    const tarvex_lug_solve_result r = tarvex_lug_solve(&lug, &q);
    EXPECT_EQ(r.status, TARVEX_LUG_SOLVE_BAD_REQUEST) << row.why;
    EXPECT_TRUE(std::isnan(r.value)) << row.why;
  }
  const tarvex_lug_solve_request q =
      tarvex_lug_solve_default_request(Input("thickness"), 0.0);
  EXPECT_EQ(tarvex_lug_solve(nullptr, &q).status, TARVEX_LUG_SOLVE_BAD_REQUEST);
  EXPECT_EQ(tarvex_lug_solve(&lug, nullptr).status, TARVEX_LUG_SOLVE_BAD_REQUEST);
}

// The worked lug at 0.3 of its load: the least thickness for a zero margin
// lies near D/t 11, beyond the D/t 5 the bearing chart is drawn for.
tarvex_lug_inputs LightlyLoadedLug() {
  tarvex_lug_inputs lug = WorkedLug();
  lug.load_axial_in = 6.0;
  lug.load_transverse_in = 2.4;
  return lug;
}

bool HasWarning(const tarvex_lug_check_result& r) {
  for (int code = 0; code < TARVEX_LUG_FINDING_COUNT; ++code) {
    const auto f = static_cast<tarvex_lug_finding>(code);
    if (tarvex_lug_has_finding(&r, f) &&
        tarvex_lug_finding_severity(f) == TARVEX_LUG_SEVERITY_WARNING) {
      return true;
    }
  }
  return false;
}

// Within the method: the least thickness that meets the target without a
// warning is the thinnest lug the bearing chart covers, D/t 5, since the
// margin there is above the target and the thinner lugs that meet it are
// thin-lug readings; the solution says so and the plain solve does not.
TEST(Solve, WithinMethodStopsAtTheEdgeOfTheChart) {
  const tarvex_lug_inputs lug = LightlyLoadedLug();
  const tarvex_lug_solve_result plain = Solve(lug, "thickness", 0.0);
  ASSERT_EQ(plain.status, TARVEX_LUG_SOLVE_SOLVED);
  EXPECT_GT(plain.check.record.d_over_t, 5.0);
  EXPECT_TRUE(tarvex_lug_has_finding(&plain.check, TARVEX_LUG_FINDING_THIN_LUG));
  EXPECT_EQ(plain.method_edge, 0);
  EXPECT_EQ(plain.set_aside_findings, 0u);

  tarvex_lug_solve_request q =
      tarvex_lug_solve_default_request(Input("thickness"), 0.0);
  q.within_method = 1;
  const tarvex_lug_solve_result within = tarvex_lug_solve(&lug, &q);
  ASSERT_EQ(within.status, TARVEX_LUG_SOLVE_SOLVED);
  EXPECT_EQ(within.method_edge, 1);
  EXPECT_FALSE(HasWarning(within.check));
  EXPECT_LE(within.check.record.d_over_t, 5.0);
  EXPECT_GT(within.margin, 0.0);
  EXPECT_EQ(within.set_aside_findings,
            TARVEX_LUG_FINDING_BIT(TARVEX_LUG_FINDING_THIN_LUG));
  // The next thinner double is a thin lug.
  tarvex_lug_inputs thinner = lug;
  thinner.thickness = std::nextafter(within.value, 0.0);
  const tarvex_lug_check_result t = tarvex_lug_check(&thinner);
  EXPECT_TRUE(tarvex_lug_has_finding(&t, TARVEX_LUG_FINDING_THIN_LUG));

  // Where the target is met only inside the method the two agree.
  const tarvex_lug_solve_result heavy_plain = Solve(WorkedLug(), "thickness", 0.0);
  q.within_method = 1;
  const tarvex_lug_inputs worked = WorkedLug();
  const tarvex_lug_solve_result heavy_within = tarvex_lug_solve(&worked, &q);
  ASSERT_EQ(heavy_within.status, TARVEX_LUG_SOLVE_SOLVED);
  EXPECT_EQ(heavy_within.value, heavy_plain.value);
  EXPECT_EQ(heavy_within.method_edge, 0);

  // A range that lies wholly past the chart: no solution, and the finding
  // that bounds it.
  q.lo = 0.01;
  q.hi = 0.15;
  const tarvex_lug_solve_result none = tarvex_lug_solve(&lug, &q);
  EXPECT_EQ(none.status, TARVEX_LUG_SOLVE_NO_SOLUTION);
  EXPECT_NE(none.set_aside_findings &
                TARVEX_LUG_FINDING_BIT(TARVEX_LUG_FINDING_THIN_LUG),
            0u);
}

// A crossing between an unchecked scan point and a checked one is found on
// the coarsest scan: the edge of the checked region is a bracket end.
TEST(Solve, CrossingNextToAnUncheckedRegionOnACoarseScan) {
  const tarvex_lug_inputs lug = LightlyLoadedLug();
  // Scan points -1.4, -1.0, -0.6, -0.2 (no lug) and 0.2, where the margin is
  // above the target.
  tarvex_lug_solve_request q =
      tarvex_lug_solve_default_request(Input("thickness"), 0.0);
  q.lo = -1.4;
  q.hi = 0.2;
  q.scan_points = 5;
  const tarvex_lug_solve_result coarse = tarvex_lug_solve(&lug, &q);
  ASSERT_EQ(coarse.status, TARVEX_LUG_SOLVE_SOLVED);
  EXPECT_EQ(coarse.status_lo, TARVEX_LUG_STATUS_INVALID_INPUT);
  const tarvex_lug_solve_result fine = Solve(lug, "thickness", 0.0, 0.01, 0.2);
  ASSERT_EQ(fine.status, TARVEX_LUG_SOLVE_SOLVED);
  EXPECT_EQ(coarse.value, fine.value);
}

// Under a pure axial load the lateral offset moves only the rounding of W:
// the margin equals its value at q = 0 over runs of doubles. The solver
// still ends, on a value whose margin is at or above the target.
TEST(Solve, EndsWhereTheMarginEqualsTheTargetOverARunOfDoubles) {
  tarvex_lug_inputs lug = WorkedLug();
  lug.load_transverse_in = 0.0;
  const double target = tarvex_lug_check(&lug).margin;
  for (const int32_t points : {2, 5, 64}) {
    tarvex_lug_solve_request q =
        tarvex_lug_solve_default_request(Input("hole_offset_lateral"), target);
    q.lo = -0.1;
    q.hi = 0.1;
    q.scan_points = points;
    const tarvex_lug_solve_result r = tarvex_lug_solve(&lug, &q);
    EXPECT_NE(r.status, TARVEX_LUG_SOLVE_BAD_REQUEST);
    if (r.status == TARVEX_LUG_SOLVE_SOLVED) {
      EXPECT_GE(r.margin, target);
    }
    EXPECT_LT(r.evaluations, 100000) << points;
  }
}

// A range wholly below zero is searched inside itself, never widened or
// mirrored: the lateral offset toward side 1 only.
TEST(Solve, NegativeRangeIsSearchedInsideItself) {
  tarvex_lug_inputs lug = WorkedLug();
  lug.load_transverse_in = 30.0;
  const tarvex_lug_solve_result r =
      Solve(lug, "hole_offset_lateral", -0.5, -0.6, -0.01);
  EXPECT_EQ(r.lo, -0.6);
  EXPECT_EQ(r.hi, -0.01);
  if (r.status == TARVEX_LUG_SOLVE_SOLVED) {
    EXPECT_GE(r.value, -0.6);
    EXPECT_LE(r.value, -0.01);
  } else {
    EXPECT_EQ(r.status, TARVEX_LUG_SOLVE_NO_SOLUTION);
  }
}

// Compression analysed as tension, asked for in the request: the load
// toward the base the lug takes is that toward its free end.
TEST(Solve, CheckSettingsReachEveryPoint) {
  tarvex_lug_inputs lug = WorkedLug();
  tarvex_lug_solve_request q =
      tarvex_lug_solve_default_request(Input("load_axial_in"), 0.0);
  const tarvex_lug_solve_result tension = tarvex_lug_solve(&lug, &q);
  ASSERT_EQ(tension.status, TARVEX_LUG_SOLVE_SOLVED);
  lug.load_axial_in = -20.0;
  q.lo = -tension.hi;
  q.hi = 0.0;
  const tarvex_lug_solve_result refused = tarvex_lug_solve(&lug, &q);
  EXPECT_EQ(refused.status, TARVEX_LUG_SOLVE_NO_SOLUTION);
  q.check_options.compression = TARVEX_LUG_COMPRESSION_AS_TENSION;
  const tarvex_lug_solve_result as_tension = tarvex_lug_solve(&lug, &q);
  ASSERT_EQ(as_tension.status, TARVEX_LUG_SOLVE_SOLVED);
  EXPECT_EQ(as_tension.value, -tension.value);
  EXPECT_TRUE(tarvex_lug_has_finding(
      &as_tension.check, TARVEX_LUG_FINDING_COMPRESSION_ANALYSED_AS_TENSION));
}

// What a bad request says of itself: the input and its rule as asked, the
// range as given, no value, the check of no lug; a missing lug or request
// is input -1.
TEST(Solve, BadRequestDescribesItself) {
  const tarvex_lug_inputs lug = WorkedLug();
  const tarvex_lug_solve_result r = Solve(lug, "load_axial_in", 0.0, 5.0, 1.0);
  EXPECT_EQ(r.status, TARVEX_LUG_SOLVE_BAD_REQUEST);
  EXPECT_EQ(r.input, Input("load_axial_in"));
  EXPECT_EQ(r.rule, TARVEX_LUG_SOLVE_NEAREST_ZERO);
  EXPECT_EQ(r.lo, 5.0);
  EXPECT_EQ(r.hi, 1.0);
  EXPECT_EQ(r.check.status, TARVEX_LUG_STATUS_INVALID_INPUT);
  EXPECT_TRUE(std::isnan(r.check.margin) && std::isnan(r.check.reserve_factor));
  const tarvex_lug_solve_request q = tarvex_lug_solve_default_request(Input("thickness"), 0.0);
  const tarvex_lug_solve_result none = tarvex_lug_solve(nullptr, &q);
  EXPECT_EQ(none.input, -1);
  EXPECT_EQ(none.rule, -1);
  EXPECT_EQ(tarvex_lug_solve_rule_of(-1), -1);
  EXPECT_EQ(tarvex_lug_solve_rule_of(17), -1);
}

// A solution and a miss say what they rest on: the input, the checks run,
// the check at the value (at lo for a miss, with its governing mode none).
TEST(Solve, ResultsCarryTheirCheck) {
  const tarvex_lug_inputs lug = WorkedLug();
  const tarvex_lug_solve_result solved = Solve(lug, "thickness", 0.0);
  ASSERT_EQ(solved.status, TARVEX_LUG_SOLVE_SOLVED);
  EXPECT_EQ(solved.input, Input("thickness"));
  EXPECT_GT(solved.evaluations, 2);
  EXPECT_GT(solved.iterations, 0);
  EXPECT_EQ(solved.jump, 0);
  EXPECT_EQ(solved.check.inputs.thickness, solved.value);

  const tarvex_lug_solve_result miss = Solve(lug, "thickness", 50.0, 0.1, 2.0);
  ASSERT_EQ(miss.status, TARVEX_LUG_SOLVE_NO_SOLUTION);
  EXPECT_EQ(miss.input, Input("thickness"));
  EXPECT_EQ(miss.governing, TARVEX_LUG_GOVERNING_NONE);
  EXPECT_EQ(miss.check.inputs.thickness, 0.1);
  EXPECT_EQ(miss.check.margin, miss.margin_lo);
  EXPECT_GT(miss.evaluations, 2);
}

// Where the basis changes (ftu = 1.304 fty) the transverse factor comes off
// another curve and the margin steps: a target inside the step is met by a
// jump between neighbouring doubles, said so.
TEST(Solve, JumpAcrossABasisChange) {
  tarvex_lug_inputs lug = WorkedLug();
  lug.load_axial_in = 5.0;  // the transverse mode governs
  lug.load_transverse_in = 30.0;
  const double switch_at = 100.0 / 1.304;
  const double below = CheckedMargin(lug, "fty", switch_at * (1 - 1e-6));
  const double above = CheckedMargin(lug, "fty", switch_at * (1 + 1e-6));
  ASSERT_GT(std::fabs(above - below), 1e-3) << below << " " << above;
  const tarvex_lug_solve_result r =
      Solve(lug, "fty", (below + above) / 2, switch_at * 0.99, switch_at * 1.01);
  ASSERT_EQ(r.status, TARVEX_LUG_SOLVE_SOLVED);
  EXPECT_EQ(r.jump, 1);
  EXPECT_NEAR(r.value, switch_at, 1e-9 * switch_at);
}

// Two crossings either side of zero: a load takes the one nearer zero,
// whichever side it lies on; a size the least.
TEST(Solve, NearestZeroAcrossZero) {
  tarvex_lug_inputs lug = WorkedLug();
  lug.hole_offset_lateral = 0.1;  // the two sides differ
  lug.side_angle_2 = 20.0;
  const tarvex_lug_solve_result r = Solve(lug, "load_transverse_in", 0.0, -200.0, 200.0);
  ASSERT_EQ(r.status, TARVEX_LUG_SOLVE_SOLVED);
  EXPECT_EQ(r.crossings, 2);
  const tarvex_lug_solve_result up = Solve(lug, "load_transverse_in", 0.0, 0.0, 200.0);
  const tarvex_lug_solve_result down = Solve(lug, "load_transverse_in", 0.0, -200.0, 0.0);
  ASSERT_EQ(up.status, TARVEX_LUG_SOLVE_SOLVED);
  ASSERT_EQ(down.status, TARVEX_LUG_SOLVE_SOLVED);
  ASSERT_NE(std::fabs(up.value), std::fabs(down.value));
  EXPECT_EQ(r.value, std::fabs(up.value) < std::fabs(down.value) ? up.value : down.value);
}

// The scan: over a range spanning more than a factor 16 its points are
// spaced geometrically. Three points over D 0.1 .. 2.3 put the middle one at
// 0.48, inside the window 0.345 .. 1.7 where the worked lug meets a zero
// margin, and both crossings are found; over 0.05 .. 2.3 the middle one is
// 0.34, just outside it, and none is (an even scan would put it at 1.18,
// inside). Two points are the ends alone: two checks of the scan and the
// two of the ends reported.
TEST(Solve, ScanPointsAreWhereTheyAreSaidToBe) {
  const tarvex_lug_inputs lug = WorkedLug();
  tarvex_lug_solve_request q = tarvex_lug_solve_default_request(Input("hole_dia"), 0.0);
  q.scan_points = 3;
  q.lo = 0.1;
  q.hi = 2.3;
  const tarvex_lug_solve_result inside = tarvex_lug_solve(&lug, &q);
  ASSERT_EQ(inside.status, TARVEX_LUG_SOLVE_SOLVED);
  EXPECT_EQ(inside.crossings, 2);
  EXPECT_EQ(inside.value, Solve(lug, "hole_dia", 0.0, 0.1, 2.3).value);
  q.lo = 0.05;
  const tarvex_lug_solve_result outside = tarvex_lug_solve(&lug, &q);
  EXPECT_EQ(outside.status, TARVEX_LUG_SOLVE_NO_SOLUTION);
  EXPECT_EQ(outside.crossings, 0);
  EXPECT_EQ(outside.evaluations, 5);

  tarvex_lug_solve_request two = tarvex_lug_solve_default_request(Input("thickness"), 0.0);
  two.lo = 0.8;
  two.hi = 3.0;
  two.scan_points = 2;
  EXPECT_EQ(tarvex_lug_solve(&lug, &two).evaluations, 4);
  // The root finder, not bisection alone, narrows the bracket: a handful of
  // steps where 60 halvings of the doubles would be needed.
  const tarvex_lug_solve_result worked = Solve(lug, "thickness", 0.0);
  EXPECT_LE(worked.iterations, 20);
  EXPECT_GE(worked.iterations, 1);
}

// The same below zero: the worked lug by angle has a valley of margin near
// -50 degrees (0.5587), below a target of 0.58 from about -66 to -36. Three
// points over -89 .. -5 (a factor 17.8) are geometric, the middle one at
// -21.1, on the safe side: no crossing is seen. Over -89 .. -30 (a factor 3)
// they are even, the middle one at -59.5, in the valley: both crossings.
TEST(Solve, ScanPointsBelowZeroAreGeometricToo) {
  tarvex_lug_inputs lug = WorkedLug();
  lug.load_mode = TARVEX_LUG_LOAD_BY_MAGNITUDE;
  lug.load_magnitude_in = 21.5;
  lug.load_angle_in = 30;
  tarvex_lug_solve_request q = tarvex_lug_solve_default_request(Input("load_angle_in"), 0.58);
  q.scan_points = 3;
  q.lo = -89.0;
  q.hi = -5.0;
  const tarvex_lug_solve_result geometric = tarvex_lug_solve(&lug, &q);
  EXPECT_EQ(geometric.status, TARVEX_LUG_SOLVE_NO_SOLUTION);
  EXPECT_EQ(geometric.crossings, 0);
  // A factor of 890, the ends' product below 16: the middle point at -2.98.
  q.hi = -0.1;
  EXPECT_EQ(tarvex_lug_solve(&lug, &q).crossings, 0);
  q.hi = -5.0;
  // A target of 0.65 puts -21.1 (0.647) below it and both ends above: the
  // geometric middle point sees both crossings.
  q.target_margin = 0.65;
  const tarvex_lug_solve_result both = tarvex_lug_solve(&lug, &q);
  ASSERT_EQ(both.status, TARVEX_LUG_SOLVE_SOLVED);
  EXPECT_EQ(both.crossings, 2);
  EXPECT_LT(both.value, -80.0);
  q.target_margin = 0.58;
  q.hi = -30.0;
  const tarvex_lug_solve_result even = tarvex_lug_solve(&lug, &q);
  ASSERT_EQ(even.status, TARVEX_LUG_SOLVE_SOLVED);
  EXPECT_EQ(even.crossings, 2);
  EXPECT_LT(even.value, -60.0);  // the least of the two
  EXPECT_GT(even.value, -70.0);
}

// Within the method at another load: the edge is the last double without a
// warning, every time.
TEST(Solve, WithinMethodEdgeToTheDouble) {
  for (const double share : {0.2, 0.35, 0.5}) {
    tarvex_lug_inputs lug = WorkedLug();
    lug.load_axial_in = 20.0 * share;
    lug.load_transverse_in = 8.0 * share;
    tarvex_lug_solve_request q = tarvex_lug_solve_default_request(Input("thickness"), 0.0);
    q.within_method = 1;
    const tarvex_lug_solve_result r = tarvex_lug_solve(&lug, &q);
    ASSERT_EQ(r.status, TARVEX_LUG_SOLVE_SOLVED) << share;
    ASSERT_EQ(r.method_edge, 1) << share;
    EXPECT_EQ(r.iterations, 0);
    tarvex_lug_inputs at = lug;
    at.thickness = r.value;
    EXPECT_FALSE(tarvex_lug_has_finding(&r.check, TARVEX_LUG_FINDING_THIN_LUG));
    at.thickness = std::nextafter(r.value, 0.0);
    const tarvex_lug_check_result thinner = tarvex_lug_check(&at);
    EXPECT_TRUE(tarvex_lug_has_finding(&thinner, TARVEX_LUG_FINDING_THIN_LUG)) << share;
  }
}

// Where the margin stays on one side of the target up to the edge of the
// method, there is no crossing: a hole that grows until it breaks out, with
// the margin above a target of -1.5 all along (a margin is above -1), gives
// no solution, not the edge.
TEST(Solve, NoCrossingAtTheEdgeOfTheMethod) {
  const tarvex_lug_inputs lug = WorkedLug();
  const tarvex_lug_solve_result r = Solve(lug, "hole_dia", -1.5, 1.0, 2.6);
  EXPECT_EQ(r.status, TARVEX_LUG_SOLVE_NO_SOLUTION);
  EXPECT_EQ(r.status_hi, TARVEX_LUG_STATUS_INVALID_INPUT);
  EXPECT_EQ(r.crossings, 0);
}

// A jump measured between the two neighbouring doubles themselves: a
// target exactly between their margins is met by a jump.
TEST(Solve, JumpBetweenNeighbours) {
  tarvex_lug_inputs lug = WorkedLug();
  lug.load_axial_in = 5.0;
  lug.load_transverse_in = 30.0;
  const double switch_at = 100.0 / 1.304;
  const double below = CheckedMargin(lug, "fty", switch_at * (1 - 1e-6));
  const double above = CheckedMargin(lug, "fty", switch_at * (1 + 1e-6));
  const tarvex_lug_solve_result first =
      Solve(lug, "fty", (below + above) / 2, switch_at * 0.99, switch_at * 1.01);
  ASSERT_EQ(first.status, TARVEX_LUG_SOLVE_SOLVED);
  const double other = first.direction > 0 ? std::nextafter(first.value, 0.0)
                                           : std::nextafter(first.value, 1e300);
  const double mid = (CheckedMargin(lug, "fty", first.value) + CheckedMargin(lug, "fty", other)) / 2;
  const tarvex_lug_solve_result r = Solve(lug, "fty", mid, switch_at * 0.99, switch_at * 1.01);
  ASSERT_EQ(r.status, TARVEX_LUG_SOLVE_SOLVED);
  EXPECT_EQ(r.jump, 1);
  EXPECT_EQ(r.value, first.value);
}

// An unchecked pocket inside a bracket: by angle, 90 .. 270 degrees is
// compression, outside the method, between two checked ends. The bracket
// is split around it and the crossing found in the checked part on either
// side, the same as a solve over that part alone. An asymmetric lug, so
// that the margins at +-60 degrees differ.
TEST(Solve, PocketInsideABracketIsSplitAround) {
  tarvex_lug_inputs lug = WorkedLug();
  lug.side_angle_1 = 4;
  lug.side_angle_2 = 16;
  lug.hole_offset_lateral = 0.08;
  lug.load_mode = TARVEX_LUG_LOAD_BY_MAGNITUDE;
  lug.load_magnitude_in = 21.5;
  lug.load_angle_in = 30;
  struct Row {
    double lo, hi, target, part_lo, part_hi;
  } rows[] = {
      {60.0, 300.0, 0.565, 60.0, 90.0},   // the crossing left of the pocket
      {80.0, 300.0, 0.6, 270.0, 300.0},   // and right of it
  };
  for (const Row& row : rows) {
    tarvex_lug_solve_request q =
        tarvex_lug_solve_default_request(Input("load_angle_in"), row.target);
    q.lo = row.lo;
    q.hi = row.hi;
    q.scan_points = 2;
    const tarvex_lug_solve_result r = tarvex_lug_solve(&lug, &q);
    ASSERT_EQ(r.status, TARVEX_LUG_SOLVE_SOLVED) << row.lo;
    EXPECT_EQ(r.crossings, 1);
    EXPECT_EQ(r.check.status, TARVEX_LUG_STATUS_CHECKED);
    q.lo = row.part_lo;
    q.hi = row.part_hi;
    q.scan_points = 0;
    const tarvex_lug_solve_result part = tarvex_lug_solve(&lug, &q);
    ASSERT_EQ(part.status, TARVEX_LUG_SOLVE_SOLVED);
    EXPECT_EQ(r.value, part.value) << row.lo;
  }
}

// The margin exactly on the target over a plateau: with the caller's
// factors and ftu <= 1.304 fty every allowable is on ftu, so the margin does
// not move with fty; below the switch (1.304 fty = ftu) it falls. The
// solution is the least fty that meets the plateau's margin: the double
// below it misses it, and it lies at the switch.
TEST(Solve, PlateauOnTheTargetEndsAtItsEdge) {
  tarvex_lug_inputs lug = WorkedLug();
  lug.k_override_mode = 1;
  lug.kbr_override = 1.2;
  lug.kt_override = 0.7;
  lug.ktr_override = 0.9;
  const double plateau = CheckedMargin(lug, "fty", 90.0);
  ASSERT_EQ(CheckedMargin(lug, "fty", 80.0), plateau);
  const double switch_at = 100.0 / 1.304;
  for (const int32_t points : {2, 3, 5, 64}) {
    tarvex_lug_solve_request q = tarvex_lug_solve_default_request(Input("fty"), plateau);
    q.lo = 50.0;
    q.hi = 100.0;
    q.scan_points = points;
    const tarvex_lug_solve_result r = tarvex_lug_solve(&lug, &q);
    ASSERT_EQ(r.status, TARVEX_LUG_SOLVE_SOLVED) << points;
    EXPECT_EQ(r.margin, plateau) << points;
    EXPECT_LT(CheckedMargin(lug, "fty", std::nextafter(r.value, 0.0)), plateau) << points;
    EXPECT_NEAR(r.value, switch_at, 1e-12 * switch_at) << points;
  }
}

TEST(StudyInputs, NamesRulesAndDefaultRanges) {
  EXPECT_EQ(tarvex_lug_study_input_from_name("thickness"), 10);
  EXPECT_EQ(tarvex_lug_study_input_from_name("load_magnitude_in"), 18);
  EXPECT_EQ(tarvex_lug_study_input_from_name("load_mode"), -1);
  EXPECT_EQ(tarvex_lug_study_input_from_name(nullptr), -1);
  EXPECT_STREQ(tarvex_lug_study_input_name(8), "hole_dia");
  EXPECT_EQ(tarvex_lug_study_input_name(17), nullptr);
  EXPECT_EQ(tarvex_lug_solve_rule_of(Input("load_axial_in")),
            TARVEX_LUG_SOLVE_NEAREST_ZERO);
  EXPECT_EQ(tarvex_lug_solve_rule_of(Input("thickness")),
            TARVEX_LUG_SOLVE_LEAST_VALUE);

  const tarvex_lug_inputs lug = WorkedLug();
  double lo = 0.0;
  double hi = 0.0;
  ASSERT_EQ(tarvex_lug_study_default_range(&lug, Input("thickness"), &lo, &hi), 1);
  EXPECT_EQ(lo, 0.5 / 64.0);
  EXPECT_EQ(hi, 0.5 * 64.0);
  ASSERT_EQ(tarvex_lug_study_default_range(&lug, Input("hole_offset_axial"), &lo, &hi), 1);
  EXPECT_EQ(lo, -1.2);
  EXPECT_EQ(hi, 1.2);
  // Every studied input's range when none is given.
  struct Range {
    const char* name;
    double lo, hi;
  } ranges[] = {
      {"ftu", 100.0 / 64.0, 100.0 * 64.0},
      {"fty", 72.0 / 64.0, 72.0 * 64.0},
      {"hole_dia", 1.0 / 64.0, 64.0},
      {"head_radius", 1.2 / 64.0, 1.2 * 64.0},
      {"hole_offset_lateral", -1.2, 1.2},
      {"side_angle_1", -89.0, 89.0},
      {"side_angle_2", -89.0, 89.0},
      {"margin_factor_1", 1.15 / 64.0, 1.15 * 64.0},
      {"margin_factor_2", 1.1 / 64.0, 1.1 * 64.0},
      {"load_axial_in", 0.0, 64.0 * std::hypot(20.0, 8.0)},
      {"load_transverse_in", 0.0, 64.0 * std::hypot(20.0, 8.0)},
  };
  for (const Range& r : ranges) {
    ASSERT_EQ(tarvex_lug_study_default_range(&lug, Input(r.name), &lo, &hi), 1) << r.name;
    EXPECT_EQ(lo, r.lo) << r.name;
    EXPECT_EQ(hi, r.hi) << r.name;
  }
  tarvex_lug_inputs by_angle = lug;
  by_angle.load_mode = TARVEX_LUG_LOAD_BY_MAGNITUDE;
  by_angle.load_magnitude_in = 21.5;
  by_angle.load_angle_in = 30.0;
  ASSERT_EQ(tarvex_lug_study_default_range(&by_angle, Input("load_angle_in"), &lo, &hi), 1);
  EXPECT_EQ(lo, -180.0);
  EXPECT_EQ(hi, 180.0);
  ASSERT_EQ(tarvex_lug_study_default_range(&by_angle, Input("load_magnitude_in"), &lo, &hi), 1);
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 64.0 * 21.5);
  tarvex_lug_inputs side_1 = lug;
  side_1.load_transverse_in = -8.0;
  ASSERT_EQ(tarvex_lug_study_default_range(&side_1, Input("load_transverse_in"), &lo, &hi), 1);
  EXPECT_EQ(lo, -64.0 * std::hypot(20.0, 8.0));
  EXPECT_EQ(hi, 0.0);
  // The axial component's range is on the tension side whatever its sign.
  side_1.load_axial_in = -20.0;
  ASSERT_EQ(tarvex_lug_study_default_range(&side_1, Input("load_axial_in"), &lo, &hi), 1);
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 64.0 * std::hypot(20.0, 8.0));

  // No load at all: a unit load's range; a small one its own.
  tarvex_lug_inputs unloaded = lug;
  unloaded.load_axial_in = unloaded.load_transverse_in = 0.0;
  ASSERT_EQ(tarvex_lug_study_default_range(&unloaded, Input("load_axial_in"), &lo, &hi), 1);
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 64.0);
  tarvex_lug_inputs small = lug;
  small.load_axial_in = 0.5;
  small.load_transverse_in = 0.0;
  ASSERT_EQ(tarvex_lug_study_default_range(&small, Input("load_axial_in"), &lo, &hi), 1);
  EXPECT_EQ(hi, 32.0);
  // An offset within a head radius below 1.
  tarvex_lug_inputs little = lug;
  little.head_radius = 0.8;
  ASSERT_EQ(tarvex_lug_study_default_range(&little, Input("hole_offset_axial"), &lo, &hi), 1);
  EXPECT_EQ(lo, -0.8);
  EXPECT_EQ(hi, 0.8);
  little.head_radius = 0.0;
  EXPECT_EQ(tarvex_lug_study_default_range(&little, Input("hole_offset_axial"), &lo, &hi), 0);
  EXPECT_EQ(tarvex_lug_study_default_range(nullptr, Input("thickness"), &lo, &hi), 0);
  EXPECT_TRUE(std::isnan(lo) && std::isnan(hi));

  tarvex_lug_inputs zero = lug;
  zero.thickness = 0.0;
  EXPECT_EQ(tarvex_lug_study_default_range(&zero, Input("thickness"), &lo, &hi), 0);
  EXPECT_TRUE(std::isnan(lo));
}

}  // namespace
