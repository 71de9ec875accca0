// 2. Open and exact duration: Engine::open on the UI thread until the exact
// duration is known, beside bare mpg123_open (+ mpg123_scan where a file has
// no Xing header, the only way to an exact length there).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "media/Engine.h"

namespace bare {
std::int64_t openAndScan(const std::string& path);
std::int64_t openOnly(const std::string& path);
}  // namespace bare

namespace {

std::string benchFile(const char* name) { return std::string(MEDIA_BENCH_FIXTURES) + "/" + name; }

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// `scan`: whether the bare yardstick must scan to be exact.
void BM_OpenExactDuration(benchmark::State& state, const char* name, bool scan) {
  const std::string path = benchFile(name);
  media::ManualClock clock;
  media::Engine engine({.output = media::OutputChoice::Null, .clock = &clock});
  double engineSeconds = 0;
  double bareSeconds = 0;
  double duration = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    try {
      engine.open(path);
    } catch (const media::Error& error) {
      state.SkipWithError(error.what());
      return;
    }
    duration = engine.duration();
    const double engineTime = secondsSince(start);
    state.SetIterationTime(engineTime);
    engineSeconds += engineTime;

    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(scan ? bare::openAndScan(path) : bare::openOnly(path));
    bareSeconds += secondsSince(start);
  }
  state.counters["duration_s"] = duration;
  state.counters["unscanned_guess_s"] = static_cast<double>(bare::openOnly(path)) / 44100;
  state.counters["bare_ms"] = 1e3 * bareSeconds / static_cast<double>(state.iterations());
  state.counters["vs_bare"] = engineSeconds / bareSeconds;  // time ratio: at most 1.2 wanted where scanning
}

BENCHMARK_CAPTURE(BM_OpenExactDuration, cbr128_60min_info, "long-cbr128.mp3", false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenExactDuration, vbr_60min_xing, "long-vbr-xing.mp3", false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenExactDuration, vbr_60min_no_xing, "long-vbr-noxing.mp3", true)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
