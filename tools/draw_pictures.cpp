// Draws every picture the player embeds and writes each one in the file format
// its window loads: Windows bitmaps for the buttons and the banner, a GIF for
// the circuit board, an icon and a cursor, and PNG copies of the icon for the
// desktop's icon theme.
//
//   draw_pictures <output folder>
//
// Standard library only, and every pixel is placed by this program, so the
// files come out byte for byte the same on every run and every machine.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Colours and the canvas
// ---------------------------------------------------------------------------

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kMaroon{128, 0, 0};
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kOlive{128, 128, 0};
constexpr Rgb kNavy{0, 0, 128};
constexpr Rgb kPurple{128, 0, 128};
constexpr Rgb kTeal{0, 128, 128};
constexpr Rgb kSilver{192, 192, 192};
constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kLime{0, 255, 0};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kFuchsia{255, 0, 255};
constexpr Rgb kAqua{0, 255, 255};
constexpr Rgb kWhite{255, 255, 255};

// The Windows 16-colour palette in its usual order; every 4-bit file uses it.
const std::vector<Rgb> kPalette16 = {kBlack, kMaroon, kGreen, kOlive, kNavy,   kPurple,
                                     kTeal,  kSilver, kGrey,  kRed,   kLime,   kYellow,
                                     kBlue,  kFuchsia, kAqua, kWhite};

struct Canvas {
  int width;
  int height;
  std::vector<Rgb> pixels;
  std::vector<bool> clear;  // true where icons and cursors are transparent

  Canvas(int w, int h, Rgb background)
      : width(w), height(h), pixels(std::size_t(w * h), background), clear(std::size_t(w * h), false) {}

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::size_t index(int x, int y) const { return std::size_t(y * width + x); }
  Rgb at(int x, int y) const { return pixels[index(x, y)]; }
  bool isClear(int x, int y) const { return clear[index(x, y)]; }

  void set(int x, int y, Rgb c) {
    if (inside(x, y)) {
      pixels[index(x, y)] = c;
      clear[index(x, y)] = false;
    }
  }
  void makeClear(int x, int y) {
    if (inside(x, y)) {
      pixels[index(x, y)] = kBlack;  // the colour half of a transparent icon pixel stays black
      clear[index(x, y)] = true;
    }
  }
};

struct Point {
  double x, y;
};

// ---------------------------------------------------------------------------
// Drawing primitives. Shapes are tested at pixel centres and never blended,
// so a picture holds only the colours it was drawn with.
// ---------------------------------------------------------------------------

void fillRect(Canvas& c, int x0, int y0, int x1, int y1, Rgb colour) {  // inclusive corners
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      c.set(x, y, colour);
    }
  }
}

bool insidePolygon(const std::vector<Point>& poly, double px, double py) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point& a = poly[i];
    const Point& b = poly[j];
    if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) {
      in = !in;
    }
  }
  return in;
}

void fillPolygon(Canvas& c, const std::vector<Point>& poly, Rgb colour) {
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      if (insidePolygon(poly, x + 0.5, y + 0.5)) {
        c.set(x, y, colour);
      }
    }
  }
}

double distanceToSegment(double px, double py, Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  double t = lengthSquared > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / lengthSquared : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// A straight stroke with round ends; width is measured across the stroke.
void strokeLine(Canvas& c, Point a, Point b, double width, Rgb colour) {
  const double r = width / 2;
  const int x0 = int(std::floor(std::min(a.x, b.x) - r)), x1 = int(std::ceil(std::max(a.x, b.x) + r));
  const int y0 = int(std::floor(std::min(a.y, b.y) - r)), y1 = int(std::ceil(std::max(a.y, b.y) + r));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (distanceToSegment(x + 0.5, y + 0.5, a, b) <= r) {
        c.set(x, y, colour);
      }
    }
  }
}

void fillDisc(Canvas& c, Point centre, double radius, Rgb colour) { strokeLine(c, centre, centre, 2 * radius, colour); }

void fillEllipse(Canvas& c, Point centre, double rx, double ry, Rgb colour) {
  for (int y = int(centre.y - ry) - 1; y <= int(centre.y + ry) + 1; ++y) {
    for (int x = int(centre.x - rx) - 1; x <= int(centre.x + rx) + 1; ++x) {
      const double u = (x + 0.5 - centre.x) / rx;
      const double v = (y + 0.5 - centre.y) / ry;
      if (u * u + v * v <= 1.0) {
        c.set(x, y, colour);
      }
    }
  }
}

// Mirror left to right: the back and start glyphs are the forward and end glyphs turned round.
Canvas mirrored(const Canvas& c) {
  Canvas out(c.width, c.height, kWhite);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      out.pixels[out.index(c.width - 1 - x, y)] = c.at(x, y);
      out.clear[out.index(c.width - 1 - x, y)] = c.isClear(x, y);
    }
  }
  return out;
}

// Pixel art from rows of letters, one letter a pixel; '.' is transparent.
Canvas fromArt(const std::vector<std::string_view>& rows, std::string_view keys, const std::vector<Rgb>& colours) {
  const int h = int(rows.size());
  const int w = int(rows.front().size());
  Canvas c(w, h, kBlack);
  for (int y = 0; y < h; ++y) {
    if (int(rows[std::size_t(y)].size()) != w) {
      throw std::logic_error("ragged pixel art row " + std::to_string(y));
    }
    for (int x = 0; x < w; ++x) {
      const char key = rows[std::size_t(y)][std::size_t(x)];
      if (key == '.') {
        c.makeClear(x, y);
        continue;
      }
      const auto at = keys.find(key);
      if (at == std::string_view::npos) {
        throw std::logic_error(std::string("unknown pixel art key ") + key);
      }
      c.set(x, y, colours[at]);
    }
  }
  return c;
}

// ---------------------------------------------------------------------------
// Byte output
// ---------------------------------------------------------------------------

struct Bytes {
  std::vector<std::uint8_t> data;

