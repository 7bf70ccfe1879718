// One tick of the clock window: the time written in its pattern and the alarm check.
#include "accessories/calculator.h"
#include "accessories/clock.h"

#include <benchmark/benchmark.h>

using namespace accessories;

namespace {

void BM_ClockTickMovedClock(benchmark::State& state) {
    LocalTime now{2024, 3, 5, 17, 59, 0};
    ClockModule clock([&] { return now; }, Separators{':', '.'});
    clock.alarm().enter("18:00", clock.separators());
    for (auto _ : state) {
        now.second = (now.second + 1) % 60; // never reaches the alarm
        ClockModule::Tick t = clock.tick();
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_ClockTickMovedClock);

void BM_ClockTickSystemClock(benchmark::State& state) {
    ClockModule clock(local_time_now, system_separators());
    clock.alarm().enter("23:59:59", clock.separators());
    for (auto _ : state) {
        ClockModule::Tick t = clock.tick();
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_ClockTickSystemClock);

void BM_CalculatorResultFormat(benchmark::State& state) {
    double v = 1.0 / 3;
    for (auto _ : state) {
        std::string s = format_result(v, ',');
        benchmark::DoNotOptimize(s);
        v += 1.0;
    }
}
BENCHMARK(BM_CalculatorResultFormat);

} // namespace

BENCHMARK_MAIN();
