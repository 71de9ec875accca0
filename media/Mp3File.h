#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/AudioFormat.h"
#include "media/FileReader.h"

struct mpg123_handle_struct;

namespace media {

// One MP3 file opened with libmpg123 for 32-bit float output. open() runs on
// the UI thread; afterwards the decoder thread alone uses the file.
class Mp3File {
 public:
  // Refuses, with Error(OpenFailed), anything that is not a readable regular
  // file whose audio begins with MPEG audio frames, without ever blocking on
  // FIFOs or devices. Every file is scanned: the length is the frames a full
  // decode gives, whatever a Xing, Info or VBRI header claims, and the scan
  // leaves a seek index behind.
  static std::unique_ptr<Mp3File> open(const std::string& path);
  ~Mp3File();
  Mp3File(const Mp3File&) = delete;
  Mp3File& operator=(const Mp3File&) = delete;

  AudioFormat format() const { return format_; }
  // Frames, encoder delay and padding trimmed where the file tells them.
  std::int64_t length() const { return length_; }
  // Decoder thread: moves to `frame`; returns the frame reached, which is
  // smaller when the data ends before it.
  std::int64_t seek(std::int64_t frame);
  // Decoder thread: decodes up to `frames` frames into `out`; returns how many.
  // `end` turns true when the stream ends after them: its data ends, turns
  // unreadable, or goes on in another format (a new rate or channel count).
  std::size_t read(float* out, std::size_t frames, bool& end);
  // Decoder thread: whether the last end came from reads that kept failing,
  // not from the data: the file may read again later.
  bool readFailed() const { return readFailed_; }

 private:
  explicit Mp3File(int fd);
  bool decodeFrame();

  int fd_;
  FileReader reader_;
  mpg123_handle_struct* handle_ = nullptr;
  AudioFormat format_;
  std::int64_t length_ = 0;
  // The decoded MPEG frame not yet handed out.
  const unsigned char* pending_ = nullptr;
  std::size_t pendingBytes_ = 0;
  std::vector<unsigned char> held_;  // frames in another format, held back
  int otherFormatRun_ = 0;  // frames in a row in another format than the first
  bool readFailed_ = false;
};

}  // namespace media
