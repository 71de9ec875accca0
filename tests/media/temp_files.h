#pragma once

#include <string>

namespace media::testing {

// A folder under /tmp, removed with everything in it at the end of its scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);

// Offset of the `index`-th MPEG frame of a CBR or VBR stream that starts at the
// first sync after `from` (Layer III only, as our fixtures are).
std::size_t frameOffset(const std::string& bytes, int index, std::size_t from = 0);

}  // namespace media::testing
