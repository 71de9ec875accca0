/*
 * Feeds libmpg123 from a file descriptor. attach installs callbacks that send the handle's reads
 * and seeks to the FileReader given at open. read serves them from one 64 KiB window that pread
 * refills at the current offset, and seek only moves that offset. A failing pread is retried with
 * doubling pauses, and failed() tells whether a short read came from an error.
 */
#include "media/FileReader.h"

#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace media {

namespace {

// Shared by every reader and loaded once per readAt, so a change applies from the next pread on.
std::atomic<ReadFunction> readFunction{nullptr};

ssize_t readCallback(void* self, void* out, std::size_t bytes) {
  return static_cast<FileReader*>(self)->read(out, bytes);
}

off_t seekCallback(void* self, off_t offset, int whence) { return static_cast<FileReader*>(self)->seek(offset, whence); }

}  // namespace

FileReader::FileReader(int fd) : fd_(fd), buffer_(new unsigned char[kBufferBytes]) {}

void FileReader::useReadFunction(ReadFunction function) { readFunction.store(function); }

void FileReader::attach(mpg123_handle* handle) {
  // No cleanup function is given, so the handle never frees the reader.
  mpg123_replace_reader_handle(handle, &readCallback, &seekCallback, nullptr);
}

int FileReader::open(mpg123_handle* handle) {
  offset_ = 0;
  return mpg123_open_handle(handle, this);
}

// One pread, retried after EINTR at once and after other errors a few times
// with growing pauses.
ssize_t FileReader::readAt(void* out, std::size_t bytes, off_t at) {
  const ReadFunction function = readFunction.load();
  auto pause = std::chrono::milliseconds(10);
  // Five failing preads in a row, none with EINTR, return -1 after pauses of 10, 20, 40 and 80 ms.
  for (int attempt = 0;; ++attempt) {
    const ssize_t got = function != nullptr ? function(fd_, out, bytes, at) : ::pread(fd_, out, bytes, at);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    if (attempt == kRetries) return -1;
    std::this_thread::sleep_for(pause);
    pause *= 2;
  }
}

ssize_t FileReader::read(void* out, std::size_t bytes) {
  auto* to = static_cast<unsigned char*>(out);
  std::size_t done = 0;
  // Reset on each call, so failed() describes this read alone.
  failed_ = false;
  while (done < bytes) {
    const off_t bufferEnd = bufferStart_ + static_cast<off_t>(bufferFill_);
    // Buffered bytes are copied first, so a seek inside the window costs no syscall.
    if (offset_ >= bufferStart_ && offset_ < bufferEnd) {
      const auto from = static_cast<std::size_t>(offset_ - bufferStart_);
      const std::size_t n = std::min(bytes - done, bufferFill_ - from);
      std::memcpy(to + done, buffer_.get() + from, n);
      done += n;
      offset_ += static_cast<off_t>(n);
      continue;
    }
    ssize_t got = 0;
    if (bytes - done >= kBufferBytes) {  // a large request goes around the buffer
      // Straight into the caller's memory: a 100 KiB request with nothing buffered is one pread.
      got = readAt(to + done, bytes - done, offset_);
      if (got > 0) {
        done += static_cast<std::size_t>(got);
        offset_ += got;
        continue;
      }
    } else {
      // Even a small request refills the whole window, so the next frames come from memory; a
      // result of 0 or -1 leaves the window empty.
      got = readAt(buffer_.get(), kBufferBytes, offset_);
      bufferStart_ = offset_;
      bufferFill_ = got > 0 ? static_cast<std::size_t>(got) : 0;
      if (got > 0) continue;
    }
    if (got < 0) {
      failed_ = true;
      if (done == 0) return -1;
    }
    break;  // the end of the data, or an error after some bytes: the next read reports it
  }
  return static_cast<ssize_t>(done);
}

off_t FileReader::seek(off_t offset, int whence) {
  off_t base = 0;
  switch (whence) {
    case SEEK_SET: break;
    case SEEK_CUR: base = offset_; break;
    case SEEK_END: {
      struct stat st {};
      if (::fstat(fd_, &st) != 0) return -1;
      base = st.st_size;
      break;
    }
    default: errno = EINVAL; return -1;
  }
  // Offsets past the end are allowed, as with lseek; a read there then returns 0.
  if (base + offset < 0) {
    errno = EINVAL;
    return -1;
  }
  offset_ = base + offset;
  return offset_;
}

}  // namespace media
