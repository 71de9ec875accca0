// Mutation run: damaged copies of the fixtures go through open, play to the
// end and seeks, each in a child process with a time limit. Reports crashes,
// hangs, and files that bare libmpg123 plays to their end where we do not.
//   media_mutation [FILES [SEED [SECONDS]]]   (defaults 200, 1, 20)
// Exit status 0 when nothing was found. Run it in the asan build for the
// sanitizers' verdict on each file.
#include <mpg123.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "media/Engine.h"
#include "media/Mp3File.h"
#include "reference_decoder.h"
#include "temp_files.h"

namespace {

using namespace media;
using testing::decode;
using testing::fixture;
using testing::readBytes;
using testing::writeBytes;

const char* const kSources[] = {"cbr-44k-stereo.mp3", "vbr-xing.mp3", "vbr-noxing.mp3", "mono-22k.mp3",
                                "mpeg25-8k.mp3",      "short-1.mp3",  "short-2.mp3",    "truncated.mp3"};

// One damaged copy: bytes changed, a stretch cut out or doubled, junk put in, or the end cut off.
std::string mutate(std::string bytes, std::mt19937& random) {
  auto pick = [&](std::size_t n) { return n == 0 ? std::size_t{0} : static_cast<std::size_t>(random() % n); };
  const int kinds = 1 + static_cast<int>(random() % 3);
  for (int k = 0; k < kinds && !bytes.empty(); ++k) {
    switch (random() % 5) {
      case 0:  // 1 to 64 random bytes changed, clustered mid-file like a bad sector
      case 1: {
        const std::size_t at = pick(bytes.size());
        const int count = 1 + static_cast<int>(random() % 64);
        for (int i = 0; i < count; ++i) bytes[std::min(bytes.size() - 1, at + pick(512))] = static_cast<char>(random());
        break;
      }
      case 2: {  // a stretch cut out
        const std::size_t at = pick(bytes.size());
        bytes.erase(at, pick(4096));
        break;
      }
      case 3: {  // junk or a doubled stretch put in
        const std::size_t at = pick(bytes.size());
        std::string insert = random() % 2 ? bytes.substr(pick(bytes.size()), pick(2048)) : std::string(pick(2048), '\0');
        for (char& c : insert)
          if (random() % 4 == 0) c = static_cast<char>(random());
        bytes.insert(at, insert);
        break;
      }
      default:  // the end cut off
        bytes.resize(pick(bytes.size()));
    }
  }
  return bytes;
}

// Bare libmpg123: the frames it plays, or -1 when it does not play to an end.
std::int64_t libmpg123Frames(const std::string& path) {
  try {
    return decode(path).frames();
  } catch (const std::exception&) {
    return -1;
  }
}

enum Outcome { kPlayed = 0, kRefused = 10, kShort = 11, kDiffers = 12 };

// In the child: open, play to the end, then seek about and play again.
int exercise(const std::string& path, std::int64_t expectedFrames, std::uint32_t seed) {
  ManualClock clock;
  testing::RecordingTap tap;
  Engine engine({.output = OutputChoice::Null, .clock = &clock, .tap = &tap});
  try {
    engine.open(path);
  } catch (const Error&) {
    return expectedFrames > 0 ? kRefused : kPlayed;
  }
  engine.play();
  // The duration may grow on the way, where libmpg123 decodes more than its scan counted.
  for (int i = 0; i < 10 && engine.position() != engine.duration(); ++i)
    clock.advance(testing::seconds(engine.duration() - engine.position() + 1.0));
  if (engine.position() != engine.duration()) return kShort;
  int outcome = kPlayed;
  if (expectedFrames > 0) {
    // Compared from a seek to 0, as the engine starts: a damaged first frame
    // that a straight decode plays may be passed over by the seek.
    const auto reference = decode(path, 0);
    const AudioFormat ours = Mp3File::open(path)->format();
    const double theirs = static_cast<double>(reference.frames()) / reference.rate;
    if (ours.rate != reference.rate || ours.channels != reference.channels) {
      // A damaged first frame in another format: libmpg123 converts the
      // stream to that one, we keep the stream's own. Only the length compares.
      if (engine.duration() < theirs - 2 * 1152.0 / ours.rate) outcome = kShort;
    } else if (tap.samples.size() < reference.samples.size()) {
      outcome = kShort;
    } else if (!std::equal(reference.samples.begin(), reference.samples.end(), tap.samples.begin())) {
      outcome = kDiffers;
    }
  }
  std::mt19937 random(seed);
  for (int i = 0; i < 4; ++i) {
    engine.setPosition(engine.duration() * static_cast<double>(random() % 1000) / 1000.0);
    clock.advance(testing::seconds(0.3));
    if (engine.position() > engine.duration() || engine.duration() <= 0.0) return kShort;
  }
  engine.stop();
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 200;
  const std::uint32_t seed = argc > 2 ? static_cast<std::uint32_t>(std::atoi(argv[2])) : 1;
  const int limit = argc > 3 ? std::atoi(argv[3]) : 20;
  std::mt19937 random(seed);
  testing::TempDir dir;
  int played = 0, libRefuses = 0, crashes = 0, hangs = 0, shorter = 0, differs = 0, wrongRefusals = 0;
  for (int n = 0; n < files; ++n) {
    const char* source = kSources[random() % std::size(kSources)];
    const std::string path = dir / ("m" + std::to_string(n) + ".mp3");
    writeBytes(path, mutate(readBytes(fixture(source)), random));
    const std::int64_t expected = libmpg123Frames(path);
    if (expected <= 0) ++libRefuses;
    const std::uint32_t childSeed = static_cast<std::uint32_t>(random());
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
      ::alarm(static_cast<unsigned>(limit));
      std::_Exit(exercise(path, expected, childSeed));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const char* verdict = nullptr;
    if (WIFSIGNALED(status)) {
      if (WTERMSIG(status) == SIGALRM) {
        ++hangs;
        verdict = "hang";
      } else {
        ++crashes;
        verdict = "crash";
      }
    } else {
      switch (WEXITSTATUS(status)) {
        case kPlayed: ++played; break;
        case kRefused: ++wrongRefusals; verdict = "refused what libmpg123 plays"; break;
        case kShort: ++shorter; verdict = "ended short"; break;
        case kDiffers: ++differs; verdict = "samples differ"; break;
        default: ++crashes; verdict = "sanitizer or abort";
      }
    }
    if (verdict != nullptr) {
      const std::string kept = "/tmp/mutation-" + std::to_string(seed) + "-" + std::to_string(n) + ".mp3";
      std::rename(path.c_str(), kept.c_str());
      std::printf("%s: %s (from %s, libmpg123 frames %lld)\n", kept.c_str(), verdict, source,
                  static_cast<long long>(expected));
    } else {
      ::unlink(path.c_str());
    }
  }
  std::printf(
      "%d files: %d fine (%d of them not played to an end by libmpg123 either), %d crashes, %d hangs, "
      "%d refused though libmpg123 plays them, %d ended short, %d with other samples\n",
      files, played, libRefuses, crashes, hangs, wrongRefusals, shorter, differs);
  return crashes + hangs + wrongRefusals + shorter + differs == 0 ? 0 : 1;
}
