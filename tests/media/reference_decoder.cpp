/*
 * Decodes a file with libmpg123 into interleaved 32-bit floats, for comparison with the engine.
 * The output format is fixed to the rate and channels of the first format reported. Failure to
 * open or read that format throws std::runtime_error.
 */
#include "reference_decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace media::testing {

// TUNEWHIRL_FIXTURES is the fixture directory supplied at build time.
std::string fixture(const std::string& name) { return std::string(TUNEWHIRL_FIXTURES) + "/" + name; }

Decoded decode(const std::string& path, std::int64_t offset, std::int64_t frames) {
  int error = 0;
  mpg123_handle* mh = mpg123_new(nullptr, &error);
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT | MPG123_GAPLESS | MPG123_SKIP_ID3V2, 0.0);
  Decoded out;
  long rate = 0;
  int encoding = 0;
  if (mpg123_open(mh, path.c_str()) != MPG123_OK ||
      mpg123_getformat(mh, &rate, &out.channels, &encoding) != MPG123_OK) {
    mpg123_delete(mh);
    throw std::runtime_error("reference decoder cannot open " + path);
  }
  out.rate = static_cast<int>(rate);
  mpg123_format_none(mh);
  // Clearing all formats and then allowing only this one makes later frames convert to it.
  mpg123_format(mh, rate, out.channels, MPG123_ENC_FLOAT_32);
  // Where the data ends early, the scan tells the gapless code the real end.
  mpg123_scan(mh);
  if (offset >= 0) mpg123_seek(mh, offset, SEEK_SET);
  std::vector<float> buffer(4096 * static_cast<std::size_t>(out.channels));
  for (;;) {
    std::size_t done = 0;
    const int result = mpg123_read(mh, buffer.data(), buffer.size() * sizeof(float), &done);
    out.samples.insert(out.samples.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(done / sizeof(float)));
    // The limit is checked before the result, so a final partial read still counts; excess past
    // `frames` is trimmed below, e.g. frames 100 from a 4096-frame read keeps 100 × channels
    // samples.
    if (frames >= 0 && out.frames() >= frames) break;
    // MPG123_NEW_FORMAT keeps decoding; end of stream or any error stops.
    if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
  }
  if (frames >= 0 && out.frames() > frames) out.samples.resize(static_cast<std::size_t>(frames * out.channels));
  mpg123_close(mh);
  mpg123_delete(mh);
  return out;
}

float peak(const std::vector<float>& samples, std::size_t begin, std::size_t end) {
  float p = 0.0f;
  // end is clamped to the vector's size; an empty range gives 0.
  for (std::size_t i = begin; i < std::min(end, samples.size()); ++i) p = std::max(p, std::fabs(samples[i]));
  return p;
}

}  // namespace media::testing