  void u8(unsigned v) { data.push_back(std::uint8_t(v)); }
  void u16(unsigned v) {  // little-endian, as Windows and GIF files want
    u8(v & 0xFF);
    u8((v >> 8) & 0xFF);
  }
  void u32(std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  void u32be(std::uint32_t v) {  // PNG is big-endian
    u8(v >> 24);
    u8((v >> 16) & 0xFF);
    u8((v >> 8) & 0xFF);
    u8(v & 0xFF);
  }
  void text(std::string_view s) {
    for (char ch : s) {
      u8(std::uint8_t(ch));
    }
  }
  void append(const std::vector<std::uint8_t>& more) { data.insert(data.end(), more.begin(), more.end()); }
  std::uint32_t size() const { return std::uint32_t(data.size()); }
};

void save(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data.data()), std::streamsize(bytes.data.size()));
  if (!out) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

// The palette index of a colour; a colour missing from the palette is a drawing mistake.
unsigned paletteIndex(const std::vector<Rgb>& palette, Rgb colour) {
  for (std::size_t i = 0; i < palette.size(); ++i) {
    if (palette[i] == colour) {
      return unsigned(i);
    }
  }
  throw std::logic_error("colour " + std::to_string(colour.r) + "," + std::to_string(colour.g) + "," +
                         std::to_string(colour.b) + " is not in the palette");
}

// A palette of exactly the colours a canvas uses, padded with black to `entries`.
std::vector<Rgb> paletteOf(const Canvas& c, std::size_t entries) {
  std::vector<Rgb> palette{kBlack};
  for (const Rgb& p : c.pixels) {
    bool known = false;
    for (const Rgb& q : palette) {
      known = known || q == p;
    }
    if (!known) {
      palette.push_back(p);
    }
  }
  if (palette.size() > entries) {
    throw std::logic_error("too many colours for the palette");
  }
  palette.resize(entries, kBlack);
  return palette;
}

// ---------------------------------------------------------------------------
// Windows bitmaps: BMP files, and the bitmaps inside icons and cursors
// ---------------------------------------------------------------------------

std::uint32_t rowBytes(int width, int bitsPerPixel) { return std::uint32_t(((width * bitsPerPixel + 31) / 32) * 4); }

// Pixel rows bottom-up, each padded to four bytes; 4, 8 or 24 bits a pixel.
std::vector<std::uint8_t> dibPixels(const Canvas& c, int bitsPerPixel, const std::vector<Rgb>& palette) {
  Bytes out;
  const std::uint32_t stride = rowBytes(c.width, bitsPerPixel);
  for (int y = c.height - 1; y >= 0; --y) {
    const std::uint32_t rowStart = out.size();
    for (int x = 0; x < c.width; ++x) {
      const Rgb p = c.at(x, y);
      if (bitsPerPixel == 24) {
        out.u8(p.b);
        out.u8(p.g);
        out.u8(p.r);
      } else if (bitsPerPixel == 8) {
        out.u8(paletteIndex(palette, p));
      } else if (x % 2 == 0) {  // 4 bits: the left pixel of a pair is the high nibble
        out.u8(paletteIndex(palette, p) << 4);
      } else {
        out.data.back() = std::uint8_t(out.data.back() | paletteIndex(palette, p));
      }
    }
    while (out.size() - rowStart < stride) {
      out.u8(0);
    }
  }
  return out.data;
}

// The 1-bit AND mask of icons and cursors: a set bit lets the screen through.
std::vector<std::uint8_t> andMask(const Canvas& c) {
  Bytes out;
  const std::uint32_t stride = rowBytes(c.width, 1);
  for (int y = c.height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < c.width; ++x) {
      if (c.isClear(x, y)) {
        row[std::size_t(x / 8)] = std::uint8_t(row[std::size_t(x / 8)] | (0x80 >> (x % 8)));
      }
    }
    out.append(row);
  }
  return out.data;
}

void bitmapInfoHeader(Bytes& out, int width, int height, int bitsPerPixel, std::uint32_t imageBytes,
                      std::uint32_t coloursUsed) {
  out.u32(40);
  out.u32(std::uint32_t(width));
  out.u32(std::uint32_t(height));
  out.u16(1);  // planes
  out.u16(unsigned(bitsPerPixel));
  out.u32(0);  // BI_RGB: uncompressed
  out.u32(imageBytes);
  out.u32(bitsPerPixel == 24 ? 2835 : 0);  // 72 dpi in pixels per metre for the banner
  out.u32(bitsPerPixel == 24 ? 2835 : 0);
  out.u32(coloursUsed);
  out.u32(0);
}

void paletteBytes(Bytes& out, const std::vector<Rgb>& palette) {
  for (const Rgb& p : palette) {
    out.u8(p.b);
    out.u8(p.g);
    out.u8(p.r);
    out.u8(0);
  }
}

// An uncompressed BMP: 4-bit with the 16-colour palette, or 24-bit true colour.
Bytes bmpFile(const Canvas& c, int bitsPerPixel) {
  const std::vector<Rgb> palette = bitsPerPixel == 24 ? std::vector<Rgb>{} : kPalette16;
  const std::vector<std::uint8_t> pixels = dibPixels(c, bitsPerPixel, palette);
  const std::uint32_t offset = 14 + 40 + std::uint32_t(palette.size() * 4);
  Bytes out;
  out.text("BM");
  out.u32(offset + std::uint32_t(pixels.size()));
  out.u32(0);
  out.u32(offset);
  bitmapInfoHeader(out, c.width, c.height, bitsPerPixel, std::uint32_t(pixels.size()), std::uint32_t(palette.size()));
  paletteBytes(out, palette);
  out.append(pixels);
  return out;
}

// One image of an icon or cursor: a bitmap of twice the height (colour rows, then the AND mask).
std::vector<std::uint8_t> iconImage(const Canvas& c, int bitsPerPixel, const std::vector<Rgb>& palette) {
  const std::vector<std::uint8_t> pixels = dibPixels(c, bitsPerPixel, palette);
  const std::vector<std::uint8_t> mask = andMask(c);
  Bytes out;
  bitmapInfoHeader(out, c.width, 2 * c.height, bitsPerPixel, std::uint32_t(pixels.size() + mask.size()), 0);
  paletteBytes(out, palette);
  out.append(pixels);
  out.append(mask);
  return out.data;
}

