// Speed of the exported functions. Inputs vary from call to call so that
// nothing is hoisted out of the loop and every branch of the curves is read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "lug_family.h"
#include "tarvex/lug_bear_tarvex.h"
#include "tarvex/lug_c.h"

namespace {

using Tarvex::LugBearTarvex;
using Record = LugBearTarvex::lug_data;

// Values spread evenly over [lo, hi).
template <std::size_t N>
std::array<double, N> Spread(double lo, double hi) {
  std::array<double, N> values{};
  for (std::size_t i = 0; i < N; ++i) {
    values[i] = lo + (hi - lo) * static_cast<double>(i) / N;
  }
  return values;
}

// One lug of a family around the worked lug: hole offset, flank angles,
// yield strength and load angle vary with i.
struct Lug {
  double fty, hole_offset_axial, side_angle_1, side_angle_2, load_angle;
};

std::vector<Lug> Lugs(std::size_t count) {
  std::vector<Lug> lugs(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double u = static_cast<double>(i % 997) / 997.0;
    const double v = static_cast<double>(i % 101) / 101.0;
    lugs[i] = {55.0 + 50.0 * u, -0.3 + 1.2 * v, -15.0 + 40.0 * u,
               30.0 - 40.0 * v, 5.0 + 80.0 * u};
  }
  return lugs;
}

Record Analyse(const Lug& lug) {
  return LugBearTarvex::main(100, lug.fty, 10000, 0.03, 1, 1, 1, 1, 1, 1.2, 0.5,
                             lug.hole_offset_axial, 0.05, lug.side_angle_1,
                             lug.side_angle_2, 1.15, 1.1, 0, 22, lug.load_angle,
                             0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             0);
}

void BM_Analysis(benchmark::State& state) {
  const std::vector<Lug> lugs = Lugs(1024);
  std::size_t i = 0;
  for (auto _ : state) {
    const Record r = Analyse(lugs[i++ % lugs.size()]);
    benchmark::DoNotOptimize(r.margin);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Analysis);

// The same analysis through the C entry the tool uses, over the family of
// lug_family.h (also the lugs of the instruction count, bench/lug_count.cpp).
void BM_AnalyzeInputs(benchmark::State& state) {
  const std::vector<tarvex_lug_inputs> lugs = Tarvex::bench::Family(1024);
  std::size_t i = 0;
  for (auto _ : state) {
    const tarvex_lug_result r = tarvex_lug_analyze_inputs(&lugs[i++ % lugs.size()]);
    benchmark::DoNotOptimize(r.margin);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnalyzeInputs);

// The batch entry over 1024 lugs of the family, records made in place.
void BM_AnalyzeBatch(benchmark::State& state) {
  const std::vector<tarvex_lug_inputs> lugs = Tarvex::bench::Family(1024);
  std::vector<tarvex_lug_result> out(lugs.size());
  for (auto _ : state) {
    tarvex_lug_analyze_batch(lugs.data(), out.data(), lugs.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(lugs.size()));
}
BENCHMARK(BM_AnalyzeBatch);

void BM_Kbearing(benchmark::State& state) {
  const auto e_over_d = Spread<64>(0.3, 2.7);
  std::size_t i = 0;
  for (auto _ : state) {
    const double value = LugBearTarvex::Kbearing(
        e_over_d[i++ % e_over_d.size()], 100, 72, 0, 0.87, 1, 0.5, 1, 1, 3, 0,
        0);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_Kbearing);

void BM_KTension(benchmark::State& state) {
  const auto d_over_w = Spread<64>(-0.1, 1.1);
  const auto fty = Spread<16>(55, 105);
  std::size_t i = 0;
  for (auto _ : state) {
    const double value = LugBearTarvex::KTension(
        d_over_w[i % d_over_w.size()], 100, fty[i % fty.size()], 0, 2.5, 1, 0.5,
        10000, 0.03, 1, 1, 3, 0, 0);
    ++i;
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_KTension);

void BM_KTran(benchmark::State& state) {
  const auto hav_over_d = Spread<64>(-0.1, 1.7);
  std::size_t i = 0;
  for (auto _ : state) {
    const double value = LugBearTarvex::KTran(
        1.37, hav_over_d[i++ % hav_over_d.size()], 100, 72, 0, 0.87, 1, 0.5, 1,
        1, 3, 0, 0);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_KTran);

// 100,000 different analyses, on one thread or split over `threads`.
void BM_Batch(benchmark::State& state) {
  const std::vector<Lug> lugs = Lugs(100'000);
  std::vector<Record> out(lugs.size());
  const auto threads = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    auto run = [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) out[i] = Analyse(lugs[i]);
    };
    if (threads == 1) {
      run(0, lugs.size());
    } else {
      std::vector<std::thread> pool;
      for (std::size_t t = 0; t < threads; ++t) {
        pool.emplace_back(run, t * lugs.size() / threads,
                          (t + 1) * lugs.size() / threads);
      }
      for (std::thread& thread : pool) thread.join();
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(lugs.size()));
}
BENCHMARK(BM_Batch)
    ->Arg(1)
    ->Arg(static_cast<std::int64_t>(
        std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
