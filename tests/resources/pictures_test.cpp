// The embedded pictures: every file is reachable under ":/" by a program that
// links the static resources library, has its size and file format, and holds
// only the colours it is drawn in.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Colours in Qt's 0xAARRGGBB form, all fully opaque.
constexpr QRgb kLime = 0xFF00FF00;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kBoard = 0xFF008000;

// Returns an empty array when the file cannot be opened, so the callers' size checks fail instead
// of reading past the end.
QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each byte is cast to unsigned 8 bits before widening, so a byte at 0x80 or above is not
// sign-extended; for example, bytes 0x18 then 0x00 give 24. The caller must make sure that both at
// and at + 1 are in range.
unsigned word(const QByteArray& bytes, int at) {  // little-endian 16 bits
  return unsigned(std::uint8_t(bytes[at])) | unsigned(std::uint8_t(bytes[at + 1])) << 8;
}

struct Picture {
  const char* path;
  QSize size;
  int bmpBits;                // bits per pixel in the BMP header; 0 for other formats
  // Compared as a set, so the order of the colours does not matter.
  std::vector<QRgb> colours;  // exactly the colours used; empty: not checked
};

const std::vector<Picture> kPictures = {
    {":/play.bmp", {38, 38}, 4, {kLime, kWhite}},
    {":/pause.bmp", {38, 38}, 24, {kLime, kWhite}},
    {":/stop.bmp", {38, 38}, 4, {kLime, kWhite}},
    {":/forward.bmp", {38, 38}, 4, {kLime, kWhite}},
    {":/start.bmp", {38, 38}, 4, {kLime, kWhite}},
    {":/back.bmp", {38, 38}, 4, {kLime, kWhite}},
    {":/end.bmp", {38, 38}, 4, {kLime, kWhite}},
    {":/volume_down.bmp", {13, 13}, 4, {kBlack, kWhite}},
    {":/volume_up.bmp", {13, 13}, 4, {kBlack, kWhite}},
    {":/mute.bmp", {13, 13}, 4, {kWhite, 0xFFFF0000, 0xFF808080, 0xFFFFFF00}},
    {":/circuit.gif", {200, 200}, 0, {}},
    {":/tunewhirl.ico", {16, 16}, 0, {}},  // the first of its three images
    {":/tunewhirl-16.png", {16, 16}, 0, {}},
    {":/tunewhirl-32.png", {32, 32}, 0, {}},
    {":/tunewhirl-48.png", {48, 48}, 0, {}},
    {":/banner.bmp", {800, 383}, 24,
     {kBoard, kLime, kWhite, kBlack, 0xFFC0C0C0, 0xFF808080, 0xFF808000}},
    {":/hand.cur", {32, 32}, 0, {}},
};

TEST(Pictures, EachLoadsAtItsSizeInItsFormatAndColours) {
  for (const Picture& p : kPictures) {
    SCOPED_TRACE(p.path);
    const QImage image(QString::fromLatin1(p.path));
    EXPECT_FALSE(image.isNull());
    if (image.isNull()) continue;
    EXPECT_EQ(image.size(), p.size);
    // The header checks run only for BMP files.
    if (p.bmpBits != 0) {
      const QByteArray bytes = bytesOf(p.path);
      // 54 bytes cover the 14-byte file header and the 40-byte info header.
      EXPECT_GE(bytes.size(), 54);
      if (bytes.size() >= 54) {
        EXPECT_EQ(bytes.left(2), "BM");
        // In the BMP info header, bits per pixel sits at offset 28, and the 32-bit compression
        // field at offset 30.
        EXPECT_EQ(int(word(bytes, 28)), p.bmpBits);
        // The compression field is read as two words and ORed, so both must be 0.
        EXPECT_EQ(word(bytes, 30) | word(bytes, 32), 0u) << "compressed";
      }
    }
    if (!p.colours.empty()) {
      QSet<QRgb> used;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          used.insert(image.pixel(x, y));
        }
      }
      // An exact match: an extra colour or a missing one both fail.
      EXPECT_EQ(used, QSet<QRgb>(p.colours.begin(), p.colours.end()));
    }
  }
}

