// 3. Seek: how long a position write takes on the UI thread, and how long until
// the first sample from the new position is handed to the output, in the middle
// of each 60-minute file. The output is the null output on the steady clock
// (a 5 ms period, like a small device buffer), then SDL's dummy driver. Each iteration opens the file
// afresh and plays it for `played` seconds before the seek: right after the
// start (0) and a moment later (0.3 s). Every file is scanned at open, so the
// seek index is there from the start either way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <thread>

#include "media/Engine.h"

namespace {

std::string benchFile(const char* name) { return std::string(MEDIA_BENCH_FIXTURES) + "/" + name; }

void BM_SeekToMiddle(benchmark::State& state, const char* name, double played, media::OutputChoice output) {
  const std::string path = benchFile(name);
  if (output == media::OutputChoice::Sdl) setenv("SDL_AUDIODRIVER", "dummy", 1);
  media::Engine engine({.output = output});
  double writeSeconds = 0;
  double worstFirstSample = 0;
  for (auto _ : state) {
    try {
      engine.open(path);
    } catch (const media::Error& error) {
      state.SkipWithError(error.what());
      return;
    }
    engine.play();
    while (engine.position() <= played) std::this_thread::yield();
    const double target = engine.duration() / 2 + static_cast<double>(state.iterations() % 7);

    const auto start = std::chrono::steady_clock::now();
    engine.setPosition(target);
    const auto written = std::chrono::steady_clock::now();
    while (engine.position() <= target) std::this_thread::yield();
    const auto firstSample = std::chrono::steady_clock::now();

    const double latency = std::chrono::duration<double>(firstSample - start).count();
    state.SetIterationTime(latency);
    writeSeconds += std::chrono::duration<double>(written - start).count();
    worstFirstSample = std::max(worstFirstSample, latency);
    engine.stop();
  }
  state.counters["write_us"] = 1e6 * writeSeconds / static_cast<double>(state.iterations());
  state.counters["worst_first_sample_ms"] = 1e3 * worstFirstSample;
}

#define SEEK_BENCHMARK(label, file, played, output)                                                    \
  BENCHMARK_CAPTURE(BM_SeekToMiddle, label, file, played, media::OutputChoice::output)                 \
      ->UseManualTime()                                                                                \
      ->Iterations(20)                                                                                 \
      ->Unit(benchmark::kMillisecond)

SEEK_BENCHMARK(cbr128_60min_at_start, "long-cbr128.mp3", 0.0, Null);
SEEK_BENCHMARK(vbr_60min_xing_at_start, "long-vbr-xing.mp3", 0.0, Null);
SEEK_BENCHMARK(vbr_60min_no_xing_at_start, "long-vbr-noxing.mp3", 0.0, Null);
SEEK_BENCHMARK(cbr128_60min_after_300ms, "long-cbr128.mp3", 0.3, Null);
SEEK_BENCHMARK(vbr_60min_xing_after_300ms, "long-vbr-xing.mp3", 0.3, Null);
SEEK_BENCHMARK(vbr_60min_no_xing_after_300ms, "long-vbr-noxing.mp3", 0.3, Null);
// The same through SDL's dummy driver, whose callback asks for 1024 frames
// about every 23 ms, as a real device does.
SEEK_BENCHMARK(sdl_cbr128_60min_at_start, "long-cbr128.mp3", 0.0, Sdl);
SEEK_BENCHMARK(sdl_vbr_60min_xing_at_start, "long-vbr-xing.mp3", 0.0, Sdl);
SEEK_BENCHMARK(sdl_vbr_60min_no_xing_at_start, "long-vbr-noxing.mp3", 0.0, Sdl);
SEEK_BENCHMARK(sdl_cbr128_60min_after_300ms, "long-cbr128.mp3", 0.3, Sdl);
SEEK_BENCHMARK(sdl_vbr_60min_xing_after_300ms, "long-vbr-xing.mp3", 0.3, Sdl);
SEEK_BENCHMARK(sdl_vbr_60min_no_xing_after_300ms, "long-vbr-noxing.mp3", 0.3, Sdl);

}  // namespace
