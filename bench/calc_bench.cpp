// Speed of the calculation and of each number rule.
//
// BM_Calculate_StartupExample is the whole calculation for the window's
// start-up values, result lines built. Two baselines do the same job with
// standard tools: BM_Baseline_StrtodSnprintf with the general-purpose C
// library (strtod of the pitch, three snprintf("%.3f")), and
// BM_Baseline_FromCharsToChars the fastest standard way (std::from_chars
// for the three fields, std::to_chars(fixed, 3) for the three numbers).
// The per-rule benchmarks run over growing inputs so that the reported
// complexity shows they stay linear.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "axis.h"
#include "batch.h"
#include "numtext.h"

namespace {

void BM_Calculate_StartupExample(benchmark::State& state) {
    const talvero::AxisData axis{"200", 3, "8x", "1.25", talvero::Drive::Belt, 0, "HTD-3M", "16"};
    for (auto _ : state) {
        auto result = talvero::calculate(axis);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_Calculate_StartupExample);

void BM_Baseline_StrtodSnprintf(benchmark::State& state) {
    const char* pitch = "1.25";
    char line[3][64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(pitch);
        const double steigung = std::strtod(pitch, nullptr);
        const double d = 16 * 3.0;
        std::snprintf(line[0], sizeof line[0], "%.3f", 1600 / d);
        std::snprintf(line[1], sizeof line[1], "%.3f", 1600.0);
        std::snprintf(line[2], sizeof line[2], "%.3f", d + steigung * 0);
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(BM_Baseline_StrtodSnprintf);

void BM_Baseline_FromCharsToChars(benchmark::State& state) {
    std::string_view fields[3] = {"200", "1.25", "16"};  // motor steps, pitch, teeth
    char line[3][32];
    for (auto _ : state) {
        benchmark::DoNotOptimize(fields);
        int msteps = 0;
        double steigung = 0;
        int pullyz = 0;
        std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), msteps);
        std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), steigung);
        std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), pullyz);
        const int n = msteps * 8;
        const double d = pullyz * 3.0;
        const auto fixed = [](char* out, double value) {
            *std::to_chars(out, out + 31, value, std::chars_format::fixed, 3).ptr = '\0';
        };
        fixed(line[0], n / d);
        fixed(line[1], static_cast<double>(n));
        fixed(line[2], d + steigung * 0);
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(BM_Baseline_FromCharsToChars);

// Texts of n bytes that each rule must read to the end.
std::string integerText(std::size_t n) { return std::string(n - 1, '0') + "7"; }
std::string realText(std::size_t n) { return "1." + std::string(n - 2, '5'); }

void BM_ParseInteger(benchmark::State& state) {
    const auto text = integerText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(talvero::parseInteger(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseInteger)->RangeMultiplier(32)->Range(8, 1 << 20)->Complexity(benchmark::oN);

void BM_ParseReal(benchmark::State& state) {
    const auto text = realText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(talvero::parseReal(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseReal)->RangeMultiplier(32)->Range(8, 1 << 20)->Complexity(benchmark::oN);

// A failing text is copied into the message: still linear.
void BM_ParseRealFailing(benchmark::State& state) {
    const auto text = realText(static_cast<std::size_t>(state.range(0))) + ",";
    for (auto _ : state) benchmark::DoNotOptimize(talvero::parseReal(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseRealFailing)->RangeMultiplier(32)->Range(8, 1 << 20)->Complexity(benchmark::oN);

void BM_FormatFixed(benchmark::State& state) {
    double value = 1600.0 / 48.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(talvero::formatFixed(value));
    }
}
BENCHMARK(BM_FormatFixed);

// One batch-driver line whose pitch field is n bytes long: JSON parsing,
// the calculation and the answer (the message echoes the field) stay linear.
void BM_DriverLongField(benchmark::State& state) {
    const std::string line = R"({"steps": "200", "micro": 3, "microText": "8x", "pitch": ")" +
                             std::string(static_cast<std::size_t>(state.range(0)), '7') +
                             R"(,", "drive": "belt", "belt": 0, "beltText": "HTD-3M", "teeth": "16"})";
    for (auto _ : state) benchmark::DoNotOptimize(talvero::answerLine(line));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DriverLongField)->RangeMultiplier(32)->Range(8, 1 << 20)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
