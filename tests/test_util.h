// Comparison helpers shared by the tests.
#ifndef TARVEX_TESTS_TEST_UTIL_H
#define TARVEX_TESTS_TEST_UTIL_H

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tarvex_test {

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Distance in units in the last place between two finite doubles of any
// sign; NaN against anything is "infinitely" far unless both are NaN.
inline std::uint64_t UlpDistance(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) {
    return (std::isnan(a) && std::isnan(b)) ? 0 : UINT64_MAX;
  }
  if (a == b) return 0;  // also +0 against -0
  auto ordered = [](double v) {
    const auto bits = std::bit_cast<std::int64_t>(v);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
  };
  const std::int64_t ia = ordered(a);
  const std::int64_t ib = ordered(b);
  return ia > ib ? static_cast<std::uint64_t>(ia) - static_cast<std::uint64_t>(ib)
                 : static_cast<std::uint64_t>(ib) - static_cast<std::uint64_t>(ia);
}

// A few ulps: what one correctly or nearly correctly rounded elementary
// function (sin, cos, tan, asin, atan, sqrt, pow) may differ by.
inline constexpr std::uint64_t kElementaryUlps = 4;

inline ::testing::AssertionResult WithinUlps(double actual, double expected,
                                             std::uint64_t ulps) {
  const std::uint64_t d = UlpDistance(actual, expected);
  if (d <= ulps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << std::hexfloat << actual << " vs expected " << expected
         << std::defaultfloat << " (" << actual << " vs " << expected
         << "), " << d << " ulps apart, allowed " << ulps;
}

// Same bits: exact equality that also tells -0.0 from 0.0 and compares NaN
// payloads.
inline ::testing::AssertionResult SameBits(double actual, double expected) {
  if (std::bit_cast<std::uint64_t>(actual) ==
      std::bit_cast<std::uint64_t>(expected)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << std::hexfloat << actual << " vs expected " << expected;
}

// Equal as doubles, with NaN equal to NaN: for exact results that may be NaN.
inline ::testing::AssertionResult ExactOrBothNaN(double actual,
                                                 double expected) {
  if (actual == expected || (std::isnan(actual) && std::isnan(expected))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << std::hexfloat << actual << " vs expected " << expected
         << std::defaultfloat << " (" << actual << " vs " << expected << ")";
}

// Agreement to n significant digits, for worked values quoted to six digits.
inline ::testing::AssertionResult SignificantDigits(double actual,
                                                    double expected, int n) {
  const double tolerance =
      0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - n + 1);
  if (std::fabs(actual - expected) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << actual << " does not round to " << expected << " at " << n
         << " significant digits";
}

}  // namespace tarvex_test

#endif  // TARVEX_TESTS_TEST_UTIL_H
