// The game's generator against the standard library's minimal-standard generator.
#include "Logging.h"
#include "Random.h"

#include <benchmark/benchmark.h>
#include <random>

static void BM_RandomSCNext(benchmark::State& state) {
    qx::_loglevel = 0; // traces would be timed with the generator
    RandomSC generator(12345);
    for (auto _ : state)
        benchmark::DoNotOptimize(generator.Next());
}
BENCHMARK(BM_RandomSCNext);

static void BM_ReferenceMinstd(benchmark::State& state) {
    qx::_loglevel = 0;
    std::minstd_rand generator(12345);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(unit(generator));
}
BENCHMARK(BM_ReferenceMinstd);
