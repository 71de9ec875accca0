// How long the file list takes to show a folder of 20,000 files, 10,000 of which
// match "*.mp3". The files are empty: listing a folder must never read them, and
// the "read_bytes" counter (bytes this process read, from /proc/self/io) shows it.
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "forms/FileListBox.h"
#include "forms/FolderReader.h"

namespace {

constexpr int kFiles = 20000;

// A folder of empty files named like a music collection, made once per run.
class BigFolder {
 public:
  BigFolder() {
    std::string templ = std::filesystem::temp_directory_path().string() + "/lists-bench-XXXXXX";
    if (!mkdtemp(templ.data())) std::abort();
    path_ = templ;
    for (int i = 0; i < kFiles; ++i) {
      const std::string stem = "Artist " + std::to_string(i % 97) + " - Track " + std::to_string(i);
      std::ofstream(path_ + "/" + stem + (i % 2 == 0 ? ".mp3" : (i % 4 == 1 ? ".txt" : ".jpg")));
    }
  }
  ~BigFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const BigFolder& bigFolder() {
  static const BigFolder folder;
  return folder;
}

// The "rchar" line of /proc/self/io: bytes read by read() and its kind.
long long bytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

void SetPath(benchmark::State& state) {
  forms::FileListBox list;
  list.setPattern("*.mp3");
  list.resize(260, 300);
  list.show();
  const std::string& folder = bigFolder().path();
  // Reading /proc/self/io counts too: take off what one reading of it costs.
  const long long probeStart = bytesRead();
  const long long probe = bytesRead() - probeStart;
  long long read = 0;
  for (auto _ : state) {
    const long long before = bytesRead();
    list.setPath(folder);
    read += bytesRead() - before - probe;
  }
  if (list.ListCount() != kFiles / 2) state.SkipWithError("wrong number of entries");
  state.counters["entries"] = list.ListCount();
  state.counters["read_bytes"] = benchmark::Counter(static_cast<double>(read), benchmark::Counter::kAvgIterations);
}

// The same, until the list has been laid out and painted on the screen.
void SetPathAndShow(benchmark::State& state) {
  forms::FileListBox list;
  list.setPattern("*.mp3");
  list.resize(260, 300);
  list.show();
  const std::string& folder = bigFolder().path();
  for (auto _ : state) {
    list.setPath(folder);
    list.repaint();
    QApplication::processEvents();
  }
}

// The parts: reading the folder, and sorting the matching names.
void ReadFolder(benchmark::State& state) {
  const forms::NamePattern pattern("*.mp3");
  for (auto _ : state) {
    benchmark::DoNotOptimize(forms::readFolder(bigFolder().path(), forms::EntryKind::kFile, &pattern));
  }
}

void SortNames(benchmark::State& state) {
  const forms::NamePattern pattern("*.mp3");
  const std::vector<std::string> names = forms::readFolder(bigFolder().path(), forms::EntryKind::kFile, &pattern);
  const forms::NameOrder order;
  for (auto _ : state) {
    std::vector<std::string> copy = names;
    benchmark::DoNotOptimize(order.sort(copy));
  }
}

BENCHMARK(SetPath)->Unit(benchmark::kMillisecond);
BENCHMARK(SetPathAndShow)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(SortNames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", "/tmp", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bigFolder();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
