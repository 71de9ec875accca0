// Tells whether a capture of the program's sound output (float32 samples,
// interleaved, as SDL's disk driver writes them) holds the given files, in
// order, each as a reference decode gives it.
//
// Around the files the output is silent (exact zeros) or writes nothing: the
// device is open only while playing. Each file must sound from its first
// sample on without a changed or missing sample, for at least its whole
// seconds; then silence or the next file follows. A stretch of
// silence inside a file, after which it goes on where it was, is allowed (an
// underrun on a loaded machine adds silence but loses nothing). The player
// stops a file at the first tick in its last whole second, so the capture must
// hold at least the file's whole seconds of it, and may hold all of it.
//
// Usage: capture_check CAPTURE FILE...
// Exit status: 0 the capture holds every file; 1 not yet (it ends while a file
// is still to come or still sounding); 2 it differs, which no later sound can
// mend; 3 a usage or read error.
#include <stdexcept>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "reference_decoder.h"

namespace {

enum Status { kHolds = 0, kNotYet = 1, kDiffers = 2, kError = 3 };

struct Capture {
  std::vector<float> samples;
  int channels = 0;
  std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
  const float* frame(std::size_t i) const { return samples.data() + i * static_cast<std::size_t>(channels); }
};

bool silent(const float* frame, int channels) {
  for (int c = 0; c < channels; ++c) {
    if (frame[c] != 0.0f) return false;
  }
  return true;
}

// The first frame at or after `from` that is not silent, or `end`.
std::size_t firstSound(const float* samples, std::size_t from, std::size_t end, int channels) {
  while (from < end && silent(samples + from * static_cast<std::size_t>(channels), channels)) ++from;
  return from;
}

std::vector<float> readFloats(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));  // a sample still being written is left out
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

// Finds `name` in the capture after frame `at`; on success moves `at` past the
// part of it that sounded.
Status find(const Capture& capture, const std::string& name, const media::testing::Decoded& file, std::size_t& at) {
  const int channels = capture.channels;
  const auto fileFrames = static_cast<std::size_t>(file.frames());
  const std::size_t lead = firstSound(file.samples.data(), 0, fileFrames, channels);
  const std::size_t sound = firstSound(capture.samples.data(), at, capture.frames(), channels);
  if (sound == capture.frames()) {
    std::cout << "not yet: silence after frame " << at << ", waiting for " << name << "\n";
    return kNotYet;
  }
  if (sound - at < lead) {
    std::cout << "differs: sound at frame " << sound << " comes too early for " << name << "\n";
    return kDiffers;
  }
  const std::size_t start = sound - lead;
  const std::size_t wholeSeconds = fileFrames / static_cast<std::size_t>(file.rate) * static_cast<std::size_t>(file.rate);
  const std::size_t needed = wholeSeconds == 0 ? fileFrames : wholeSeconds;
  auto same = [&](std::size_t captured, std::size_t decoded) {
    return std::memcmp(capture.frame(captured), file.samples.data() + decoded * static_cast<std::size_t>(channels),
                       sizeof(float) * static_cast<std::size_t>(channels)) == 0;
  };
  // `run` counts the file's frames found, `pos` the capture's frames they took.
  // A run of silence where the file sounds is a gap (the decoder fell behind on
  // a loaded machine) when the file goes on right after it; otherwise the file
  // was stopped there.
  std::size_t run = 0;
  std::size_t pos = start;
  std::size_t gaps = 0;
  while (run < fileFrames && pos < capture.frames()) {
    if (same(pos, run)) {
      ++run;
      ++pos;
      continue;
    }
    if (!silent(capture.frame(pos), channels)) break;
    const std::size_t resume = firstSound(capture.samples.data(), pos, capture.frames(), channels);
    if (resume == capture.frames()) {
      pos = resume;
      break;
    }
    if (!same(resume, run)) break;
    pos = resume;
    ++gaps;
  }
  const bool captureEnds = pos == capture.frames();
  if (run < fileFrames && captureEnds && (run < needed || !silent(capture.frame(pos - 1), channels))) {
    std::cout << "not yet: " << name << " sounds for " << run << " of " << fileFrames << " frames so far\n";
    return kNotYet;
  }
  // Stopped, the output writes nothing: what follows a stopped file is silence
  // or at once the next file, which the next search checks.
  if (run < needed) {
    const float* got = capture.frame(pos);
    const float* want = file.samples.data() + run * static_cast<std::size_t>(channels);
    std::cout << "differs: " << name << " from frame " << start << " matches for " << run << " of "
              << fileFrames << " frames (at least " << needed << " expected); then got " << got[0]
              << " for " << want[0] << "\n";
    return kDiffers;
  }
  if (gaps > 0) std::cout << name << ": " << gaps << " gap(s) of silence inside it\n";
  std::cout << name << ": frames " << start << " to " << pos << " of the capture, " << run << " of "
            << fileFrames << " frames\n";
  at = pos;
  return kHolds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: capture_check CAPTURE FILE...\n";
    return kError;
  }
  try {
    std::vector<media::testing::Decoded> files;
    for (int i = 2; i < argc; ++i) files.push_back(media::testing::decode(argv[i]));
    Capture capture{readFloats(argv[1]), files.front().channels};
    capture.samples.resize(capture.frames() * static_cast<std::size_t>(capture.channels));
    std::size_t at = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (files[i].channels != capture.channels) throw std::runtime_error("the files differ in channels");
      const Status status = find(capture, argv[i + 2], files[i], at);
      if (status != kHolds) return status;
    }
    return kHolds;
  } catch (const std::exception& error) {
    std::cerr << "capture_check: " << error.what() << "\n";
    return kError;
  }
}
