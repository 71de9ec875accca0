#pragma once

#include <QRect>
#include <QSize>

namespace forms {

// Window designs are measured in twips; Qt lays out in device-independent pixels
// (96 per inch) and scales for high-DPI screens by itself.
inline constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) { return twips / kTwipsPerPixel; }
constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

inline QRect twipsRect(int left, int top, int width, int height) {
  return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

inline QSize twipsSize(int width, int height) { return QSize(twipsToPixels(width), twipsToPixels(height)); }

}  // namespace forms
