/*
 * Every open throws kOpenRefused with the path in its message, and play, pause and stop throw
 * kUnspecifiedFailure, the failure of a call made without a file.
 */
#include "forms/RuntimeError.h"
#include "MediaComponent.h"

namespace player {

void NoFileComponent::setFileName(const std::string& path) {
  throw forms::RuntimeError(kOpenRefused, "Cannot open " + path + ": no media engine is available");
}

void NoFileComponent::Play() { throw forms::RuntimeError(kUnspecifiedFailure, "No file is loaded"); }
void NoFileComponent::Pause() { throw forms::RuntimeError(kUnspecifiedFailure, "No file is loaded"); }
void NoFileComponent::Stop() { throw forms::RuntimeError(kUnspecifiedFailure, "No file is loaded"); }

}  // namespace player
