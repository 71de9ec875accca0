// Entry point of the media benchmarks: they read large MP3 files that are made,
// not stored, so a missing one is named with the script that makes it instead of
// ending the run in an uncaught error.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kMaker = "tools/make_bench_fixtures.sh";

bool fixturesPresent() {
  bool present = true;
  for (const char* name : {"long-cbr128.mp3", "long-vbr-xing.mp3", "long-vbr-noxing.mp3", "song-cbr192.mp3"}) {
    const std::filesystem::path file = std::filesystem::path(MEDIA_BENCH_FIXTURES) / name;
    std::error_code error;
    if (std::filesystem::file_size(file, error) == 0 || error) {
      std::fprintf(stderr, "missing benchmark file %s\n", file.c_str());
      present = false;
    }
  }
  if (!present) std::fprintf(stderr, "make the benchmark files with: bash %s\n", kMaker);
  return present;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!fixturesPresent()) return 1;
  try {
    benchmark::RunSpecifiedBenchmarks();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "benchmark stopped: %s (are the files of %s complete?)\n", error.what(), kMaker);
    benchmark::Shutdown();
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
