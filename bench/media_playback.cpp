// 4. Steady playback cost in real time on SDL's dummy driver: 30 s of the
// 4-minute song through the whole engine, beside a bare libmpg123 + SDL loop
// (the SDL callback decodes straight into the device buffer). Each runs in a
// child process of its own, both at once, so that CPU time and peak RSS are
// each program's own.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <mpg123.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "media/Engine.h"

namespace bare {
mpg123_handle* openHandle(const std::string& path);
void closeHandle(mpg123_handle* mh);
}  // namespace bare

namespace {

// Each child plays this long, and the CPU percentages divide by it: 0.6 s of CPU over 30 s gives
// 2.
constexpr auto kPlayTime = std::chrono::seconds(30);

std::string song() { return std::string(MEDIA_BENCH_FIXTURES) + "/song-cbr192.mp3"; }

// Copied byte for byte through the pipe from child to parent; selfUsage sets ok, so a value that
// never arrived stays not ok.
struct Usage {
  double cpuSeconds = 0;
  double peakRssMb = 0;
  bool ok = false;
};

Usage selfUsage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes; user and system time
  // are added for the CPU figure.
  return {seconds(usage.ru_utime) + seconds(usage.ru_stime), static_cast<double>(usage.ru_maxrss) / 1024.0, true};
}

void playWithEngine() {
  media::Engine engine;
  engine.open(song());
  engine.play();
  std::this_thread::sleep_for(kPlayTime);
  engine.stop();
}

// Decodes straight into SDL's buffer; on any result but MPG123_OK, such as the end of the file,
// the unfilled rest is zeroed to silence.
void SDLCALL bareCallback(void* handle, Uint8* stream, int bytes) {
  std::size_t done = 0;
  const int result = mpg123_read(static_cast<mpg123_handle*>(handle), stream, static_cast<std::size_t>(bytes), &done);
  if (result != MPG123_OK) SDL_memset(stream + done, 0, static_cast<std::size_t>(bytes) - done);
}

void playBare() {
  mpg123_handle* mh = bare::openHandle(song());
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  // openHandle forced float output, which is why the device asks for AUDIO_F32SYS at the file's
  // own rate and channel count.
  mpg123_getformat(mh, &rate, &channels, &encoding);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_InitSubSystem(SDL_INIT_AUDIO);
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(rate);
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(channels);
  want.samples = 1024;
  want.callback = bareCallback;
  want.userdata = mh;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  SDL_PauseAudioDevice(device, 0);
  std::this_thread::sleep_for(kPlayTime);
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  bare::closeHandle(mh);
}

// Runs `play` in a child; the child reports its own usage through a pipe.
pid_t startChild(void (*play)(), int& readEnd) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  // The child sets the dummy driver only in itself, plays, and writes its Usage to the pipe; _exit
  // ends it without running exit handlers or static destructors.
  if (pid == 0) {
    close(fds[0]);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    play();
    const Usage usage = selfUsage();
    const ssize_t written = write(fds[1], &usage, sizeof usage);
    // Exit status 1 when the Usage did not go through whole.
    _exit(written == static_cast<ssize_t>(sizeof usage) ? 0 : 1);
  }
  close(fds[1]);
  readEnd = fds[0];
  return pid;
}

Usage finishChild(pid_t pid, int readEnd) {
  Usage usage;
  // A short or failed read marks the usage as not ok; waitpid then reaps the child.
  if (read(readEnd, &usage, sizeof usage) != static_cast<ssize_t>(sizeof usage)) usage.ok = false;
  close(readEnd);
  int status = 0;
  waitpid(pid, &status, 0);
  return usage;
}

void BM_SteadyPlayback(benchmark::State& state) {
  if (access(song().c_str(), R_OK) != 0) {
    state.SkipWithError("missing bench fixture: run tools/make_bench_fixtures.sh");
    return;
  }
  for (auto _ : state) {
    int engineRead = -1;
    int bareRead = -1;
    // Both children start before either is waited for, so the two play at the same time.
    const pid_t engineChild = startChild(playWithEngine, engineRead);
    const pid_t bareChild = startChild(playBare, bareRead);
    const Usage engine = finishChild(engineChild, engineRead);
    const Usage bare = finishChild(bareChild, bareRead);
    if (!engine.ok || !bare.ok) {
      state.SkipWithError("a child failed");
      return;
    }
    const double seconds = std::chrono::duration<double>(kPlayTime).count();
    // The reported time is the engine child's CPU seconds, not wall time; cpu_vs_bare of 2 means
    // the engine used twice the bare loop's CPU.
    state.SetIterationTime(engine.cpuSeconds);
    state.counters["engine_cpu_pct"] = 100 * engine.cpuSeconds / seconds;
    state.counters["bare_cpu_pct"] = 100 * bare.cpuSeconds / seconds;
    state.counters["cpu_vs_bare"] = engine.cpuSeconds / bare.cpuSeconds;
    state.counters["engine_peak_rss_mb"] = engine.peakRssMb;
    state.counters["bare_peak_rss_mb"] = bare.peakRssMb;
  }
}

BENCHMARK(BM_SteadyPlayback)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
