// Speed of the exported functions. Inputs vary from iteration to iteration
// so that nothing is hoisted out of the loop.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

#include "tarvex/lug_bear_tarvex.h"

namespace {

using Tarvex::LugBearTarvex;

// e/D values spread over the whole bearing curve and past both ends.
std::array<double, 64> EOverDValues() {
  std::array<double, 64> values{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i] = 0.3 + 2.4 * static_cast<double>(i) / values.size();
  }
  return values;
}

void BM_Kbearing(benchmark::State& state) {
  const auto e_over_d = EOverDValues();
  std::size_t i = 0;
  for (auto _ : state) {
    const double value = LugBearTarvex::Kbearing(
        e_over_d[i++ % e_over_d.size()], 100, 72, 0, 0.87, 1, 0.5, 1, 1, 3, 0,
        0);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_Kbearing);

}  // namespace

BENCHMARK_MAIN();
