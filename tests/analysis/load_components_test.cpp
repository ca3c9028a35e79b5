/*
 * Checks how a load given either as magnitude and angle or as two components is resolved into all
 * four quantities. Mode 0 reads the first pair, mode 1 the second, and the other modes tested give
 * zeros. One test runs a table of cases through LoadComponents and uses the field table to decide,
 * by mode, whether a quantity must match to the bit or within a few ulps. The other repeats the
 * arithmetic at run time and demands identical bits, which fixes the order of operations.
 */
#include "analysis/load_components.h"

#include <cmath>
#include <cstdint>

#include "constants.h"
#include "test_util.h"

namespace {

using Tarvex::detail::kDegToRad;
using Tarvex::detail::kRadToDeg;
using Tarvex::detail::LoadComponents;
using Tarvex::detail::LoadResult;
using tarvex_test::kElementaryUlps;
using tarvex_test::kInf;
using tarvex_test::kNaN;
using tarvex_test::SameBits;
using tarvex_test::WithinUlps;

// Inputs the mode does not read: a NaN there would show if they were read.
constexpr double kUnread = kNaN;

// Rows are filled by position. The four numbers and the mode follow the argument order of
// LoadComponents.
struct LoadCase {
  const char* what;
  // Mode 0 uses magnitude and angle, mode 1 axial and transverse; rows put kUnread in the pair
  // that is not used.
  double magnitude, angle, axial, transverse;
  std::int32_t load_mode;
  // The values stand in the order axial, transverse, magnitude, angle, with the angle in degrees.
  LoadResult expected;
};

// The expected magnitude is nonzero only for a load strictly inside the first quadrant. In mode 0
// that needs a positive magnitude and an angle between 0 and 90, in mode 1 two positive
// components. Elsewhere it is 0 although the components remain: at 120 degrees the axial part is
// about -500 and the transverse part about 866.
const LoadCase kCases[] = {
    // Magnitude and angle.
    {"30 degrees", 1000, 30, kUnread, kUnread, 0,
     {866.0254037844387, 499.99999999999994, 1000, 30}},
    {"45 degrees", 1000, 45, kUnread, kUnread, 0,
     {707.1067811865476, 707.1067811865474, 1000, 45}},
    {"0 degrees: lower bound exclusive", 1000, 0, kUnread, kUnread, 0,
     {1000, 0, 0, 0}},
    {"90 degrees: upper bound exclusive, cos of 90 degrees is not 0", 1000,
     90, kUnread, kUnread, 0, {6.123233995736766e-14, 1000, 0, 90}},
    {"just inside the upper bound", 1000, 89.999, kUnread, kUnread, 0,
     {std::cos(89.999 * kDegToRad) * 1000, std::sin(89.999 * kDegToRad) * 1000,
      1000, 89.999}},
    {"120 degrees: out of quadrant, components keep their signs", 1000, 120,
     kUnread, kUnread, 0,
     {std::cos(120 * kDegToRad) * 1000, std::sin(120 * kDegToRad) * 1000, 0,
      120}},
    {"angle -0.0 passes unchanged", 1000, -0.0, kUnread, kUnread, 0,
     {1000, -0.0, 0, -0.0}},
    {"negative angle", 1000, -30, kUnread, kUnread, 0,
     {866.0254037844387, -499.99999999999994, 0, -30}},
    {"negative magnitude", -1000, 30, kUnread, kUnread, 0,
     {-866.0254037844387, -499.99999999999994, 0, 30}},
    {"infinite magnitude", kInf, 30, kUnread, kUnread, 0, {kInf, kInf, kInf, 30}},
    {"NaN angle: NaN components, no magnitude", 1000, kNaN, kUnread, kUnread,
     0, {kNaN, kNaN, 0, kNaN}},
    {"infinite angle", 1000, kInf, kUnread, kUnread, 0, {kNaN, kNaN, 0, kInf}},
    {"NaN magnitude", kNaN, 30, kUnread, kUnread, 0, {kNaN, kNaN, 0, 30}},
    // Components.
    {"components 800, 600", kUnread, kUnread, 800, 600, 1,
     {800, 600, 1000, 36.86989764584402}},
    {"components 3, 4", kUnread, kUnread, 3, 4, 1,
     {3, 4, 5, 53.13010235415598}},
    {"zero axial: angle 90, no magnitude", kUnread, kUnread, 0, 600, 1,
     {0, 600, 0, 90}},
    {"negative zero axial: quotient -inf, angle -90", kUnread, kUnread, -0.0,
     600, 1, {-0.0, 600, 0, -90}},
    {"zero transverse: angle 0, no magnitude", kUnread, kUnread, 800, 0, 1,
     {800, 0, 0, 0}},
    {"second quadrant: principal arctangent", kUnread, kUnread, -800, 600, 1,
     {-800, 600, 0, -36.86989764584402}},
    {"third quadrant: principal arctangent", kUnread, kUnread, -800, -600, 1,
     {-800, -600, 0, 36.86989764584402}},
    {"both zero: angle NaN", kUnread, kUnread, 0, 0, 1, {0, 0, 0, kNaN}},
    {"infinite axial", kUnread, kUnread, kInf, 600, 1, {kInf, 600, kInf, 0}},
    {"NaN transverse", kUnread, kUnread, 800, kNaN, 1, {800, kNaN, 0, kNaN}},
    // No load.
    {"load_mode 2", 1000, 30, 800, 600, 2, {0, 0, 0, 0}},
    {"load_mode -1", 1000, 30, 800, 600, -1, {0, 0, 0, 0}},
    {"load_mode 2 with NaN inputs", kNaN, kNaN, kNaN, kNaN, 2, {0, 0, 0, 0}},
};

// Describes one quantity of the result through a pointer to member, so a single loop can check all
// four and name the one that differs.
struct Field {
  const char* name;
  double LoadResult::*member;
  bool elementary_in_mode_0;  // through sin or cos when magnitude and angle given
  bool elementary_in_mode_1;  // through sqrt or atan when components given
};

// The flags mirror each other: the pair given in a mode is passed on or zeroed and has to be
// exact, while the pair computed from it may differ by rounding in the library functions.
constexpr Field kFields[] = {
    {"load_axial", &LoadResult::load_axial, true, false},
    {"load_transverse", &LoadResult::load_transverse, true, false},
    {"load_magnitude", &LoadResult::load_magnitude, false, true},
    {"load_angle", &LoadResult::load_angle, false, true},
};

TEST(LoadComponents, ResolvesEveryCase) {
  for (const LoadCase& c : kCases) {
    const LoadResult got = LoadComponents(c.magnitude, c.angle, c.axial,
                                          c.transverse, c.load_mode);
    for (const Field& f : kFields) {
      // For modes other than 0 and 1 this stays false, so their zeros are compared by bits and a
      // -0.0 would fail.
      const bool elementary = (c.load_mode == 0 && f.elementary_in_mode_0) ||
                              (c.load_mode == 1 && f.elementary_in_mode_1);
      const double actual = got.*f.member;
      const double expected = c.expected.*f.member;
      // The exact branch also accepts two NaNs with different bits, since only being NaN matters
      // there.
      if (elementary) {
        EXPECT_TRUE(WithinUlps(actual, expected, kElementaryUlps))
            << c.what << ": " << f.name;
      } else {
        // Passed through or zero: the same bits, sign of zero included.
        EXPECT_TRUE(SameBits(actual, expected) ||
                    (std::isnan(actual) && std::isnan(expected)))
            << c.what << ": " << f.name;
      }
    }
  }
}

TEST(LoadComponents, FollowsTheOrderOfArithmetic) {
  // Exactly as formed: one multiplication into radians, the trigonometric
  // factor times the magnitude, the arctangent of the quotient times the
  // conversion factor, the root of the sum of squares.
  // volatile: evaluated at run time by the same functions as the library,
  // not folded at compile time.
  volatile double angle_in = 23.85;
  // The value is not a binary fraction, so the products round and a different grouping can show in
  // the last bit.
  volatile double magnitude_in = 2.385;
  // Each volatile is read once into a constant, so the library call and the expected expression
  // work on the same value.
  const double angle = angle_in;
  const double magnitude = magnitude_in;
  const LoadResult polar = LoadComponents(magnitude, angle, 0, 0, 0);
  // The cosine is taken first and then multiplied by the magnitude, in the same grouping as the
  // expected result.
  EXPECT_TRUE(SameBits(polar.load_axial,
                       std::cos(angle * kDegToRad) * magnitude));
  EXPECT_TRUE(SameBits(polar.load_transverse,
                       std::sin(angle * kDegToRad) * magnitude));

  // A pair whose root of the sum of squares differs from hypot's result.
  volatile double axial_in = 1.7;
  volatile double transverse_in = 2.3;
  const double axial = axial_in;
  const double transverse = transverse_in;
  const LoadResult parts = LoadComponents(0, 0, axial, transverse, 1);
  // About 2.860, the root of 2.89 + 5.29. Replacing the library's formula with hypot would fail
  // here, though the two differ only by rounding.
  EXPECT_TRUE(SameBits(parts.load_magnitude,
                       std::sqrt(axial * axial + transverse * transverse)));
  // About 53.5 degrees. The conversion is one multiplication after the arctangent; dividing by
  // kDegToRad instead could round differently.
  EXPECT_TRUE(SameBits(parts.load_angle,
                       std::atan(transverse / axial) * kRadToDeg));
}

}  // namespace
