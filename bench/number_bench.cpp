// The tool's number writer side by side with the shortest round-trip
// formatters at hand, on the doubles of the benchmarks' lugs' records (every
// real field of each record: lengths, ratios, factors, loads, codes, zeros):
//
//   build/bench/tarvex_number_bench
//
// Each benchmark writes every number of the set into one buffer; the time
// per number is the time of the run over the number of numbers. fmt's "{}"
// gives the same text as the tool's writer (a test checks them against each
// other); std::to_chars picks positional or exponent notation by length, so
// its text differs where the two choices differ.
#include <benchmark/benchmark.h>
#include <fmt/compile.h>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <vector>

#include "lug_family.h"
#include "lug_number.h"
#include "tarvex/lug_c.h"
#include "tarvex/lug_fields.hpp"

namespace {

// The finite real fields of the records of 4,000 lugs of the family.
const std::vector<double>& Numbers() {
  static const std::vector<double> numbers = [] {
    std::vector<double> v;
    for (const tarvex_lug_inputs& in : Tarvex::bench::Family(4000)) {
      const tarvex_lug_result r = tarvex_lug_analyze_inputs(&in);
      for (const auto& f : Tarvex::kRecordEntries) {
        if (f.real == nullptr) continue;
        const double x = r.*f.real;
        if (std::isfinite(x)) v.push_back(x);
      }
    }
    return v;
  }();
  return numbers;
}

template <typename Write>
void Run(benchmark::State& state, Write write) {
  const std::vector<double>& numbers = Numbers();
  std::vector<char> buffer(numbers.size() * 32);
  for (auto _ : state) {
    char* out = buffer.data();
    for (const double x : numbers) out = write(out, x);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * numbers.size()));
}

void BM_ToolWriteShortest(benchmark::State& state) {
  Run(state, [](char* out, double x) { return tarvex_cli::WriteShortest(out, x); });
}
void BM_FmtFormatToCompiled(benchmark::State& state) {
  Run(state, [](char* out, double x) { return fmt::format_to(out, FMT_COMPILE("{}"), x); });
}
void BM_FmtFormatTo(benchmark::State& state) {
  Run(state, [](char* out, double x) { return fmt::format_to(out, "{}", x); });
}
void BM_StdToChars(benchmark::State& state) {
  Run(state, [](char* out, double x) { return std::to_chars(out, out + 32, x).ptr; });
}

}  // namespace

BENCHMARK(BM_ToolWriteShortest);
BENCHMARK(BM_FmtFormatToCompiled);
BENCHMARK(BM_FmtFormatTo);
BENCHMARK(BM_StdToChars);
BENCHMARK_MAIN();
