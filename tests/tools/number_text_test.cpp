// The one rule for the numbers the tool writes, per reader: the machine's
// forms (CSV, JSON) read back to the same double, the forms a person reads
// have six significant digits, ASCII in a terminal and the minus and
// infinity signs on a page.
#include "lug_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using tarvex_cli::JsonNumber;
using tarvex_cli::PageNumber;
using tarvex_cli::RoundTrip;
using tarvex_cli::SignedPageNumber;
using tarvex_cli::SignedTextNumber;
using tarvex_cli::TextNumber;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSubnormal = std::numeric_limits<double>::denorm_min();

TEST(NumberText, OneRulePerReader) {
  const struct {
    double value;
    const char* csv;
    const char* json;
    const char* text;
    const char* signed_text;
    const char* page;
    const char* signed_page;
  } cases[] = {
      {kNaN, "NaN", "\"NaN\"", "NaN", "NaN", "NaN", "NaN"},
      {-kNaN, "NaN", "\"NaN\"", "NaN", "NaN", "NaN", "NaN"},
      {kInf, "Infinity", "\"Infinity\"", "Infinity", "+Infinity", "∞", "+∞"},
      {-kInf, "-Infinity", "\"-Infinity\"", "-Infinity", "-Infinity", "−∞", "−∞"},
      {0.0, "0", "0", "0", "+0", "0", "+0"},
      {-0.0, "-0", "-0.0", "0", "+0", "0", "+0"},
      {kSubnormal, "5e-324", "5e-324", "4.94066e-324", "+4.94066e-324", "4.94066e-324",
       "+4.94066e-324"},
      {-kSubnormal, "-5e-324", "-5e-324", "-4.94066e-324", "-4.94066e-324", "−4.94066e-324",
       "−4.94066e-324"},
      {1e300, "1e+300", "1e+300", "1e+300", "+1e+300", "1e+300", "+1e+300"},
      {-1e-300, "-1e-300", "-1e-300", "-1e-300", "-1e-300", "−1e-300", "−1e-300"},
      {0.1 + 0.2, "0.30000000000000004", "0.30000000000000004", "0.3", "+0.3", "0.3", "+0.3"},
      {-0.5531274, "-0.5531274", "-0.5531274", "-0.553127", "-0.553127", "−0.553127",
       "−0.553127"},
      {-1234567.0, "-1234567", "-1234567", "-1.23457e+06", "-1.23457e+06", "−1.23457e+06",
       "−1.23457e+06"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.csv);
    EXPECT_EQ(RoundTrip(c.value), c.csv);
    EXPECT_EQ(JsonNumber(c.value), c.json);
    EXPECT_EQ(TextNumber(c.value), c.text);
    EXPECT_EQ(SignedTextNumber(c.value), c.signed_text);
    EXPECT_EQ(PageNumber(c.value), c.page);
    EXPECT_EQ(SignedPageNumber(c.value), c.signed_page);
  }
}

TEST(NumberText, MachineFormsReadBackBitForBit) {
  for (const double v : {-0.0, kSubnormal, -kSubnormal, 1e300, -1e-300, 1e100, -1e-100,
                         std::numeric_limits<double>::max(), -0.1, 2.5}) {
    const std::string text = RoundTrip(v);
    const double back = std::strtod(text.c_str(), nullptr);
    EXPECT_EQ(std::signbit(back), std::signbit(v)) << text;
    EXPECT_EQ(back, v) << text;
  }
}

}  // namespace
