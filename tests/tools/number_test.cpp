// The tool's number writer gives fmt's "{}" text, the shortest that reads
// back to the same double, for every layout: positional and exponent
// notation at the edges between them, integers with trailing zeros, the
// smallest and largest doubles, and a million drawn bit patterns.
#include "lug_number.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

std::string Written(double x) {
  char buffer[32];
  return std::string(buffer, tarvex_cli::WriteShortest(buffer, x));
}

TEST(WriteShortest, LaysOutEachKindOfNumber) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {-7.0, "-7"},
      {10.0, "10"},
      {1234.5, "1234.5"},
      {0.5, "0.5"},
      {0.0001, "0.0001"},
      {0.00012345, "0.00012345"},
      {0.00001, "1e-05"},
      {1.5e-05, "1.5e-05"},
      {1e15, "1000000000000000"},
      {9999999999999998.0, "9999999999999998"},
      {1e16, "1e+16"},
      {1.25e16, "1.25e+16"},
      {123456789012345680.0, "1.2345678901234568e+17"},
      {1.5e300, "1.5e+300"},
      {-2.5e-300, "-2.5e-300"},
      {0.1 + 0.2, "0.30000000000000004"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Written(c.value), c.text) << c.text;
    EXPECT_EQ(Written(c.value), fmt::format("{}", c.value)) << c.text;
  }
}

// Drawn finite doubles of every exponent, and short decimals such as a
// table holds: the text is fmt's and reads back to the same bits.
TEST(WriteShortest, AgreesWithFmtAndReadsBack) {
  std::mt19937_64 random(2385);
  std::uniform_int_distribution<int> digits(1, 17);
  std::uniform_int_distribution<int> exponent(-8, 20);
  for (int i = 0; i < 1000000; ++i) {
    double x;
    if (i % 2 == 0) {
      x = std::bit_cast<double>(random());
      if (!std::isfinite(x)) continue;
    } else {
      const int n = digits(random);
      const auto mantissa = static_cast<double>(random() % static_cast<std::uint64_t>(std::pow(10.0, n)));
      x = mantissa * std::pow(10.0, exponent(random) - n);
    }
    const std::string text = Written(x);
    ASSERT_EQ(text, fmt::format("{}", x)) << i;
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(x)) << text;
  }
}

}  // namespace
