#include "media/Mp3File.h"

#include <fcntl.h>
#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "media/Error.h"

namespace media {

namespace {

[[noreturn]] void refuse(const std::string& path, OpenRefusal refusal, const std::string& detail = {}) {
  std::string text = "Cannot open \"" + path + "\": " + describe(refusal);
  if (!detail.empty()) text += " (" + detail + ")";
  text += ".";
  throw Error(ErrorCode::OpenFailed, text, refusal);
}

OpenRefusal kindOf(mode_t mode) {
  if (S_ISREG(mode)) return OpenRefusal::None;
  if (S_ISDIR(mode)) return OpenRefusal::Directory;
  if (S_ISFIFO(mode)) return OpenRefusal::Fifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return OpenRefusal::Device;
  return OpenRefusal::NotRegularFile;
}

// Opens without blocking: O_NONBLOCK makes a FIFO with no writer open at once,
// so that fstat can refuse it. Returns a descriptor of a non-empty regular file.
int openRegularFile(const std::string& path) {
  if (path.empty()) refuse(path, OpenRefusal::Missing);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    switch (error) {
      case ENOENT:
      case ENOTDIR:
        refuse(path, OpenRefusal::Missing);
      case ENXIO: {  // a socket, or a device with no driver behind it
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && kindOf(st.st_mode) != OpenRefusal::None)
          refuse(path, kindOf(st.st_mode));
        refuse(path, OpenRefusal::Unreadable, std::strerror(error));
      }
      default:
        refuse(path, OpenRefusal::Unreadable, std::strerror(error));
    }
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    refuse(path, OpenRefusal::Unreadable, std::strerror(error));
  }
  if (const OpenRefusal kind = kindOf(st.st_mode); kind != OpenRefusal::None) {
    ::close(fd);
    refuse(path, kind);
  }
  if (st.st_size == 0) {
    ::close(fd);
    refuse(path, OpenRefusal::Empty);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::uint32_t bigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Whether the first MPEG frame is a Xing/Info or VBRI header with a frame
// count, the one case where libmpg123's length after open is more than a guess
// from the file size. (MPG123_ACCURATE does not tell: it is about seeking.)
bool headerGivesLength(int fd) {
  off_t at = 0;
  unsigned char id3[10];
  // Skip ID3v2 tags, as libmpg123 does.
  while (::pread(fd, id3, sizeof id3, at) == static_cast<ssize_t>(sizeof id3) && std::memcmp(id3, "ID3", 3) == 0) {
    const off_t size = (off_t{id3[6]} << 21) | (off_t{id3[7]} << 14) | (off_t{id3[8]} << 7) | id3[9];
    at += 10 + size + ((id3[5] & 0x10) != 0 ? 10 : 0);
  }
  unsigned char data[4096];
  const ssize_t got = ::pread(fd, data, sizeof data, at);
  for (ssize_t i = 0; i + 4 <= got; ++i) {
    const unsigned char* h = data + i;
    const int version = (h[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG 2.5
    const int layer = (h[1] >> 1) & 3;    // 1: Layer III
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0 || version == 1 || layer != 1 || (h[2] >> 4) == 15 ||
        ((h[2] >> 2) & 3) == 3)
      continue;
    const bool mono = (h[3] >> 6) == 3;
    const int sideInfo = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const bool crc = (h[1] & 1) == 0;
    for (const int offset : {4 + sideInfo, 4 + sideInfo + (crc ? 2 : 0)}) {
      if (i + offset + 8 > got) return false;
      const unsigned char* tag = h + offset;
      if ((std::memcmp(tag, "Xing", 4) == 0 || std::memcmp(tag, "Info", 4) == 0) && (bigEndian(tag + 4) & 1) != 0)
        return true;
    }
    return i + 36 + 18 <= got && std::memcmp(h + 36, "VBRI", 4) == 0;
  }
  return false;
}

// A handle set up for our files: quiet, float output, ID3v2 skipped unread (a
// large picture would cost its size in memory), no decoding past the length
// the header gives (the duration is what plays). nullptr on failure.
mpg123_handle* newHandle(int& error) {
  mpg123_handle* handle = mpg123_new(nullptr, &error);
  if (handle != nullptr)
    mpg123_param(handle, MPG123_ADD_FLAGS,
                 MPG123_QUIET | MPG123_FORCE_FLOAT | MPG123_GAPLESS | MPG123_SKIP_ID3V2 | MPG123_NO_FRANKENSTEIN, 0.0);
  return handle;
}

}  // namespace

Mp3File::Mp3File(mpg123_handle* handle, int fd) : handle_(handle), fd_(fd) {}

Mp3File::~Mp3File() {
  mpg123_close(handle_);
  mpg123_delete(handle_);
  ::close(fd_);
}

std::unique_ptr<Mp3File> Mp3File::open(const std::string& path) {  // UI thread
  const int fd = openRegularFile(path);
  int error = MPG123_OK;
  mpg123_handle* handle = newHandle(error);
  if (handle == nullptr) {
    ::close(fd);
    refuse(path, OpenRefusal::Unreadable, mpg123_plain_strerror(error));
  }
  // From here the file owns handle and descriptor and frees them on a throw.
  std::unique_ptr<Mp3File> file(new Mp3File(handle, fd));
  if (mpg123_open_fd(handle, fd) != MPG123_OK)
    refuse(path, OpenRefusal::Unreadable, mpg123_strerror(handle));

  long rate = 0;
  int channels = 0;
  int encoding = 0;
  // Empty streams and text give MPG123_DONE, random bytes MPG123_ERR.
  if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels < 1 ||
      channels > kMaxChannels || encoding != MPG123_ENC_FLOAT_32)
    refuse(path, OpenRefusal::NotMpegAudio);
  // The format stays the file's first one to the end.
  mpg123_format_none(handle);
  mpg123_format(handle, rate, channels, MPG123_ENC_FLOAT_32);
  file->format_ = {static_cast<int>(rate), channels};

  // Without a Xing/Info header the length is a guess from the file size.
  if (!headerGivesLength(fd)) {
    if (mpg123_scan(handle) != MPG123_OK) refuse(path, OpenRefusal::Unreadable, mpg123_strerror(handle));
    file->scanned_ = true;
  }
  const off_t length = mpg123_length(handle);
  if (length <= 0) refuse(path, OpenRefusal::NotMpegAudio);
  file->length_ = length;
  return file;
}

int Mp3File::reopen() const {  // UI thread
  // /proc gives a new open file description: its own read offset, unlike dup().
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  return ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
}

SeekIndex Mp3File::buildIndex(int fd) {  // any thread
  SeekIndex index;
  int error = MPG123_OK;
  mpg123_handle* handle = newHandle(error);  // as in open(), so that the byte offsets agree
  if (handle == nullptr) {
    ::close(fd);
    return index;
  }
  off_t* offsets = nullptr;
  off_t step = 0;
  std::size_t fill = 0;
  if (mpg123_open_fd(handle, fd) == MPG123_OK && mpg123_scan(handle) == MPG123_OK &&
      mpg123_index(handle, &offsets, &step, &fill) == MPG123_OK && offsets != nullptr) {
    index.offsets.assign(offsets, offsets + fill);
    index.step = step;
  }
  mpg123_close(handle);
  mpg123_delete(handle);
  ::close(fd);
  return index;
}

void Mp3File::useIndex(const SeekIndex& index) {  // decoder thread
  if (index.offsets.empty()) return;
  std::vector<off_t> offsets(index.offsets.begin(), index.offsets.end());
  mpg123_set_index(handle_, offsets.data(), static_cast<off_t>(index.step), offsets.size());
}

std::int64_t Mp3File::seek(std::int64_t frame) {  // decoder thread
  const off_t reached = mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET);
  if (reached >= 0) return reached;
  const off_t at = mpg123_tell(handle_);
  return at >= 0 ? at : 0;
}

std::int64_t Mp3File::scannedLength() {  // decoder thread
  if (mpg123_scan(handle_) != MPG123_OK) return length_;
  const off_t length = mpg123_length(handle_);
  return length >= 0 ? length : length_;
}

std::size_t Mp3File::read(float* out, std::size_t frames, bool& end) {  // decoder thread
  const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(format_.channels);
  auto* bytes = reinterpret_cast<unsigned char*>(out);
  std::size_t filled = 0;
  const std::size_t wanted = frames * frameBytes;
  end = false;
  int idle = 0;  // reads in a row that gave nothing
  while (filled < wanted) {
    std::size_t done = 0;
    const int result = mpg123_read(handle_, bytes + filled, wanted - filled, &done);
    filled += done;
    idle = done == 0 ? idle + 1 : 0;
    // MPG123_DONE, data that cannot be decoded further, or a stream that keeps
    // giving nothing: the end.
    if ((result != MPG123_OK && result != MPG123_NEW_FORMAT) || idle > 16) {
      end = true;
      break;
    }
  }
  return filled / frameBytes;
}

}  // namespace media
