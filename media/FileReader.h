#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>

struct mpg123_handle_struct;

namespace media {

// pread(2) or a stand-in with its contract: bytes read, 0 at the end, -1 with errno.
using ReadFunction = ssize_t (*)(int fd, void* buffer, std::size_t bytes, off_t offset);

// libmpg123's input: a file read through a 64 KiB buffer with pread, so that
// a scan or a seek costs a syscall per buffer instead of two per MPEG frame.
// Not mmap: a file truncated under a mapping faults (SIGBUS) instead of ending.
// A failing read is retried a few times, briefly, before it counts: a USB
// stick or a network share may fail for a moment and then read again.
class FileReader {
 public:
  static constexpr std::size_t kBufferBytes = 64 * 1024;
  static constexpr int kRetries = 4;  // after 10, 20, 40 and 80 ms

  // Reads `fd`, which stays the caller's.
  explicit FileReader(int fd);
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // Makes `handle` read through this reader from the next mpg123_open_handle.
  void attach(mpg123_handle_struct* handle);
  // Opens `handle` on this reader; an mpg123 result code.
  int open(mpg123_handle_struct* handle);

  // At the current offset: up to `bytes`, fewer only at the end of the data
  // or after an error. 0 at the end, -1 when reads kept failing.
  ssize_t read(void* out, std::size_t bytes);
  // lseek(2)'s contract; SEEK_END measures the file as it is now.
  off_t seek(off_t offset, int whence);

  // Whether the last read ended in an error rather than at the end of the data.
  bool failed() const { return failed_; }

  // Test seam: every reader reads through `function` from now on (nullptr: pread).
  static void useReadFunction(ReadFunction function);

 private:
  ssize_t readAt(void* out, std::size_t bytes, off_t at);

  int fd_;
  off_t offset_ = 0;
  off_t bufferStart_ = 0;  // file offset of buffer_[0]
  std::size_t bufferFill_ = 0;
  bool failed_ = false;
  std::unique_ptr<unsigned char[]> buffer_;
};

}  // namespace media
