/*
 * Starts a private pulseaudio process and records what reaches its null sink. PulseServer starts
 * the server with HOME and XDG_RUNTIME_DIR both set to dir_. It then polls the native socket every
 * 10 ms until the socket accepts a connection, the process exits, or kPatience runs out.
 * SinkRecorder opens a record stream on the sink's monitor. Its thread stores one peak per
 * 441-sample read in peaks_ under mutex_ and notifies grown_. Every query reads peaks_ under the
 * same mutex, and the waits are bounded by kPatience.
 */
#include "pulse_server.h"

#include <pulse/error.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>

extern char** environ;

namespace media::testing {

namespace {
constexpr auto kPatience = std::chrono::seconds(10);

// A successful connect is the readiness test; the descriptor is closed whatever the result.
bool answers(const std::string& socketPath) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // address is zero-initialised and at most size-1 bytes are copied, so sun_path stays terminated
  // even when a long path is cut.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return ok;
}
}  // namespace

PulseServer::PulseServer(std::string dir) : dir_(std::move(dir)) {
  if (dir_.empty()) {
    char pattern[] = "/tmp/pulse-test.XXXXXX";
    // mkdtemp replaces the XXXXXX in place with a unique name and creates that directory.
    dir_ = ::mkdtemp(pattern);
  }
  // The child gets HOME and XDG_RUNTIME_DIR pointing at dir_, plus every other parent variable, so
  // its socket lands at dir_/pulse/native, where answers() and address() look.
  std::vector<std::string> env = {"HOME=" + dir_, "XDG_RUNTIME_DIR=" + dir_};
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0) env.emplace_back(*e);
  }
  // envp and argv point into the env and args strings, so those must outlive posix_spawnp; both
  // arrays end in nullptr as the call requires.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                   "--load=module-null-sink sink_name=nul", "--load=module-native-protocol-unix",
                                   "--log-target=file:" + dir_ + "/log"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // posix_spawnp searches PATH; on failure pid_ stays -1, so running() is false and the destructor
  // does nothing.
  if (::posix_spawnp(&pid_, "pulseaudio", nullptr, nullptr, argv.data(), envp.data()) != 0) {
    pid_ = -1;
    error_ = "pulseaudio could not be started (tools/setup.sh installs it)";
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!answers(dir_ + "/pulse/native")) {
    int status = 0;
    // WNOHANG reaps an exited server without blocking; pid_ is cleared so the destructor never
    // signals a reaped PID.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      error_ = "pulseaudio ended at start; see " + dir_ + "/log";
      return;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill();
      error_ = "pulseaudio did not answer";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// SIGTERM lets the server exit in order; the wait reaps it.
PulseServer::~PulseServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

// pid_ is cleared after reaping, so later calls and the destructor do nothing.
void PulseServer::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

SinkRecorder::SinkRecorder(const std::string& address) {
  // Mono float at 44100 Hz makes each 441-sample read 10 ms; fragsize asks for deliveries of that
  // size.
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, 44100, 1};
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.fragsize = 441 * sizeof(float);
  int error = 0;
  stream_ = pa_simple_new(address.c_str(), "sink recorder", PA_STREAM_RECORD, "nul.monitor", "record", &spec,
                          nullptr, &attr, &error);
  if (stream_ != nullptr) thread_ = std::thread([this] { record(); });
}

// The thread is joined before the stream is freed because record() reads from it; a blocked read
// returns once a piece arrives or the server goes.
SinkRecorder::~SinkRecorder() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  if (thread_.joinable()) thread_.join();
  if (stream_ != nullptr) pa_simple_free(stream_);
}

void SinkRecorder::record() {  // recording thread
  float piece[441];
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (quit_) return;
    }
    int error = 0;
    if (pa_simple_read(stream_, piece, sizeof(piece), &error) < 0) return;  // the server went
    float peak = 0.0f;
    for (float s : piece) peak = std::max(peak, std::abs(s));
    {
      std::lock_guard lock(mutex_);
      peaks_.push_back(peak);
    }
    // Notified after the lock is released; waiters recheck their predicate under the mutex.
    grown_.notify_all();
  }
}

std::size_t SinkRecorder::mark() {
  std::lock_guard lock(mutex_);
  return peaks_.size();
}

template <typename Done>
bool SinkRecorder::waitUntil(Done done) {
  std::unique_lock lock(mutex_);
  return grown_.wait_for(lock, kPatience, [&] { return done(); });
}

bool SinkRecorder::waitForSound(std::size_t from) {
  return waitUntil([&] {
    return std::any_of(peaks_.begin() + static_cast<std::ptrdiff_t>(std::min(from, peaks_.size())), peaks_.end(),
                       [](float p) { return p > kSound; });
  });
}

// Needs five consecutive pieces below kSilence at or after `from`; any louder piece restarts the
// count.
bool SinkRecorder::waitForSilence(std::size_t from) {
  return waitUntil([&] {
    std::size_t quiet = 0;
    for (std::size_t i = from; i < peaks_.size(); ++i) {
      quiet = peaks_[i] < kSilence ? quiet + 1 : 0;
      if (quiet >= 5) return true;
    }
    return false;
  });
}

std::size_t SinkRecorder::soundSince(std::size_t from) { return countAbove(from, mark(), kSound); }

// Both ends are clamped to what is recorded, so a range past the end counts 0.
std::size_t SinkRecorder::countAbove(std::size_t from, std::size_t to, float level) {
  std::lock_guard lock(mutex_);
  to = std::min(to, peaks_.size());
  from = std::min(from, to);
  return static_cast<std::size_t>(std::count_if(peaks_.begin() + static_cast<std::ptrdiff_t>(from),
                                                peaks_.begin() + static_cast<std::ptrdiff_t>(to),
                                                [level](float p) { return p > level; }));
}

// Works on a copy; with an even count it takes the upper middle, e.g. 4 pieces give index 2; no
// pieces give 0.
float SinkRecorder::medianSince(std::size_t from) {
  std::lock_guard lock(mutex_);
  std::vector<float> tail(peaks_.begin() + static_cast<std::ptrdiff_t>(std::min(from, peaks_.size())), peaks_.end());
  if (tail.empty()) return 0.0f;
  std::nth_element(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(tail.size() / 2), tail.end());
  return tail[tail.size() / 2];
}

}  // namespace media::testing