struct IconEntry {
  const Canvas* canvas;
  int bitsPerPixel;
  std::vector<Rgb> palette;
  unsigned hotX = 0, hotY = 0;  // cursors only
};

// The icon directory shared by .ico (type 1) and .cur (type 2) files. In a cursor
// the two words that hold planes and bit count in an icon hold the hot spot.
Bytes iconDirectory(const std::vector<IconEntry>& entries, bool cursor) {
  std::vector<std::vector<std::uint8_t>> images;
  for (const IconEntry& e : entries) {
    images.push_back(iconImage(*e.canvas, e.bitsPerPixel, e.palette));
  }
  Bytes out;
  out.u16(0);
  out.u16(cursor ? 2 : 1);
  out.u16(unsigned(entries.size()));
  std::uint32_t offset = 6 + 16 * std::uint32_t(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const IconEntry& e = entries[i];
    out.u8(unsigned(e.canvas->width % 256));  // 0 would mean 256
    out.u8(unsigned(e.canvas->height % 256));
    out.u8(e.palette.size() >= 256 ? 0 : unsigned(e.palette.size()));
    out.u8(0);
    out.u16(cursor ? e.hotX : 1);
    out.u16(cursor ? e.hotY : unsigned(e.bitsPerPixel));
    out.u32(std::uint32_t(images[i].size()));
    out.u32(offset);
    offset += std::uint32_t(images[i].size());
  }
  for (const auto& image : images) {
    out.append(image);
  }
  return out;
}

// ---------------------------------------------------------------------------
// GIF89a with our own LZW encoder (Qt reads GIF but cannot write it)
// ---------------------------------------------------------------------------

// Variable-width LZW as GIF wants it: codes packed least significant bit first,
// the width grows as the table fills, and a clear code restarts the table before
// it passes 4095 entries.
std::vector<std::uint8_t> lzwEncode(const std::vector<std::uint8_t>& indices, int minCodeSize) {
  const int clearCode = 1 << minCodeSize;
  const int endCode = clearCode + 1;
  std::vector<int> table(4096 * 256, -1);  // (prefix code, next index) -> code

  Bytes out;
  std::uint32_t bitBuffer = 0;
  int bitCount = 0;
  int codeSize = minCodeSize + 1;
  int lastCode = endCode;
  auto emit = [&](int code) {
    bitBuffer |= std::uint32_t(code) << bitCount;
    bitCount += codeSize;
    while (bitCount >= 8) {
      out.u8(bitBuffer & 0xFF);
      bitBuffer >>= 8;
      bitCount -= 8;
    }
  };
  auto restart = [&]() {
    std::fill(table.begin(), table.end(), -1);
    codeSize = minCodeSize + 1;
    lastCode = endCode;
  };

  emit(clearCode);
  int current = indices.front();
  for (std::size_t i = 1; i < indices.size(); ++i) {
    const int next = indices[i];
    const std::size_t key = std::size_t(current) * 256 + std::size_t(next);
    if (table[key] >= 0) {
      current = table[key];
      continue;
    }
    emit(current);
    table[key] = ++lastCode;
    if (lastCode >= (1 << codeSize)) {
      ++codeSize;
    }
    if (lastCode == 4095) {
      emit(clearCode);
      restart();
    }
    current = next;
  }
  emit(current);
  emit(endCode);
  if (bitCount > 0) {
    out.u8(bitBuffer & 0xFF);
  }
  return out.data;
}

// One frame, a 256-entry global colour table, and one transparent colour index.
Bytes gifFile(const Canvas& c, const std::vector<Rgb>& palette, unsigned transparentIndex) {
  std::vector<std::uint8_t> indices;
  for (const Rgb& p : c.pixels) {
    indices.push_back(std::uint8_t(paletteIndex(palette, p)));
  }
  Bytes out;
  out.text("GIF89a");
  out.u16(unsigned(c.width));
  out.u16(unsigned(c.height));
  out.u8(0xF7);  // global table present, 8-bit colour resolution, 2^(7+1) entries
  out.u8(transparentIndex);  // background
  out.u8(0);
  for (const Rgb& p : palette) {
    out.u8(p.r);
    out.u8(p.g);
    out.u8(p.b);
  }
  // Graphic Control Extension: no disposal, no delay, transparent colour on.
  out.u8(0x21);
  out.u8(0xF9);
  out.u8(4);
  out.u8(0x01);
  out.u16(0);
  out.u8(transparentIndex);
  out.u8(0);
  // Image descriptor for the whole screen, no local table, not interlaced.
  out.u8(0x2C);
  out.u16(0);
  out.u16(0);
  out.u16(unsigned(c.width));
  out.u16(unsigned(c.height));
  out.u8(0);
  out.u8(8);  // LZW minimum code size for 256 colours
  const std::vector<std::uint8_t> lzw = lzwEncode(indices, 8);
  for (std::size_t at = 0; at < lzw.size(); at += 255) {  // data sub-blocks of at most 255 bytes
    const std::size_t n = std::min<std::size_t>(255, lzw.size() - at);
    out.u8(unsigned(n));
    out.data.insert(out.data.end(), lzw.begin() + std::ptrdiff_t(at), lzw.begin() + std::ptrdiff_t(at + n));
  }
  out.u8(0);
  out.u8(0x3B);
  return out;
}

// ---------------------------------------------------------------------------
// PNG for the icon theme: RGBA, zlib with stored (uncompressed) deflate blocks
// ---------------------------------------------------------------------------

std::uint32_t crc32(const std::vector<std::uint8_t>& data, std::size_t from) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < data.size(); ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) {
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
  }
  return ~crc;
}

