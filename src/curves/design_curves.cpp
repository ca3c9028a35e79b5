// The design curves by name, for pictures and reports that draw the
// library's own data.
#include <array>
#include <cstddef>
#include <limits>
#include <span>
#include <string_view>

#include "curves/bearing_curve.h"
#include "curves/curve.h"
#include "curves/tension_curves.h"
#include "curves/transverse_curves.h"
#include "tarvex/lug_readings.h"

namespace {

using Tarvex::DesignCurve;
using namespace Tarvex::detail;

constexpr double kOffGrid = std::numeric_limits<double>::quiet_NaN();

// "tension_y<Y>_d<R>" with each node written to one decimal, as the chart
// labels them: "tension_y0.8_d0.4". 17 characters, no terminator.
using TensionName = std::array<char, 17>;

constexpr char Digit(int value) { return static_cast<char>('0' + value); }

constexpr TensionName NameOf(double yield_node, double ductility_node) {
  const int y = static_cast<int>(yield_node * 10.0 + 0.5);
  const int d = static_cast<int>(ductility_node * 10.0 + 0.5);
  return {'t', 'e', 'n', 's', 'i', 'o', 'n', '_', 'y', Digit(y / 10), '.',
          Digit(y % 10), '_', 'd', Digit(d / 10), '.', Digit(d % 10)};
}

constexpr std::array<TensionName, 21> MakeTensionNames() {
  std::array<TensionName, 21> names{};
  for (std::size_t i = 0; i < kTensionCurves.size(); ++i) {
    names[i] =
        NameOf(kTensionCurves[i].yield_node, kTensionCurves[i].ductility_node);
  }
  return names;
}

constexpr std::array<TensionName, 21> kTensionNames = MakeTensionNames();

constexpr std::string_view TensionNameAt(std::size_t i) {
  return {kTensionNames[i].data(), kTensionNames[i].size()};
}
static_assert(TensionNameAt(0) == "tension_y1.0_d0.0");
static_assert(TensionNameAt(10) == "tension_y0.8_d0.4");
static_assert(TensionNameAt(20) == "tension_y0.6_d1.0");

constexpr std::size_t kCount = 3 + kTensionCurves.size();

constexpr std::array<DesignCurve, kCount> MakeCurves() {
  std::array<DesignCurve, kCount> curves{{
      {"bearing", kBearingCurve, kOffGrid, kOffGrid},
      {"transverse_ultimate", kTransverseUltimateCurve, kOffGrid, kOffGrid},
      {"transverse_yield", kTransverseYieldCurve, kOffGrid, kOffGrid},
  }};
  for (std::size_t i = 0; i < kTensionCurves.size(); ++i) {
    curves[3 + i] = {TensionNameAt(i), kTensionCurves[i].points,
                     kTensionCurves[i].yield_node,
                     kTensionCurves[i].ductility_node};
  }
  return curves;
}

constexpr std::array<DesignCurve, kCount> kCurves = MakeCurves();

}  // namespace

std::span<const DesignCurve> Tarvex::DesignCurves() noexcept {
  return kCurves;
}

const DesignCurve* Tarvex::FindDesignCurve(std::string_view name) noexcept {
  for (const DesignCurve& curve : kCurves) {
    if (curve.name == name) return &curve;
  }
  return nullptr;
}

const DesignCurve& Tarvex::BearingCurve() noexcept { return kCurves[0]; }
const DesignCurve& Tarvex::TransverseUltimateCurve() noexcept {
  return kCurves[1];
}
const DesignCurve& Tarvex::TransverseYieldCurve() noexcept {
  return kCurves[2];
}

const DesignCurve& Tarvex::TensionCurve(std::size_t yield_node,
                                        std::size_t ductility_node) noexcept {
  const std::size_t i =
      yield_node < kYieldRatioNodes.size() ? yield_node
                                           : kYieldRatioNodes.size() - 1;
  const std::size_t j = ductility_node < kDuctilityRatioNodes.size()
                            ? ductility_node
                            : kDuctilityRatioNodes.size() - 1;
  return kCurves[3 + i * kDuctilityRatioNodes.size() + j];
}

std::span<const double> Tarvex::YieldRatioNodes() noexcept {
  return kYieldRatioNodes;
}

std::span<const double> Tarvex::DuctilityRatioNodes() noexcept {
  return kDuctilityRatioNodes;
}
