#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/AudioFormat.h"

struct mpg123_handle_struct;

namespace media {

// libmpg123's frame index: byte offsets of every `step`-th MPEG frame.
struct SeekIndex {
  std::vector<std::int64_t> offsets;
  std::int64_t step = 0;
};

// One MP3 file opened with libmpg123 for 32-bit float output. open() runs on
// the UI thread; afterwards the decoder thread alone uses the file.
class Mp3File {
 public:
  // Refuses, with Error(OpenFailed), anything that is not a readable regular
  // file holding MPEG audio, without ever blocking on FIFOs or devices. The
  // length is exact afterwards: from the Xing/Info header where the file has
  // one, else from a full scan of the frames.
  static std::unique_ptr<Mp3File> open(const std::string& path);
  ~Mp3File();
  Mp3File(const Mp3File&) = delete;
  Mp3File& operator=(const Mp3File&) = delete;

  AudioFormat format() const { return format_; }
  // Frames, encoder delay and padding trimmed where the file tells them.
  std::int64_t length() const { return length_; }
  // Whether open() scanned every frame, which also filled the seek index.
  bool scanned() const { return scanned_; }
  // UI thread: a second descriptor of the same file with a read position of
  // its own, for building the index elsewhere; -1 if there is none.
  int reopen() const;

  // Any thread: scans the file on `fd` (taking it over) with a handle of its
  // own and returns its seek index; empty offsets when that fails. Without
  // an index, an accurate seek reads every frame up to the target.
  static SeekIndex buildIndex(int fd);
  // Decoder thread: seeks from now on start from the nearest indexed frame.
  void useIndex(const SeekIndex& index);

  // Decoder thread: moves to `frame`; returns the frame reached, which is
  // smaller when the data ends before it.
  std::int64_t seek(std::int64_t frame);
  // Decoder thread: the length from a full scan of the frames (which keeps the
  // read position), for a file whose data proved shorter than its header said.
  std::int64_t scannedLength();
  // Decoder thread: decodes up to `frames` frames into `out`; returns how many.
  // `end` turns true when the data ends (or turns unreadable) after them.
  std::size_t read(float* out, std::size_t frames, bool& end);

 private:
  Mp3File(mpg123_handle_struct* handle, int fd);

  mpg123_handle_struct* handle_;
  int fd_;
  AudioFormat format_;
  std::int64_t length_ = 0;
  bool scanned_ = false;
};

}  // namespace media