std::uint32_t adler32(const std::vector<std::uint8_t>& data) {
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void pngChunk(Bytes& out, std::string_view type, const std::vector<std::uint8_t>& body) {
  out.u32be(std::uint32_t(body.size()));
  const std::size_t crcFrom = out.data.size();
  out.text(type);
  out.append(body);
  out.u32be(crc32(out.data, crcFrom));
}

Bytes pngFile(const Canvas& c) {
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < c.height; ++y) {
    raw.push_back(0);  // filter type None
    for (int x = 0; x < c.width; ++x) {
      const Rgb p = c.at(x, y);
      raw.insert(raw.end(), {p.r, p.g, p.b, std::uint8_t(c.isClear(x, y) ? 0 : 255)});
    }
  }
  Bytes zlib;
  zlib.u8(0x78);
  zlib.u8(0x01);
  for (std::size_t at = 0; at < raw.size(); at += 65535) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    zlib.u8(at + n == raw.size() ? 1 : 0);  // BFINAL on the last block, BTYPE 00 (stored)
    zlib.u16(unsigned(n));
    zlib.u16(unsigned(~n & 0xFFFF));
    zlib.data.insert(zlib.data.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
  }
  zlib.u32be(adler32(raw));

  Bytes header;
  header.u32be(std::uint32_t(c.width));
  header.u32be(std::uint32_t(c.height));
  header.u8(8);  // bits per channel
  header.u8(6);  // RGBA
  header.u8(0);
  header.u8(0);
  header.u8(0);

  Bytes out;
  out.data = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  pngChunk(out, "IHDR", header.data);
  pngChunk(out, "IDAT", zlib.data);
  pngChunk(out, "IEND", {});
  return out;
}

// ---------------------------------------------------------------------------
// The transport buttons: 38 x 38, pure green on white
// ---------------------------------------------------------------------------

constexpr int kGlyph = 38;

Canvas playGlyph() {
  Canvas c(kGlyph, kGlyph, kWhite);
  fillPolygon(c, {{13, 8}, {28, 19}, {13, 30}}, kLime);
  return c;
}

Canvas pauseGlyph() {
  Canvas c(kGlyph, kGlyph, kWhite);
  fillRect(c, 11, 9, 16, 28, kLime);
  fillRect(c, 21, 9, 26, 28, kLime);
  return c;
}

Canvas stopGlyph() {
  Canvas c(kGlyph, kGlyph, kWhite);
  fillRect(c, 10, 10, 27, 27, kLime);
  return c;
}

Canvas forwardGlyph() {
  Canvas c(kGlyph, kGlyph, kWhite);
  fillPolygon(c, {{5, 9}, {19, 19}, {5, 29}}, kLime);
  fillPolygon(c, {{19, 9}, {33, 19}, {19, 29}}, kLime);
  return c;
}

// The end glyph: a triangle running into a bar at the right.
Canvas endGlyph() {
  Canvas c(kGlyph, kGlyph, kWhite);
  fillPolygon(c, {{9, 9}, {24, 19}, {9, 29}}, kLime);
  fillRect(c, 26, 9, 29, 28, kLime);
  return c;
}

Canvas backGlyph() { return mirrored(forwardGlyph()); }
Canvas startGlyph() { return mirrored(endGlyph()); }

// ---------------------------------------------------------------------------
// The volume buttons: 13 x 13
// ---------------------------------------------------------------------------

constexpr int kSmall = 13;

// Black where a shape pixel touches a pixel outside it (corners included), so the
// shape reads as a one-pixel outline with a white inside.
Canvas outlined(const std::vector<bool>& shape) {
  Canvas c(kSmall, kSmall, kWhite);
  auto in = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < kSmall && y < kSmall && shape[std::size_t(y * kSmall + x)];
  };
  for (int y = 0; y < kSmall; ++y) {
    for (int x = 0; x < kSmall; ++x) {
      bool edge = false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          edge = edge || !in(x + dx, y + dy);
        }
      }
      if (in(x, y) && edge) {
        c.set(x, y, kBlack);
      }
    }
  }
  return c;
}

Canvas volumeDownGlyph() {  // a minus, 9 x 3
  std::vector<bool> shape(kSmall * kSmall, false);
  for (int y = 5; y <= 7; ++y) {
    for (int x = 2; x <= 10; ++x) {
      shape[std::size_t(y * kSmall + x)] = true;
    }
  }
  return outlined(shape);
}

Canvas volumeUpGlyph() {  // a plus, 9 x 9 with arms three pixels thick
  std::vector<bool> shape(kSmall * kSmall, false);
  for (int y = 2; y <= 10; ++y) {
    for (int x = 2; x <= 10; ++x) {
      shape[std::size_t(y * kSmall + x)] = (x >= 5 && x <= 7) || (y >= 5 && y <= 7);
    }
  }
  return outlined(shape);
}

// A loudspeaker struck through: the "no sound" sign.
Canvas muteGlyph() {
  const Canvas speaker = fromArt(
      {
          ".............",
          ".............",
          "........G....",
          ".......GG....",
          "....GGGYG....",
          "....GYYYG....",
          "....GYYYG....",
          "....GYYYG....",
          "....GGGYG....",
          ".......GG....",
          "........G....",
          ".............",
          ".............",
      },
      "GY", {kGrey, kYellow});
  Canvas c(kSmall, kSmall, kWhite);
  for (int y = 0; y < kSmall; ++y) {
    for (int x = 0; x < kSmall; ++x) {
      if (!speaker.isClear(x, y)) {
        c.set(x, y, speaker.at(x, y));
      }
      const double d = std::hypot(x - 6.0, y - 6.0);
      if (d >= 4.6 && d <= 6.1) {
        c.set(x, y, kRed);  // the ring
      }
      if (std::abs(x - y) == 0 && d < 5) {
        c.set(x, y, kRed);  // the bar, upper left to lower right
      }
    }
  }
  return c;
}

// ---------------------------------------------------------------------------
// The program icon: a folded sheet of music paper, shaded blue
// ---------------------------------------------------------------------------

