// 2. Open and true duration: Engine::open on the UI thread until the duration
// is known, beside bare mpg123_open + mpg123_scan with libmpg123's own reader,
// the way to a length that no header's claim can get wrong.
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

void BM_OpenTrueDuration(benchmark::State& state, const char* name) {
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
    benchmark::DoNotOptimize(bare::openAndScan(path));
    bareSeconds += secondsSince(start);
  }
  state.counters["duration_s"] = duration;
  state.counters["unscanned_guess_s"] = static_cast<double>(bare::openOnly(path)) / 44100;
  state.counters["bare_ms"] = 1e3 * bareSeconds / static_cast<double>(state.iterations());
  state.counters["vs_bare"] = engineSeconds / bareSeconds;  // time ratio: at most 0.3 wanted
}

#define OPEN_BENCHMARK(label, file) \
  BENCHMARK_CAPTURE(BM_OpenTrueDuration, label, file)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond)

OPEN_BENCHMARK(song_4min_cbr192, "song-cbr192.mp3");
OPEN_BENCHMARK(cbr128_60min_info, "long-cbr128.mp3");
OPEN_BENCHMARK(vbr_60min_xing, "long-vbr-xing.mp3");
OPEN_BENCHMARK(vbr_60min_no_xing, "long-vbr-noxing.mp3");

}  // namespace
