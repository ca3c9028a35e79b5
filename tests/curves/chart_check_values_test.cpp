// Check values of the three design charts, read back through the exported
// factor functions.
//
// The points are kept apart from the library's tables, in text files under
// curves/data/ written in the charts' own form. Every point is read at its
// own abscissa, where the lookup must give the chart's ordinate, and half-way
// to the next point, where it must give the mean of the two; so any single
// ordinate or abscissa mistyped in the library's tables fails here.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tarvex/lug_bear_tarvex.h"
#include "test_util.h"

namespace {

using Tarvex::LugBearTarvex;
using tarvex_test::WithinUlps;

struct Point {
  double x;
  double y;
};
using Points = std::vector<Point>;

// A point read off its own abscissa is the chart ordinate itself. A reading
// weighted wholly onto one grid curve through the blend of two may differ by
// the rounding of that blend, a few ulps.
constexpr std::uint64_t kBlendUlps = 4;
// Half-way between two points: the interpolation weight 1/2 is itself formed
// from rounded abscissae, so the mean of the two ordinates within a few ulps.
constexpr std::uint64_t kMidpointUlps = 4;

std::string DataPath(const char* name) {
  return std::string(TARVEX_CHART_DATA_DIR) + "/" + name;
}

// Lines of a data file without comments and blank lines.
std::vector<std::string> DataLines(const char* name) {
  std::ifstream in(DataPath(name));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

// Decimal to double, correctly rounded, as the compiler reads a literal.
double Number(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  EXPECT_EQ(*end, '\0') << "not a number: " << text;
  return value;
}

// "x y" per line until a line that does not start with a digit.
Points TwoColumns(const std::vector<std::string>& lines, std::size_t& at) {
  Points points;
  for (; at < lines.size(); ++at) {
    std::istringstream row(lines[at]);
    std::string x, y;
    if (!(row >> x >> y) || !std::isdigit(static_cast<unsigned char>(x[0]))) {
      break;
    }
    points.push_back({Number(x), Number(y)});
  }
  return points;
}

// One net-tension curve: the grid node and its points.
struct GridCurve {
  double yield_node;
  double ductility_node;
  Points points;
};

std::vector<GridCurve> TensionChart() {
  std::vector<GridCurve> curves;
  double yield_node = std::numeric_limits<double>::quiet_NaN();
  for (const std::string& line : DataLines("tension_chart.txt")) {
    std::istringstream row(line);
    std::string first;
    row >> first;
    if (first == "yield") {
      std::string node;
      row >> node;
      yield_node = Number(node);
      continue;
    }
    GridCurve curve{yield_node, Number(first), {}};
    std::size_t count = 0;
    row >> count;
    std::string pair;
    while (row >> pair) {
      const std::size_t colon = pair.find(':');
      curve.points.push_back(
          {Number(pair.substr(0, colon)), Number(pair.substr(colon + 1))});
    }
    EXPECT_EQ(curve.points.size(), count) << line.substr(0, 40);
    curves.push_back(curve);
  }
  return curves;
}

// The chart lookup of `read` at every point and half-way to the next one,
// and just beside every point, where a lookup that is continuous at the join
// of two segments moves by no more than the steeper segment allows.
template <typename Read>
void CheckEveryPoint(const Points& points, const std::uint64_t on_point_ulps,
                     Read read, const std::string& what) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point& p = points[i];
    EXPECT_TRUE(WithinUlps(read(p.x), p.y, on_point_ulps))
        << what << ": point " << i + 1 << " at " << p.x;
    if (i + 1 == points.size()) continue;
    const Point& next = points[i + 1];
    const double mid_x = (p.x + next.x) / 2.0;
    const double mid_y = (p.y + next.y) / 2.0;
    EXPECT_TRUE(WithinUlps(read(mid_x), mid_y, on_point_ulps + kMidpointUlps))
        << what << ": half-way from point " << i + 1 << " at " << mid_x;
  }
  const double delta = 1e-9;
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    const Point& p = points[i];
    const double slope_before =
        std::fabs((p.y - points[i - 1].y) / (p.x - points[i - 1].x));
    const double slope_after =
        std::fabs((points[i + 1].y - p.y) / (points[i + 1].x - p.x));
    const double bound =
        std::fmax(slope_before, slope_after) * delta * 1.001 + 1e-15;
    EXPECT_LE(std::fabs(read(p.x - delta) - p.y), bound)
        << what << ": just below point " << i + 1;
    EXPECT_LE(std::fabs(read(p.x + delta) - p.y), bound)
        << what << ": just above point " << i + 1;
  }
}