TEST(Pictures, CircuitBoardGreenIsTheTransparentColourIndexOne) {
  const QByteArray bytes = bytesOf(":/circuit.gif");
  // The 13-byte header and screen descriptor, a 768-byte table, then the 8-byte control extension.
  ASSERT_GE(bytes.size(), 13 + 768 + 8);
  ASSERT_EQ(bytes.left(6), "GIF89a");
  // Byte 10 holds the global table flag (0x80) and the size bits; 7 means 2^(7+1) = 256 entries of
  // 3 bytes each, so 768 bytes.
  EXPECT_EQ(std::uint8_t(bytes[10]) & 0x87, 0x87) << "a global colour table of 256 entries";
  // Entry 1 starts 3 bytes into the table.
  EXPECT_EQ(bytes.mid(13 + 3, 3), QByteArray("\x00\x80\x00", 3)) << "colour 1 is the board's dark green";
  const QByteArray control = bytes.mid(13 + 768, 8);  // the Graphic Control Extension follows the table
  EXPECT_EQ(control.left(3), QByteArray("\x21\xF9\x04", 3));
  EXPECT_EQ(std::uint8_t(control[3]) & 1, 1) << "transparency on";
  // In this extension, byte 3 carries the transparency flag and byte 6 the transparent index.
  EXPECT_EQ(int(control[6]), 1) << "transparent index";

  // Qt hands the frame over as ARGB: the board reads as alpha 0, everything on it as opaque.
  const QImage image(":/circuit.gif");
  int board = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      board += qAlpha(p) == 0;
      // Each pixel is either fully transparent, or opaque and not the board green; a pixel in the
      // board colour that is still opaque fails.
      EXPECT_TRUE(qAlpha(p) == 0 || (qAlpha(p) == 255 && p != kBoard)) << x << "," << y;
    }
  }
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corner is bare board";
  // More than a third of the 40,000 pixels must be transparent.
  EXPECT_GT(board, 200 * 200 / 3) << "the window's black should show through in most places";
}

TEST(Pictures, IconHoldsThreeSizesWithATransparentCorner) {
  QImageReader reader(":/tunewhirl.ico");
  ASSERT_EQ(reader.imageCount(), 3);
  // The images are expected at 16, 32 and 48 pixels, in that order.
  for (int i = 0, size = 16; i < 3; ++i, size += 16) {
    SCOPED_TRACE(size);
    EXPECT_TRUE(reader.jumpToImage(i));
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), QSize(size, size));
    if (image.size() != QSize(size, size)) continue;
    // The top-right pixel must be fully transparent, while the centre must be opaque.
    EXPECT_EQ(qAlpha(image.pixel(size - 1, 0)), 0) << "the folded-over corner lets the desktop through";
    EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
    const QImage png(QStringLiteral(":/tunewhirl-%1.png").arg(size));
    // Both images are converted to the same format first, so only the pixels are compared.
    EXPECT_EQ(png.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32))
        << "the theme icon is the same picture";
  }
  const QByteArray bytes = bytesOf(":/tunewhirl.ico");
  for (int i = 0; i < 3; ++i) {
    // The icon directory is a 6-byte header followed by 16-byte entries; bits per pixel sits at
    // offset 6 of each entry.
    EXPECT_EQ(word(bytes, 6 + 16 * i + 6), 8u) << "256 colours";
  }
}

TEST(Pictures, HandCursorHasItsHotSpotOnTheFingerTip) {
  const QByteArray bytes = bytesOf(":/hand.cur");
  ASSERT_GE(bytes.size(), 22);
  // In a cursor file, the word at 2 is the resource type; the first directory entry starts at 6,
  // so its hot spot x and y sit at 10 and 12, and its image offset starts at 18.
  EXPECT_EQ(word(bytes, 2), 2u) << "cursor, not icon";
  EXPECT_EQ(word(bytes, 10), 12u);
  EXPECT_EQ(word(bytes, 12), 1u);
  // Only the low 16 bits of the 32-bit offset are read; bits per pixel sits 14 bytes into the
  // image's info header.
  const int image = int(word(bytes, 18));
  EXPECT_EQ(word(bytes, image + 14), 4u) << "16 colours";

  const QImage cursor(":/hand.cur");
  // The hot spot pixel (12, 1) is opaque, while the top-left corner is transparent.
  EXPECT_EQ(qAlpha(cursor.pixel(12, 1)), 255);
  EXPECT_EQ(qAlpha(cursor.pixel(0, 0)), 0);
}

}  // namespace
