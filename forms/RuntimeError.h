#pragma once

#include <stdexcept>
#include <string>

namespace forms {

// The numbered runtime errors that handlers trap and test by number.
inline constexpr int kUnspecifiedFailure = -2147467259;  // 0x80004005, raised by the media component
inline constexpr int kInvalidPropertyValue = 380;        // a property refused the value it was given
inline constexpr int kPathNotFound = 76;                 // a folder that does not exist
inline constexpr int kPathFileAccessError = 75;          // a folder or file that exists but cannot be read

// A failed step: the error number a handler's trap tests, and a text for people.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int number, const std::string& text) : std::runtime_error(text), number_(number) {}
  int number() const noexcept { return number_; }

 private:
  int number_;
};

}  // namespace forms
