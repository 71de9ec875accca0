#include "media/StreamSniffer.h"

#include <cstring>

namespace media {

namespace {

struct FrameHeader {
  int version = 0;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG 2.5
  int layer = 0;    // 3, 2 or 1
  int rate = 0;
  bool mono = false;
  std::size_t bytes = 0;  // the whole frame
};

// A header with a known frame size; free format (bitrate index 0) is left out,
// as its size cannot be told from the header.
bool parseHeader(const unsigned char* h, FrameHeader& out) {
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return false;
  const int version = (h[1] >> 3) & 3;
  const int layerBits = (h[1] >> 1) & 3;
  const int bitrateIndex = h[2] >> 4;
  const int rateIndex = (h[2] >> 2) & 3;
  if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
  static constexpr int kRates[3] = {44100, 48000, 32000};
  static constexpr int kBitrates[2][3][15] = {
      // MPEG-1: Layer I, II, III
      {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
       {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
      // MPEG-2 and 2.5: Layer I, II, III
      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
  out.version = version;
  out.layer = 4 - layerBits;
  out.rate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
  out.mono = (h[3] >> 6) == 3;
  const long bitrate = 1000L * kBitrates[version == 3 ? 0 : 1][out.layer - 1][bitrateIndex];
  const long padding = (h[2] >> 1) & 1;
  if (out.layer == 1) {
    out.bytes = static_cast<std::size_t>((12 * bitrate / out.rate + padding) * 4);
  } else {
    const long factor = out.layer == 3 && version != 3 ? 72 : 144;
    out.bytes = static_cast<std::size_t>(factor * bitrate / out.rate + padding);
  }
  return out.bytes >= 4;
}

bool sameStream(const FrameHeader& a, const FrameHeader& b) {
  return a.version == b.version && a.layer == b.layer && a.rate == b.rate && a.mono == b.mono;
}

// Magic numbers at the start of formats that libmpg123 must not be let loose on.
bool namesOtherFormat(const unsigned char* d, std::size_t size) {
  auto is = [&](std::size_t at, const char* magic) {
    const std::size_t n = std::strlen(magic);
    return size >= at + n && std::memcmp(d + at, magic, n) == 0;
  };
  static const char* const kMagics[] = {"OggS", "fLaC", "RIFF", "RIFX", "FORM", "MThd", "wvpk", "MAC ",
                                        "#!AMR", ".snd", "ADIF", "\x1A\x45\xDF\xA3",  // Matroska, WebM
                                        "\x30\x26\xB2\x75\x8E\x66\xCF\x11"};          // ASF, WMA
  for (const char* magic : kMagics)
    if (is(0, magic)) return true;
  if (is(4, "ftyp") || is(4, "moov") || is(4, "mdat")) return true;  // MP4, M4A, 3GP, QuickTime
  // ADTS AAC: the MPEG sync, then layer bits 00, which MPEG audio never uses.
  return size >= 2 && d[0] == 0xFF && (d[1] & 0xF6) == 0xF0;
}

}  // namespace

SniffResult sniffAudio(const unsigned char* data, std::size_t size, bool endOfFile) {
  if (namesOtherFormat(data, size)) return {Sniffed::OtherContainer};
  for (std::size_t start = 0; start + 4 <= size; ++start) {
    FrameHeader first;
    if (!parseHeader(data + start, first)) continue;
    std::size_t at = start + first.bytes;
    int frames = 1;
    for (; frames < kFramesInARun; ++frames) {
      FrameHeader next;
      if (at + 4 > size || !parseHeader(data + at, next) || !sameStream(first, next)) break;
      at += next.bytes;
    }
    // Where the audio begins right after the tags, two frames in a row are
    // enough: a damaged or tiny file libmpg123 still plays.
    const SniffResult found{Sniffed::MpegAudio, start, first.rate, first.mono ? 1 : 2};
    if (frames == kFramesInARun || (start == 0 && frames >= 2)) return found;
    // A file of fewer frames than a run (or cut short): they must reach its
    // end or its ID3v1 tag, and a lone frame must be where the audio begins.
    const bool endsTheFile =
        endOfFile && (at + 4 > size || (at + 128 == size && std::memcmp(data + at, "TAG", 3) == 0));
    if (endsTheFile && (frames >= 2 || start == 0)) return found;
  }
  return {Sniffed::NoFrames};
}

}  // namespace media