Rgb lerp(Rgb a, Rgb b, double t) {
  auto mix = [t](int u, int v) { return std::uint8_t(std::lround(u + (v - u) * t)); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

Canvas iconImageOfSize(int size) {
  const double k = size / 48.0;
  // The sheet's box and the size of the folded corner, in pixels.
  const int left = size == 16 ? 2 : int(std::lround(7 * k));
  const int right = size == 16 ? 13 : size - 1 - int(std::lround(7 * k));
  const int top = size == 16 ? 0 : int(std::lround(2 * k));
  const int bottom = size - 1 - top;
  const int fold = size == 16 ? 5 : int(std::lround(12 * k));

  Canvas c(size, size, kBlack);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      c.makeClear(x, y);
    }
  }
  const std::vector<Point> sheet = {{double(left), double(top)},
                                    {double(right + 1 - fold), double(top)},
                                    {double(right + 1), double(top + fold)},
                                    {double(right + 1), double(bottom + 1)},
                                    {double(left), double(bottom + 1)}};
  // Dark blue at the upper left to pale blue at the lower right, in 24 steps so the
  // three images fit a 256-colour palette with room to spare.
  const Rgb dark{0, 0, 128};
  const Rgb pale{200, 225, 255};
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (!insidePolygon(sheet, x + 0.5, y + 0.5)) {
        continue;
      }
      const double t = double((x - left) + (y - top)) / double((right - left) + (bottom - top));
      const double stepped = std::round(std::sqrt(t) * 23) / 23;  // quicker out of the dark corner
      c.set(x, y, lerp(dark, pale, stepped));
    }
  }
  // The sheet's black edge, following the cut corner.
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (c.isClear(x, y)) {
        continue;
      }
      const bool edge = x == left || y == bottom || x == right || y == top || c.isClear(x + 1, y) ||
                        c.isClear(x, y - 1) || c.isClear(x + 1, y - 1);
      if (edge) {
        c.set(x, y, kBlack);
      }
    }
  }
  // The folded-over corner lies on the sheet as a pale triangle with its own edge.
  const int foldX = right - fold + 1;
  const int foldY = top + fold - 1;
  for (int y = top; y <= foldY; ++y) {
    for (int x = foldX; x <= right; ++x) {
      if (x - foldX <= y - top) {
        const bool edge = x == foldX || y == foldY || x - foldX == y - top;
        c.set(x, y, edge ? kBlack : Rgb{230, 240, 255});
      }
    }
  }

  if (size == 16) {
    // One eighth note, placed pixel by pixel: an oval head, a stem and a flag.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {5, 11}, {6, 11}, {7, 11}, {4, 12}, {5, 12}, {6, 12}, {7, 12}, {4, 13}, {5, 13}, {6, 13},
             {9, 6}, {9, 7}, {10, 7}, {10, 8}, {11, 9}, {11, 10}}) {
      c.set(x, y, kBlack);
    }
    fillRect(c, 8, 5, 8, 12, kBlack);
    return c;
  }

  // A staff of five lines and a group of eighth notes under one beam: two notes
  // on the small image, four on the large one. Heads sit in the spaces, where
  // they stay readable between the lines.
  const bool large = size == 48;
  const int gap = large ? 4 : 3;
  const int staffTop = large ? 22 : 14;
  for (int line = 0; line < 5; ++line) {
    fillRect(c, left + 2, staffTop + line * gap, right - 2, staffTop + line * gap, kBlack);
  }
  auto space = [&](int k) { return staffTop + k * gap + gap / 2.0 + 0.5; };  // centre of space k, from the top
  const std::vector<Point> heads = large ? std::vector<Point>{{12.5, space(3)}, {19.5, space(2)}, {26.5, space(3)}, {33.5, space(1)}}
                                         : std::vector<Point>{{10.5, space(3)}, {18.5, space(2)}};
  const double rx = large ? 2.8 : 2.0;
  const double ry = large ? 2.2 : 1.5;
  const int beam = large ? 3 : 2;
  const int firstStem = int(std::lround(heads.front().x + rx - 0.5));
  const int lastStem = int(std::lround(heads.back().x + rx - 0.5));
  const double beamFrom = large ? 19 : 15, beamTo = large ? 15 : 11;  // the beam's top at the first and last stem
  auto beamTop = [&](int x) {
    return int(std::lround(beamFrom + (beamTo - beamFrom) * (x - firstStem) / double(lastStem - firstStem)));
  };
  for (const Point& head : heads) {
    fillEllipse(c, head, rx, ry, kBlack);
    const int stem = int(std::lround(head.x + rx - 0.5));
    fillRect(c, stem, beamTop(stem), stem, int(head.y), kBlack);
  }
  for (int x = firstStem; x <= lastStem; ++x) {
    fillRect(c, x, beamTop(x), x, beamTop(x) + beam - 1, kBlack);
  }
  return c;
}

// ---------------------------------------------------------------------------
// Circuit boards: chips, tracks, pads and small components on a routing grid
// ---------------------------------------------------------------------------

// A small fixed generator of our own: std's distributions differ between
// library builds, and the files must not.
struct Random {
  std::uint32_t state;
  int below(int n) {
    state = state * 1664525u + 1013904223u;
    return int((state >> 8) % std::uint32_t(n));
  }
  bool chance(int percent) { return below(100) < percent; }
};

struct BoardStyle {
  int cell;          // routing grid pitch
  double track;      // track width
  Rgb board, trace, pad, padHole, chip, pin, marker;
  std::vector<Rgb> componentBodies;
  std::uint32_t seed;
};

class Board {
 public:
  Board(Canvas& canvas, const BoardStyle& style)
      : c_(canvas),
        s_(style),
        cols_(canvas.width / style.cell),
        rows_(canvas.height / style.cell),
        used_(std::size_t(cols_ * rows_), false),
        rng_{style.seed} {}

