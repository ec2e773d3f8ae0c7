// Costs of the output and input procedures' own work: the fixed-point text
// of reals of several magnitudes (the exact digits of large values take a
// multi-word division), integer texts with right-justification, and the
// conversion of number tokens.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <string>

#include "io/number_reading.h"
#include "io/number_text.h"

namespace {

void RealText(benchmark::State& state, double value) {
    for (auto _ : state) benchmark::DoNotOptimize(io::real_text(value));
}
BENCHMARK_CAPTURE(RealText, pi, 3.14159265358979);
BENCHMARK_CAPTURE(RealText, small, 1.5e-5);
BENCHMARK_CAPTURE(RealText, ten_to_20, 1e20);
BENCHMARK_CAPTURE(RealText, ten_to_90, 1e90);
BENCHMARK_CAPTURE(RealText, largest, DBL_MAX);

void IntegerField(benchmark::State& state) {
    int16_t v = -32768;
    for (auto _ : state) benchmark::DoNotOptimize(io::rightjustify(io::integer_text(v++), 8));
}
BENCHMARK(IntegerField);

void ConvertInteger(benchmark::State& state) {
    const std::string token = "-12345 ";
    for (auto _ : state) benchmark::DoNotOptimize(io::convert_integer(token));
}
BENCHMARK(ConvertInteger);

void ConvertReal(benchmark::State& state) {
    const std::string token = "-1.2345678e-3 ";
    for (auto _ : state) benchmark::DoNotOptimize(io::convert_real(token));
}
BENCHMARK(ConvertReal);

}  // namespace

BENCHMARK_MAIN();
