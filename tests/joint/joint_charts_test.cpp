// The joint's two charts: the library's tables read back against the
// reading they were transcribed from (exactly, at every point) and against
// the other, independent reading of the same published figures (within the
// stated agreement of the two readings).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tarvex/lug_joint.h"
#include "test_util.h"

namespace {

using tarvex_test::kInf;
using tarvex_test::kNaN;

std::string DataPath(const char* name) {
  return std::string(TARVEX_JOINT_DATA_DIR) + "/" + name;
}

std::vector<std::vector<std::string>> CsvRows(const char* name) {
  std::ifstream in(DataPath(name));
  EXPECT_TRUE(in.good()) << DataPath(name);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream row(line);
    std::string cell;
    while (std::getline(row, cell, ',')) cells.push_back(cell);
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    rows.push_back(cells);
  }
  return rows;
}

double Number(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  EXPECT_EQ(*end, '\0') << "not a number: " << text;
  return value;
}

// A peaking chart reading: gamma at (x, r) per cell, "x/2" on the line,
// empty where no curve is drawn.
struct Cell {
  double r;
  double x;
  std::string text;
};

std::vector<Cell> PeakingCells(const char* name) {
  const auto rows = CsvRows(name);
  std::vector<Cell> cells;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    for (std::size_t j = 1; j < rows[0].size(); ++j) {
      const std::string text = j < rows[i].size() ? rows[i][j] : "";
      cells.push_back({Number(rows[i][0]), Number(rows[0][j]), text});
    }
  }
  return cells;
}

double Gamma(double x, double r) {
  double gamma = -1.0;
  EXPECT_EQ(tarvex_lug_peaking_factor(x, r, &gamma), 1) << x << " " << r;
  return gamma;
}

TEST(PeakingChart, EveryPointOfTheFineReadingExactlyAndNoCurveWhereNoneIsDrawn) {
  const auto cells = PeakingCells("peaking_factor_reading_b.csv");
  ASSERT_EQ(cells.size(), 12u * 16u);
  for (const Cell& c : cells) {
    double gamma = -1.0;
    const int read = tarvex_lug_peaking_factor(c.x, c.r, &gamma);
    if (c.text.empty()) {
      EXPECT_EQ(read, 0) << c.x << " " << c.r;
      EXPECT_TRUE(std::isnan(gamma));
    } else if (c.text == "x/2") {
      EXPECT_EQ(gamma, c.x / 2.0) << c.x << " " << c.r;
    } else {
      EXPECT_EQ(gamma, Number(c.text)) << c.x << " " << c.r;
    }
  }
}

TEST(PeakingChart, HalfWayBetweenPointsAndCurvesIsTheMeanOfTheFineReading) {
  const auto cells = PeakingCells("peaking_factor_reading_b.csv");
  auto value = [&](std::size_t i) {
    return cells[i].text == "x/2" ? cells[i].x / 2.0 : Number(cells[i].text);
  };
  for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
    // Along a curve: the next cell in the row.
    if ((i + 1) % 16 != 0 && !cells[i].text.empty() &&
        !cells[i + 1].text.empty()) {
      const double mid = Gamma((cells[i].x + cells[i + 1].x) / 2.0, cells[i].r);
      EXPECT_NEAR(mid, (value(i) + value(i + 1)) / 2.0, 1e-15);
    }
    // Across curves: the same x on the next curve.
    if (i + 16 < cells.size() && !cells[i].text.empty() &&
        !cells[i + 16].text.empty()) {
      const double mid = Gamma(cells[i].x, (cells[i].r + cells[i + 16].r) / 2.0);
      EXPECT_NEAR(mid, (value(i) + value(i + 16)) / 2.0, 1e-15);
    }
  }
  // Between the last curve (r 0.50) and the line gamma = x/2 from r 0.55.
  EXPECT_NEAR(Gamma(0.95, 0.525), (0.530 + 0.475) / 2.0, 1e-15);
}

