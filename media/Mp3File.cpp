#include "media/Mp3File.h"

#include <fcntl.h>
#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "media/StreamSniffer.h"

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

// Skips the ID3v2 tags at the start, as libmpg123 does; the offset after them.
off_t afterId3v2(FileReader& reader) {
  off_t at = 0;
  unsigned char id3[10];
  while (reader.seek(at, SEEK_SET) == at && reader.read(id3, sizeof id3) == static_cast<ssize_t>(sizeof id3) &&
         std::memcmp(id3, "ID3", 3) == 0) {
    const off_t size = (off_t{id3[6]} << 21) | (off_t{id3[7]} << 14) | (off_t{id3[8]} << 7) | id3[9];
    at += 10 + size + ((id3[5] & 0x10) != 0 ? 10 : 0);
  }
  return at;
}

// Looks at the start of the audio before libmpg123 does: inside an AAC, Opus
// or FLAC file it would lock onto a false frame header and call it MP3.
// Returns the format of the first run of frames.
AudioFormat sniff(const std::string& path, FileReader& reader) {
  const off_t start = afterId3v2(reader);
  std::vector<unsigned char> window(FileReader::kBufferBytes);
  reader.seek(start, SEEK_SET);
  const ssize_t got = reader.read(window.data(), window.size());
  if (got < 0) refuse(path, OpenRefusal::Unreadable, std::strerror(EIO));
  const bool endOfFile = reader.seek(0, SEEK_END) <= start + got;
  const SniffResult found = sniffAudio(window.data(), static_cast<std::size_t>(got), endOfFile);
  switch (found.verdict) {
    case Sniffed::MpegAudio: break;
    case Sniffed::OtherContainer: refuse(path, OpenRefusal::NotMpegAudio, "it is another audio or container format");
    case Sniffed::NoFrames: refuse(path, OpenRefusal::NotMpegAudio);
  }
  reader.seek(0, SEEK_SET);
  return {found.rate, found.channels};
}

// Frames in a row in another rate or channel count that make a new stream;
// fewer are damage (a broken header byte) that libmpg123 converts and plays on.
constexpr int kFormatChangeFrames = 16;

// A handle set up for our files: quiet, float output, ID3v2 skipped unread (a
// large picture would cost its size in memory). Frankenstein streams are
// allowed: without that libmpg123 ends the stream at one damaged header, or
// where a joined file's second Info header begins. nullptr on failure.
mpg123_handle* newHandle(int& error) {
  mpg123_handle* handle = mpg123_new(nullptr, &error);
  if (handle != nullptr)
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT | MPG123_GAPLESS | MPG123_SKIP_ID3V2,
                 0.0);
  return handle;
}

}  // namespace

Mp3File::Mp3File(int fd) : fd_(fd), reader_(fd) {}

Mp3File::~Mp3File() {
  if (handle_ != nullptr) {
    mpg123_close(handle_);
    mpg123_delete(handle_);
  }
  ::close(fd_);
}

std::unique_ptr<Mp3File> Mp3File::open(const std::string& path) {  // UI thread
  // From here the file owns the descriptor, and later the handle, and frees them on a throw.
  std::unique_ptr<Mp3File> file(new Mp3File(openRegularFile(path)));
  const AudioFormat stream = sniff(path, file->reader_);
  int error = MPG123_OK;
  mpg123_handle* handle = newHandle(error);
  if (handle == nullptr) refuse(path, OpenRefusal::Unreadable, mpg123_plain_strerror(error));
  file->handle_ = handle;
  // The output format is the stream's, from its first run of frames, to the
  // end: a damaged frame before it, in another format, is converted.
  mpg123_format_none(handle);
  mpg123_format(handle, stream.rate, stream.channels, MPG123_ENC_FLOAT_32);
  file->reader_.attach(handle);
  if (file->reader_.open(handle) != MPG123_OK) refuse(path, OpenRefusal::Unreadable, mpg123_strerror(handle));

  long rate = 0;
  int channels = 0;
  int encoding = 0;
  // Empty streams and text give MPG123_DONE, random bytes MPG123_ERR.
  const int result = mpg123_getformat(handle, &rate, &channels, &encoding);
  if (file->reader_.failed()) refuse(path, OpenRefusal::Unreadable, std::strerror(EIO));
  if (result != MPG123_OK || rate != stream.rate || channels != stream.channels || encoding != MPG123_ENC_FLOAT_32)
    refuse(path, OpenRefusal::NotMpegAudio);
  file->format_ = stream;

  // Headers' frame counts can be wrong, and joined files have several: only
  // counting the frames tells the length. The scan also builds the seek index.
  if (mpg123_scan(handle) != MPG123_OK || file->reader_.failed())
    refuse(path, OpenRefusal::Unreadable, mpg123_strerror(handle));
  const off_t length = mpg123_length(handle);
  if (length <= 0) refuse(path, OpenRefusal::NotMpegAudio);
  file->length_ = length;
  return file;
}

std::int64_t Mp3File::seek(std::int64_t frame) {  // decoder thread
  pending_ = nullptr;
  pendingBytes_ = 0;
  otherFormatRun_ = 0;
  const off_t reached = mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET);
  if (reached >= 0) return reached;
  const off_t at = mpg123_tell(handle_);
  return at >= 0 ? at : 0;
}

// Sets pending_ to the next frame's samples; false at the end of the stream.
// Frames in another format are held back until the format proves lasting
// (the end) or returns (damage: they are handed out with the frame after
// them, or before the end of the data).
bool Mp3File::decodeFrame() {  // decoder thread
  held_.clear();
  int empty = 0;  // frames in a row that gave no samples
  for (;;) {
    off_t number = 0;
    unsigned char* audio = nullptr;
    std::size_t bytes = 0;
    const int result = mpg123_decode_frame(handle_, &number, &audio, &bytes);
    if ((result != MPG123_OK && result != MPG123_NEW_FORMAT) || empty > 1000) {
      readFailed_ = reader_.failed();
      // Frames held back just before the end were damage, not a new stream.
      pending_ = held_.data();
      pendingBytes_ = held_.size();
      return pendingBytes_ > 0;
    }
    if (bytes == 0) {
      ++empty;
      continue;
    }
    empty = 0;
    mpg123_frameinfo info{};
    mpg123_info(handle_, &info);
    const int channels = info.mode == MPG123_M_MONO ? 1 : 2;
    if (info.rate != format_.rate || channels != format_.channels) {
      if (++otherFormatRun_ >= kFormatChangeFrames) {
        readFailed_ = false;
        return false;
      }
      held_.insert(held_.end(), audio, audio + bytes);
      continue;
    }
    otherFormatRun_ = 0;
    if (held_.empty()) {
      pending_ = audio;
      pendingBytes_ = bytes;
    } else {
      held_.insert(held_.end(), audio, audio + bytes);
      pending_ = held_.data();
      pendingBytes_ = held_.size();
    }
    return true;
  }
}

std::size_t Mp3File::read(float* out, std::size_t frames, bool& end) {  // decoder thread
  const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(format_.channels);
  auto* bytes = reinterpret_cast<unsigned char*>(out);
  const std::size_t wanted = frames * frameBytes;
  std::size_t filled = 0;
  end = false;
  readFailed_ = false;
  while (filled < wanted) {
    if (pendingBytes_ == 0 && !decodeFrame()) {
      end = true;
      break;
    }
    const std::size_t n = std::min(pendingBytes_, wanted - filled);
    std::memcpy(bytes + filled, pending_, n);
    pending_ += n;
    pendingBytes_ -= n;
    filled += n;
  }
  return filled / frameBytes;
}

}  // namespace media