  // Components are placed first so the tracks have to find their way round them;
  // then the board is painted in layers: tracks, components, pads on top.
  void draw(int chips, int components, int freeTracks) {
    for (int i = 0; i < chips * 30 && chips_ < chips; ++i) {
      tryChip();
    }
    for (int i = 0; i < components * 30 && components_ < components; ++i) {
      tryComponent();
    }
    for (const Lead& lead : leads_) {
      if (rng_.chance(lead.chance)) {
        track(lead.x, lead.y, lead.dir, 3 + rng_.below(18));
      } else {
        pads_.push_back(centre(lead.x, lead.y));
      }
    }
    for (int i = 0; i < freeTracks * 30 && freeTracks_ < freeTracks; ++i) {
      const int x = rng_.below(cols_), y = rng_.below(rows_);
      if (!used(x, y)) {
        take(x, y);
        pads_.push_back(centre(x, y));
        track(x, y, rng_.below(4) * 2, 2 + rng_.below(20));
        ++freeTracks_;
      }
    }

    fillRect(c_, 0, 0, c_.width - 1, c_.height - 1, s_.board);
    for (const auto& path : tracks_) {
      for (std::size_t i = 1; i < path.size(); ++i) {
        strokeLine(c_, path[i - 1], path[i], s_.track, s_.trace);
      }
    }
    for (const auto& paint : componentLayer_) {
      paint();
    }
    for (const Point& p : pads_) {
      fillDisc(c_, p, s_.cell * 0.42, s_.pad);
      fillDisc(c_, p, 1.0, s_.padHole);
    }
  }

 private:
  static constexpr std::array<int, 8> kDx = {1, 1, 0, -1, -1, -1, 0, 1};
  static constexpr std::array<int, 8> kDy = {0, 1, 1, 1, 0, -1, -1, -1};

  // Where a track may leave a component: a taken cell and the way out of it.
  struct Lead {
    int x, y, dir, chance;
  };

  bool used(int x, int y) const {
    return x < 0 || y < 0 || x >= cols_ || y >= rows_ || used_[std::size_t(y * cols_ + x)];
  }
  void take(int x, int y) { used_[std::size_t(y * cols_ + x)] = true; }
  bool freeBox(int x0, int y0, int x1, int y1) const {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (used(x, y)) {
          return false;
        }
      }
    }
    return true;
  }
  void takeBox(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        take(x, y);
      }
    }
  }
  // Odd track widths sit on a pixel centre, even ones between two pixels.
  Point centre(int x, int y) const {
    const double shift = int(s_.track) % 2 == 1 ? 0.5 : 0.0;
    return {x * s_.cell + s_.cell / 2 + shift, y * s_.cell + s_.cell / 2 + shift};
  }

  // A track wandering out from a taken cell: mostly straight, now and then a
  // 45-degree bend, never through a taken cell, ending on a pad.
  void track(int x, int y, int dir, int length) {
    std::vector<Point> path{centre(x, y)};
    int straight = 0;
    for (int step = 0; step < length; ++step) {
      if (straight > 2 && rng_.chance(dir % 2 == 1 ? 45 : 15)) {
        dir = (dir + (rng_.chance(50) ? 1 : 7)) % 8;
        straight = 0;
      }
      const int nx = x + kDx[std::size_t(dir)], ny = y + kDy[std::size_t(dir)];
      // A diagonal step may not squeeze between two taken cells: it would cross a track.
      const bool squeezed = dir % 2 == 1 && used(nx, y) && used(x, ny);
      if (used(nx, ny) || squeezed) {
        break;
      }
      take(nx, ny);
      x = nx;
      y = ny;
      ++straight;
      path.push_back(centre(x, y));
    }
    pads_.push_back(path.back());
    tracks_.push_back(std::move(path));
  }

  // A chip with a row of pins along each long side; most pins get a track.
  void tryChip() {
    const bool wide = rng_.chance(60);
    const int w = wide ? 3 + rng_.below(5) : 2 + rng_.below(2);
    const int h = wide ? 2 + rng_.below(2) : 3 + rng_.below(5);
    const int x0 = rng_.below(cols_ - w + 1), y0 = rng_.below(rows_ - h + 1);
    if (!freeBox(x0 - 1, y0 - 1, x0 + w, y0 + h)) {
      return;
    }
    takeBox(x0, y0, x0 + w - 1, y0 + h - 1);
    ++chips_;
    const int pins = wide ? w : h;
    for (int i = 0; i < pins; ++i) {
      if (wide) {
        take(x0 + i, y0 - 1);
        take(x0 + i, y0 + h);
        leads_.push_back({x0 + i, y0 - 1, 6, 70});
        leads_.push_back({x0 + i, y0 + h, 2, 70});
      } else {
        take(x0 - 1, y0 + i);
        take(x0 + w, y0 + i);
        leads_.push_back({x0 - 1, y0 + i, 4, 70});
        leads_.push_back({x0 + w, y0 + i, 0, 70});
      }
    }
    componentLayer_.push_back([this, wide, w, h, x0, y0] {
      const int cell = s_.cell;
      const int bx0 = x0 * cell + 1, by0 = y0 * cell + 1;
      const int bx1 = (x0 + w) * cell - 2, by1 = (y0 + h) * cell - 2;
      const int pin = std::max(2, int(cell * 0.35));
      // Each pin runs from the body to the middle of the cell beside it.
      for (int i = 0; i < (wide ? w : h); ++i) {
        const Point a = wide ? centre(x0 + i, y0 - 1) : centre(x0 - 1, y0 + i);
        const Point b = wide ? centre(x0 + i, y0 + h) : centre(x0 + w, y0 + i);
        const int ax = int(a.x) - pin / 2, ay = int(a.y) - pin / 2;
        const int bx = int(b.x) - pin / 2, by = int(b.y) - pin / 2;
        if (wide) {
          fillRect(c_, ax, int(a.y), ax + pin - 1, by0, s_.pin);
          fillRect(c_, bx, by1, bx + pin - 1, int(b.y), s_.pin);
        } else {
          fillRect(c_, int(a.x), ay, bx0, ay + pin - 1, s_.pin);
          fillRect(c_, bx1, by, int(b.x), by + pin - 1, s_.pin);
        }
      }
      fillRect(c_, bx0, by0, bx1, by1, s_.chip);
      // The dot that marks pin 1.
      fillDisc(c_, {bx0 + cell * 0.5, by0 + cell * 0.5}, std::max(1.0, cell * 0.18), s_.marker);
    });
  }

  // Two-legged components (resistors, capacitors) across three cells, and round ones on one.
  void tryComponent() {
    const Rgb body = s_.componentBodies[std::size_t(rng_.below(int(s_.componentBodies.size())))];
    if (rng_.chance(30)) {
      const int x = rng_.below(cols_), y = rng_.below(rows_);
      if (!freeBox(x - 1, y - 1, x + 1, y + 1)) {
        return;
      }
      take(x, y);
      ++components_;
      componentLayer_.push_back([this, x, y, body] {
        fillDisc(c_, centre(x, y), s_.cell * 0.5, s_.pin);
        fillDisc(c_, centre(x, y), s_.cell * 0.34, body);
      });
      return;
    }
    const bool across = rng_.chance(50);
    const int x = rng_.below(cols_ - (across ? 2 : 0)), y = rng_.below(rows_ - (across ? 0 : 2));
    const int x1 = across ? x + 2 : x, y1 = across ? y : y + 2;
    if (!freeBox(x - 1, y - 1, x1 + 1, y1 + 1)) {
      return;
    }
    takeBox(x, y, x1, y1);
    ++components_;
    leads_.push_back({x, y, across ? 4 : 6, 60});
    leads_.push_back({x1, y1, across ? 0 : 2, 60});
    componentLayer_.push_back([this, x, y, x1, y1, across, body] {
      strokeLine(c_, centre(x, y), centre(x1, y1), std::max(1.0, s_.track - 1), s_.pin);  // the legs
      const Point m = centre((x + x1) / 2, (y + y1) / 2);
      const double half = s_.cell * 0.8, thick = s_.cell * 0.3;
      const double hx = across ? half : thick, hy = across ? thick : half;
      fillRect(c_, int(m.x - hx), int(m.y - hy), int(m.x + hx) - 1, int(m.y + hy) - 1, body);
    });
  }

  Canvas& c_;
  const BoardStyle& s_;
  int cols_, rows_;
  std::vector<bool> used_;
  Random rng_;
  int chips_ = 0, components_ = 0, freeTracks_ = 0;
  std::vector<Lead> leads_;
  std::vector<std::vector<Point>> tracks_;
  std::vector<std::function<void()>> componentLayer_;
  std::vector<Point> pads_;
};