TEST(PeakingChart, AgreesWithTheCoarseReadingWithinTheStatedAccuracy) {
  // The two readings agree to 0.0024 on average and 0.015 at most; the fine
  // one is stated to +-0.01 on solid and +-0.02 on dashed branches.
  const auto cells = PeakingCells("peaking_factor_reading_a.csv");
  double sum = 0.0;
  double worst = 0.0;
  int compared = 0;
  for (const Cell& c : cells) {
    if (c.text.empty()) continue;  // a gap in the coarse reading
    const double expected = c.text == "x/2" ? c.x / 2.0 : Number(c.text);
    const double difference = std::fabs(Gamma(c.x, c.r) - expected);
    EXPECT_LE(difference, 0.02) << "x " << c.x << " r " << c.r;
    sum += difference;
    worst = std::max(worst, difference);
    ++compared;
  }
  EXPECT_GT(compared, 80);
  EXPECT_LE(sum / compared, 0.003);
  EXPECT_LE(worst, 0.0155);
}

TEST(PeakingChart, NoReadingOutsideTheChart) {
  struct Case {
    double x, r;
  };
  for (const Case c : {Case{0.449, 0.3}, Case{1.951, 0.3}, Case{1.0, 0.039},
                       Case{1.0, 0.05}, Case{0.96, 0.04}, Case{kNaN, 0.3},
                       Case{1.0, kNaN}, Case{kInf, 0.3}, Case{1.0, -kInf},
                       Case{2.0, 3.0}}) {
    double gamma = 0.0;
    EXPECT_EQ(tarvex_lug_peaking_factor(c.x, c.r, &gamma), 0) << c.x << " " << c.r;
    EXPECT_TRUE(std::isnan(gamma));
  }
  // The line gamma = x/2 from r 0.55 on, to any r, over the chart's x.
  EXPECT_EQ(Gamma(1.2345, 0.55), 1.2345 / 2.0);
  EXPECT_EQ(Gamma(0.45, 1e6), 0.225);
  EXPECT_EQ(Gamma(1.95, kInf), 0.975);
  // Short of its stop the r 0.04 curve reads between 0.04 and 0.06.
  EXPECT_NEAR(Gamma(0.95, 0.05), (0.985 + 0.966) / 2.0, 1e-15);
  EXPECT_EQ(tarvex_lug_peaking_factor(1.0, 0.3, nullptr), 1);
}

struct YieldPoint {
  double x;
  double c;
};

TEST(YieldFactorChart, EveryPointOfTheFineReadingExactlyAndTheCoarseOneWithinItsResolution) {
  const auto rows = CsvRows("yield_factor_c.csv");
  ASSERT_EQ(rows.size(), 26u);  // header and 25 points
  std::vector<YieldPoint> points;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    points.push_back({Number(rows[i][0]), Number(rows[i][1])});
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    double c = 0.0;
    ASSERT_EQ(tarvex_lug_yield_factor(points[i].x, &c), 1);
    EXPECT_EQ(c, points[i].c) << points[i].x;
    if (i + 1 < points.size()) {
      tarvex_lug_yield_factor((points[i].x + points[i + 1].x) / 2.0, &c);
      EXPECT_NEAR(c, (points[i].c + points[i + 1].c) / 2.0, 1e-15);
    }
  }
  // The coarse reading, kept in the file's comment line: the two agree to
  // 0.0043, within the coarse one's 0.005 of two decimals.
  const YieldPoint coarse[] = {{1.10, 1.10}, {1.20, 1.09}, {1.30, 1.08},
                               {1.40, 1.05}, {1.52, 1.03}, {1.60, 1.01},
                               {1.75, 0.98}, {2.02, 0.92}, {2.25, 0.87},
                               {2.52, 0.81}, {2.75, 0.76}, {2.95, 0.72}};
  for (const YieldPoint& p : coarse) {
    double c = 0.0;
    ASSERT_EQ(tarvex_lug_yield_factor(p.x, &c), 1);
    EXPECT_LE(std::fabs(c - p.c), 0.005) << p.x;
  }
}

TEST(YieldFactorChart, OneTenUpToXOneTenAndNoReadingAboveThree) {
  double c = 0.0;
  for (const double x : {1.10, 1.0, 0.3, 0.0}) {
    ASSERT_EQ(tarvex_lug_yield_factor(x, &c), 1) << x;
    EXPECT_EQ(c, 1.10);
  }
  ASSERT_EQ(tarvex_lug_yield_factor(3.0, &c), 1);
  EXPECT_EQ(c, 0.710);
  for (const double x : {3.0000001, 4.0, kInf, kNaN}) {
    c = 0.0;
    EXPECT_EQ(tarvex_lug_yield_factor(x, &c), 0) << x;
    EXPECT_TRUE(std::isnan(c));
  }
}

}  // namespace