TEST(ChartCheckValues, BearingCurveAtEveryPoint) {
  const std::vector<std::string> lines = DataLines("bearing_chart.txt");
  std::size_t at = 0;
  const Points chart = TwoColumns(lines, at);
  ASSERT_EQ(chart.size(), 40u) << "bearing chart not read from "
                               << DataPath("bearing_chart.txt");
  // Item 1 is the chart value itself: no percentage, no override, and the
  // short-edge scaling does not touch it.
  const auto kbr = [](double e_over_d) {
    return LugBearTarvex::Kbearing(e_over_d, 100, 80, 0, 0.5, 1, 0.25, 1, 1,
                                   1, 0, 0);
  };
  CheckEveryPoint(chart, 0, kbr, "bearing");
  // Held constant beyond both ends.
  EXPECT_EQ(kbr(0.25), chart.front().y);
  EXPECT_EQ(kbr(3.0), chart.back().y);
}

TEST(ChartCheckValues, TransverseCurvesAtEveryPoint) {
  const std::vector<std::string> lines = DataLines("transverse_chart.txt");
  ASSERT_EQ(lines.size(), 34u) << "transverse chart not read from "
                               << DataPath("transverse_chart.txt");
  ASSERT_EQ(lines[0], "curve ultimate");
  std::size_t at = 1;
  const Points ultimate = TwoColumns(lines, at);
  ASSERT_EQ(lines[at], "curve yield");
  ++at;
  const Points yield = TwoColumns(lines, at);
  ASSERT_EQ(ultimate.size(), 16u);
  ASSERT_EQ(yield.size(), 16u);

  // ftu 100 against 1.304 x 100 reports the ultimate curve; ftu 150 against
  // 130.4 reports the yield curve.
  const auto ktr = [](double ftu) {
    return [ftu](double hav_over_d) {
      return LugBearTarvex::KTran(1.2, hav_over_d, ftu, 100, 0, 0.7, 1, 0.25,
                                  1, 1, 1, 0, 0);
    };
  };
  CheckEveryPoint(ultimate, 0, ktr(100), "transverse ultimate");
  CheckEveryPoint(yield, 0, ktr(150), "transverse yield");
  // The ultimate reading also comes out times ftu on the yield basis.
  for (const Point& p : ultimate) {
    EXPECT_EQ(LugBearTarvex::KTran(1.2, p.x, 150, 100, 0, 0.7, 1, 0.25, 1, 1,
                                   2, 0, 0),
              p.y * 150)
        << "ultimate point at " << p.x << " on the yield basis";
  }
  EXPECT_EQ(ktr(100)(2.0), ultimate.back().y);
  EXPECT_EQ(ktr(150)(2.0), yield.back().y);
}

// A material on a grid node: ftu 60 with ductility_k2 1 and ductility_k1
// 60 / ductility node, fty = yield node x 60. Every quotient is of two exact
// integers and so rounds to the node's own decimal, which the test confirms
// through items 5 and 6. The node 0 takes an infinite ductility_k1.
struct NodeMaterial {
  double ftu, fty, k1;
};

NodeMaterial MaterialOn(double yield_node, double ductility_node) {
  const double k1 = ductility_node == 0.0
                        ? std::numeric_limits<double>::infinity()
                        : std::round(60.0 / ductility_node);
  return {60.0, std::round(60.0 * yield_node), k1};
}

TEST(ChartCheckValues, EachTensionCurveAtEveryPoint) {
  const std::vector<GridCurve> chart = TensionChart();
  ASSERT_EQ(chart.size(), 21u) << "tension chart not read from "
                               << DataPath("tension_chart.txt");
  std::size_t total = 0;
  for (const GridCurve& curve : chart) total += curve.points.size();
  EXPECT_EQ(total, 356u);

  for (const GridCurve& curve : chart) {
    const NodeMaterial m = MaterialOn(curve.yield_node, curve.ductility_node);
    const auto kt = [&m](double d_over_w, std::int32_t item) {
      return LugBearTarvex::KTension(d_over_w, m.ftu, m.fty, 0, 2, 1, 0.25,
                                     m.k1, 1, 1, 1, item, 0, 0);
    };
    ASSERT_EQ(kt(0.5, 5), curve.yield_node);
    ASSERT_EQ(kt(0.5, 6), curve.ductility_node);
    // A reading wholly on the upper node of a bracket leaves nothing to
    // round: yield node 1.0 tops the upper family and 0.8 the lower one,
    // ductility node 1.0 tops the last bracket. Every other node is the
    // lower end of its bracket and is blended in with weight 1.
    const bool exact = curve.yield_node != 0.6 && curve.ductility_node == 1.0;
    std::ostringstream what;
    what << "tension curve (" << curve.yield_node << ", "
         << curve.ductility_node << ")";
    CheckEveryPoint(curve.points, exact ? 0 : kBlendUlps,
                    [&kt](double d_over_w) { return kt(d_over_w, 1); },
                    what.str());
    EXPECT_EQ(kt(-0.5, 1), 0.0) << what.str();
    EXPECT_EQ(kt(1.5, 1), 1.0) << what.str();
  }
}

}  // namespace
