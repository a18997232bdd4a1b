// Number forms are built for every printed number; these keep an eye on
// their cost. Goal: well under a microsecond per number for prices.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/conversions.h"

namespace {

std::vector<double> Prices() {
  std::vector<double> prices;
  for (int i = 0; i < 1000; ++i) prices.push_back(0.125 * i + 0.01 * (i % 7));
  return prices;
}

void BM_PlainNumber(benchmark::State& state) {
  const auto prices = Prices();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tarvex::PlainNumber(prices[i++ % prices.size()]));
  }
}
BENCHMARK(BM_PlainNumber);

void BM_PlainNumberTiny(benchmark::State& state) {
  double x = 1.234567e-30;
  for (auto _ : state) benchmark::DoNotOptimize(tarvex::PlainNumber(x));
}
BENCHMARK(BM_PlainNumberTiny);

void BM_FormatPattern(benchmark::State& state) {
  const auto prices = Prices();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tarvex::FormatPattern("###.##,", prices[i++ % prices.size()]));
  }
}
BENCHMARK(BM_FormatPattern);

void BM_TextToNumber(benchmark::State& state) {
  const std::string text = " 34.625";
  for (auto _ : state) benchmark::DoNotOptimize(tarvex::TextToNumber(text));
}
BENCHMARK(BM_TextToNumber);

}  // namespace

BENCHMARK_MAIN();
