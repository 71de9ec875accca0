// 1. Render throughput: the engine playing through the null output as fast as
// a hand-driven clock allows, beside a bare mpg123_read loop over the same file.
// Each iteration runs both, so `vs_bare` (engine speed / bare speed) holds on a
// noisy machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "media/Engine.h"

namespace bare {
std::int64_t decodeAll(const std::string& path);
}

namespace {

std::string benchFile(const char* name) { return std::string(MEDIA_BENCH_FIXTURES) + "/" + name; }

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RenderThroughput(benchmark::State& state, const char* name) {
  const std::string path = benchFile(name);
  double engineSeconds = 0;
  double bareSeconds = 0;
  double audioSeconds = 0;
  for (auto _ : state) {
    // A fresh clock and engine each iteration, so every run opens the file from a new engine.
    media::ManualClock clock;
    media::Engine engine({.output = media::OutputChoice::Null, .clock = &clock});
    engine.open(path);
    const double duration = engine.duration();
    // A duration of 0 or less is taken as a missing file.
    if (duration <= 0) {
      state.SkipWithError("missing bench fixture: run tools/make_bench_fixtures.sh");
      return;
    }
    auto start = std::chrono::steady_clock::now();
    engine.play();
    // Advances the hand clock one second past the end in one step: a 3600 s file moves it
    // 3,601,000,000,000 ns; the time is read once advance returns, and the check below expects the
    // position to equal the duration by then.
    clock.advance(std::chrono::nanoseconds(static_cast<std::int64_t>((duration + 1) * 1e9)));
    const double engineTime = secondsSince(start);
    if (engine.position() != duration) state.SkipWithError("the engine did not reach the end");
    // Only the engine's time counts as the iteration's; the bare decode is timed apart.
    state.SetIterationTime(engineTime);

    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(bare::decodeAll(path));
    bareSeconds += secondsSince(start);
    engineSeconds += engineTime;
    audioSeconds += duration;
  }
  // Worked through: 3600 s of audio rendered in 12 s is 300 times real time; with the bare loop
  // taking 6 s, vs_bare is 0.5.
  state.counters["engine_x_realtime"] = audioSeconds / engineSeconds;
  state.counters["bare_x_realtime"] = audioSeconds / bareSeconds;
  state.counters["vs_bare"] = bareSeconds / engineSeconds;
}

// Two iterations for each 60-minute file, ten for the short song.
BENCHMARK_CAPTURE(BM_RenderThroughput, cbr128_60min, "long-cbr128.mp3")->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderThroughput, vbr_xing_60min, "long-vbr-xing.mp3")->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderThroughput, song_cbr192_4min, "song-cbr192.mp3")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
