/*
 * Turns an open refusal into the words that end an error's text, and builds the Error that carries
 * the code, that text and, for refusals, the reason.
 */
#include "media/Error.h"

namespace media {

std::string describe(OpenRefusal refusal) {
  switch (refusal) {
    case OpenRefusal::None: return "no error";
    case OpenRefusal::Missing: return "the file does not exist";
    case OpenRefusal::Unreadable: return "the file cannot be read";
    case OpenRefusal::Empty: return "the file is empty";
    case OpenRefusal::NotMpegAudio: return "the file does not hold MPEG audio";
    case OpenRefusal::Directory: return "it is a folder, not a file";
    case OpenRefusal::Fifo: return "it is a FIFO (named pipe), not a file";
    case OpenRefusal::Device: return "it is a device, not a file";
    case OpenRefusal::NotRegularFile: return "it is not a regular file";
  }
  // Reached only by a value that matches none of the enumerators, such as one cast from an
  // integer.
  return "unknown reason";
}

Error::Error(ErrorCode code, const std::string& text, OpenRefusal refusal)
    : std::runtime_error(text), code_(code), refusal_(refusal) {}

}  // namespace media
