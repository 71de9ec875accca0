#pragma once

#include <stdexcept>
#include <string>

namespace media {

// The engine's failures. They are the engine's own: the window that uses the
// engine gives each its error number where it calls the engine.
enum class ErrorCode {
  // Play, pause or stop while no file is loaded.
  NoFile,
  // The file was refused; the text of the Error says why.
  OpenFailed,
};

// Why open() refused a file; None for errors that are not refusals.
enum class OpenRefusal {
  None,
  Missing,
  Unreadable,
  Empty,
  NotMpegAudio,
  Directory,
  Fifo,
  Device,
  NotRegularFile,  // a socket or anything else that is neither file nor the kinds above
};

// The reason in words, as it ends the text of a refusal ("the file is empty").
std::string describe(OpenRefusal refusal);

class Error : public std::runtime_error {
 public:
  Error(ErrorCode code, const std::string& text, OpenRefusal refusal = OpenRefusal::None);

  ErrorCode code() const { return code_; }
  OpenRefusal refusal() const { return refusal_; }

 private:
  ErrorCode code_;
  OpenRefusal refusal_;
};

}  // namespace media