// The picture of the player window: index 1 (the board) is the transparent colour.
const std::vector<Rgb>& circuitPalette() {
  static const std::vector<Rgb> palette = [] {
    std::vector<Rgb> p = {kBlack, kGreen, kLime, kGrey, kSilver, kWhite};
    // The rest of the 256 entries: a grey ramp, unused by the picture.
    while (p.size() < 256) {
      const auto v = std::uint8_t(p.size());
      p.push_back({v, v, v});
    }
    return p;
  }();
  return palette;
}

Canvas circuitPicture() {
  Canvas c(200, 200, kGreen);
  const BoardStyle style{8, 2, kGreen, kLime, kSilver, kGreen, kBlack, kSilver, kGrey, {kGrey, kSilver}, 20240601u};
  Board(c, style).draw(6, 14, 30);
  return c;
}

// ---------------------------------------------------------------------------
// The About banner: the product word over a circuit board, seven colours
// ---------------------------------------------------------------------------

// A bold monoline sans-serif of our own: each letter is a few centre lines
// (straight strokes and sampled elliptic arcs) drawn with one round pen.
// Font units, y up from the baseline; the x-height's ink reaches 100.
constexpr double kPen = 30;
constexpr double kHalfPen = kPen / 2;

struct Glyph {
  std::vector<std::vector<Point>> strokes;  // polylines
  double width;                             // ink width, left edge at 0
};

std::vector<Point> arc(Point centre, double rx, double ry, double fromDegrees, double toDegrees) {
  std::vector<Point> points;
  const int steps = 48;
  for (int i = 0; i <= steps; ++i) {
    const double a = (fromDegrees + (toDegrees - fromDegrees) * i / steps) * std::numbers::pi / 180;
    points.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
  }
  return points;
}

Glyph letter(char ch) {
  const double h = kHalfPen;
  const double xTop = 100 - h;  // centre line of the x-height's top
  const double base = h;        // centre line of the baseline
  switch (ch) {
    case 'Q': {
      const Point o{h + 60, 70};
      return {{arc(o, 60, 70 - h, 0, 360), {{o.x + 18, 34}, {o.x + 62, -14}}}, 2 * 60 + kPen};
    }
    case 'u':
      return {{{{h, xTop}, {h, 50}}, arc({h + 36, 50}, 36, 50 - base, 180, 360), {{h + 72, xTop}, {h + 72, base}}},
              72 + kPen};
    case 'i':
      return {{{{h, xTop}, {h, base}}, {{h, 130}, {h, 133}}}, kPen};
    case 'l':
      return {{{{h, 150 - h}, {h, base}}}, kPen};
    case 'm':
      return {{{{h, xTop}, {h, base}},
               arc({h + 34, 50}, 34, xTop - 50, 180, 0),
               {{h + 68, 50}, {h + 68, base}},
               arc({h + 102, 50}, 34, xTop - 50, 180, 0),
               {{h + 136, 50}, {h + 136, base}}},
              136 + kPen};
    case 'e': {
      // The bar sits a little above the middle and the bowl stops well short of
      // it, so the opening stays visible with a heavy pen.
      const Point o{h + 40, 50};
      return {{arc(o, 40, 50 - h, 8, 292), {{h, 55}, {h + 80, 55}}}, 80 + kPen};
    }
    case 'r':
      return {{{{h, xTop}, {h, base}}, arc({h + 40, 50}, 40, xTop - 50, 180, 65)}, 40 + 40 * std::cos(65 * std::numbers::pi / 180) + kPen};
    default:
      throw std::logic_error(std::string("no letter ") + ch);
  }
}

