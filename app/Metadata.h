#pragma once

namespace app {

// The executable's version data.
inline constexpr const char* kProductName = "Quillmere Mp3 player";
inline constexpr const char* kVersionText = "1.00";
inline constexpr const char* kInternalName = "Tunewhirl";
inline constexpr const char* kDesktopFileName = "tunewhirl";

}  // namespace app
