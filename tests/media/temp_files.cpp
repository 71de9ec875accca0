/*
 * Scratch folders removed with their contents at end of scope, whole-file binary reads and writes,
 * and a walk over MPEG Layer III headers that sums frame lengths to find a frame's byte offset.
 */
#include "temp_files.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace media::testing {

TempDir::TempDir() {
  char pattern[] = "/tmp/media-test-XXXXXX";
  path_ = mkdtemp(pattern);
}

TempDir::~TempDir() { std::filesystem::remove_all(path_); }

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::size_t frameOffset(const std::string& bytes, int index, std::size_t from) {
  static constexpr int kBitrates[2][15] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
                                           {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
  static constexpr int kRates[3] = {44100, 48000, 32000};
  // A sync is a 0xFF byte followed by one with its top three bits set; index 0 returns this offset
  // unchanged.
  std::size_t at = bytes.find("\xFF", from);
  while (at != std::string::npos && at + 1 < bytes.size() && (static_cast<unsigned char>(bytes[at + 1]) & 0xE0) != 0xE0)
    at = bytes.find("\xFF", at + 1);
  for (int i = 0; i < index; ++i) {
    if (at == std::string::npos || at + 4 > bytes.size()) throw std::runtime_error("no such frame");
    const auto* h = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    const int version = (h[1] >> 3) & 3;
    const bool mpeg1 = version == 3;
    const int rate = kRates[(h[2] >> 2) & 3] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int bitrate = 1000 * kBitrates[mpeg1 ? 0 : 1][h[2] >> 4];
    // Frame length is 144 (72 outside MPEG-1) × bitrate / sample rate plus the padding bit: 128
    // kbps at 44100 Hz in MPEG-1 gives 417 bytes.
    at += static_cast<std::size_t>((mpeg1 ? 144 : 72) * bitrate / rate + ((h[2] >> 1) & 1));
  }
  return at;
}

}  // namespace media::testing
