// Bare libmpg123 loops: the yardsticks the engine's figures stand beside.
// Declared where used as `namespace bare`, defined once here.
#include <mpg123.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bare {

mpg123_handle* openHandle(const std::string& path) {
  int error = 0;
  mpg123_handle* mh = mpg123_new(nullptr, &error);
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT | MPG123_GAPLESS | MPG123_SKIP_ID3V2, 0.0);
  if (mpg123_open(mh, path.c_str()) != MPG123_OK) {
    mpg123_delete(mh);
    return nullptr;
  }
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  mpg123_getformat(mh, &rate, &channels, &encoding);
  return mh;
}

void closeHandle(mpg123_handle* mh) {
  mpg123_close(mh);
  mpg123_delete(mh);
}

// Decodes the whole file; returns the frames decoded.
std::int64_t decodeAll(const std::string& path) {
  mpg123_handle* mh = openHandle(path);
  if (mh == nullptr) return 0;
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  mpg123_getformat(mh, &rate, &channels, &encoding);
  std::vector<float> buffer(4096 * 2);
  std::int64_t bytes = 0;
  for (;;) {
    std::size_t done = 0;
    const int result = mpg123_read(mh, buffer.data(), buffer.size() * sizeof(float), &done);
    bytes += static_cast<std::int64_t>(done);
    if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
  }
  closeHandle(mh);
  return bytes / static_cast<std::int64_t>(sizeof(float) * static_cast<std::size_t>(channels));
}

// mpg123_open + mpg123_scan: the true length of a file, whatever its headers claim.
std::int64_t openAndScan(const std::string& path) {
  mpg123_handle* mh = openHandle(path);
  if (mh == nullptr) return 0;
  mpg123_scan(mh);
  const std::int64_t length = mpg123_length(mh);
  closeHandle(mh);
  return length;
}

// mpg123_open alone: the length as the header (or a guess) gives it.
std::int64_t openOnly(const std::string& path) {
  mpg123_handle* mh = openHandle(path);
  if (mh == nullptr) return 0;
  const std::int64_t length = mpg123_length(mh);
  closeHandle(mh);
  return length;
}

}  // namespace bare
