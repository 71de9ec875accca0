#pragma once

#include <stdexcept>
#include <string>

namespace media {

// The engine's failures. The values are the error numbers the window reports.
enum class ErrorCode : int {
  // 0x80004005 (E_FAIL): play, pause or stop while no file is loaded.
  NoFile = -2147467259,
  // 0x80040200, an interface-defined failure of our own: the file was refused;
  // the text of the Error says why.
  OpenFailed = -2147220992,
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
  int number() const { return static_cast<int>(code_); }
  OpenRefusal refusal() const { return refusal_; }

 private:
  ErrorCode code_;
  OpenRefusal refusal_;
};

}  // namespace media
