#pragma once

#include <stdexcept>
#include <string>

namespace forms {

// The numbered runtime errors the controls raise and handlers trap by number.
// The media component's own numbers stand with it (player/MediaComponent.h).
inline constexpr int kInvalidPropertyValue = 380;  // a property refused the value it was given
inline constexpr int kPathNotFound = 76;           // a folder that does not exist
inline constexpr int kPathFileAccessError = 75;    // a folder or file that exists but cannot be read

// A failed step: the error number a handler's trap tests, and a text for people.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int number, const std::string& text) : std::runtime_error(text), number_(number) {}
  int number() const noexcept { return number_; }

 private:
  int number_;
};

}  // namespace forms