// Writes the word in white with a thin black rim (so it stays legible over the
// tracks), scaled to `inkWidth` pixels and centred on the picture.
void drawWord(Canvas& c, std::string_view word, double inkWidth) {
  const double spacing = 20;
  std::vector<std::vector<Point>> strokes;
  double x = 0;
  for (char ch : word) {
    const Glyph g = letter(ch);
    for (const auto& s : g.strokes) {
      std::vector<Point> moved;
      for (const Point& p : s) {
        moved.push_back({p.x + x, p.y});
      }
      strokes.push_back(moved);
    }
    x += g.width + spacing;
  }
  const double wordWidth = x - spacing;
  const double scale = inkWidth / wordWidth;
  const double left = (c.width - inkWidth) / 2;
  const double baseline = c.height / 2.0 + 150 * scale / 2;  // ascenders reach 150
  const double rim = 3.0 / scale;

  for (int py = 0; py < c.height; ++py) {
    for (int px = 0; px < c.width; ++px) {
      const double fx = (px + 0.5 - left) / scale;
      const double fy = (baseline - (py + 0.5)) / scale;
      if (fx < -kPen || fx > wordWidth + kPen || fy < -40 || fy > 190) {
        continue;
      }
      double nearest = 1e9;
      for (const auto& s : strokes) {
        for (std::size_t i = 0; i + 1 < s.size(); ++i) {
          nearest = std::min(nearest, distanceToSegment(fx, fy, s[i], s[i + 1]));
        }
      }
      if (nearest <= kHalfPen) {
        c.set(px, py, kWhite);
      } else if (nearest <= kHalfPen + rim) {
        c.set(px, py, kBlack);
      }
    }
  }
}

Canvas bannerPicture() {
  Canvas c(800, 383, kGreen);
  const BoardStyle style{12, 3, kGreen, kLime, kWhite, kGreen, kBlack, kSilver, kGrey, {kSilver, kGrey, kOlive},
                         19980712u};
  Board(c, style).draw(20, 50, 90);
  drawWord(c, "Quillmere", 720);
  return c;
}

// ---------------------------------------------------------------------------
// The hand cursor: 32 x 32, hot spot on the index finger's tip at (12, 1)
// ---------------------------------------------------------------------------

constexpr unsigned kHotX = 12;
constexpr unsigned kHotY = 1;

Canvas handCursor() {
  return fromArt(
      {
          "................................",
          "...........KKK..................",
          "..........KWWSK.................",
          "..........KWWSK.................",
          "..........KWWSK.................",
          "..........KWWSK.................",
          "..........KWWSK.................",
          "..........KWWSK.................",
          "..........KWWSKKKK..............",
          "..........KWWSKWWSKKKK..........",
          "..........KWWSKWWSKWWSKKK.......",
          "..........KWWSKWWSKWWSKWSK......",
          "..........KWWSKWWSKWWSKWSK......",
          "..........KWWSKWWSKWWSKWSK......",
          "..........KWWSKWWSKWWSKWSK......",
          "..KKK.....KWWWWWWWWWWWWWSK......",
          ".KWWSK....KWWWWWWWWWWWWWSK......",
          ".KWWWSK...KWWWWWWWWWWWWWSK......",
          "..KWWWSK..KWWWWWWWWWWWWWSK......",
          "...KWWWSKKWWWWWWWWWWWWWWSK......",
          "....KWWWWWWWWWWWWWWWWWWWSK......",
          ".....KWWWWWWWWWWWWWWWWWWSK......",
          "......KWWWWWWWWWWWWWWWWSGK......",
          ".......KWWWWWWWWWWWWWWWSGK......",
          "........KWWWWWWWWWWWWWSGK.......",
          "........KSSSSSSSSSSSSSGGK.......",
          "........KNNNNNNNNNNNNNNNK.......",
          "........KNNNNNNNNNNNNNNNK.......",
          "........KNNNNNNNNNNNNNNNK.......",
          "........KBBBBBBBBBBBBBBBK.......",
          "........KBBBBBBBBBBBBBBBK.......",
          "........KKKKKKKKKKKKKKKKK.......",
      },
      "KWSGNB", {kBlack, kWhite, kSilver, kGrey, kNavy, kBlue});
}

// ---------------------------------------------------------------------------

void writeAll(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  save(dir / "play.bmp", bmpFile(playGlyph(), 4));
  save(dir / "pause.bmp", bmpFile(pauseGlyph(), 24));
  save(dir / "stop.bmp", bmpFile(stopGlyph(), 4));
  save(dir / "forward.bmp", bmpFile(forwardGlyph(), 4));
  save(dir / "start.bmp", bmpFile(startGlyph(), 4));
  save(dir / "back.bmp", bmpFile(backGlyph(), 4));
  save(dir / "end.bmp", bmpFile(endGlyph(), 4));
  save(dir / "volume_down.bmp", bmpFile(volumeDownGlyph(), 4));
  save(dir / "volume_up.bmp", bmpFile(volumeUpGlyph(), 4));
  save(dir / "mute.bmp", bmpFile(muteGlyph(), 4));

  const std::array<Canvas, 3> icons = {iconImageOfSize(16), iconImageOfSize(32), iconImageOfSize(48)};
  std::vector<IconEntry> entries;
  for (const Canvas& icon : icons) {
    entries.push_back({&icon, 8, paletteOf(icon, 256)});
    save(dir / ("tunewhirl-" + std::to_string(icon.width) + ".png"), pngFile(icon));
  }
  save(dir / "tunewhirl.ico", iconDirectory(entries, false));

  save(dir / "circuit.gif", gifFile(circuitPicture(), circuitPalette(), 1));
  save(dir / "banner.bmp", bmpFile(bannerPicture(), 24));

  const Canvas hand = handCursor();
  save(dir / "hand.cur", iconDirectory({{&hand, 4, kPalette16, kHotX, kHotY}}, true));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: draw_pictures <output folder>\n";
    return 2;
  }
  try {
    writeAll(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "draw_pictures: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
