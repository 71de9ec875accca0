#!/usr/bin/env bash
# Makes the large MP3 files of the media benchmarks in bench/fixtures/ (git-ignored).
# Needs Debian's sox and lame; takes a few minutes. Files already made are kept.
#   long-cbr128.mp3     60 min, CBR 128 kbps, LAME Info header
#   long-vbr-xing.mp3   60 min, VBR -V2, Xing header
#   long-vbr-noxing.mp3 the same audio without the Xing header (lame -t)
#   song-cbr192.mp3     4 min, CBR 192 kbps
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
out="$here/bench/fixtures"
mkdir -p "$out"

# raw SECONDS: 16-bit stereo at 44.1 kHz on stdout; a slow sweep over pink noise,
# so that a VBR encoder has something to vary with.
raw() {
  # Three generators on the input side, two channels on the output side.
  sox -r 44100 -c 3 -n -r 44100 -c 2 -b 16 -e signed -t raw - synth "$1" sine 110-1760 sine 220-3520 pinknoise \
    remix 1v0.5,3v0.15 2v0.5,3v0.15 gain -3
}
encode() {
  local seconds=$1 file=$2
  shift 2
  if [ -s "$out/$file" ]; then return; fi
  raw "$seconds" | lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -m j "$@" - "$out/$file.part"
  mv "$out/$file.part" "$out/$file"
}

encode 3600 long-cbr128.mp3 -b 128 &
encode 3600 long-vbr-xing.mp3 -V 2 &
encode 3600 long-vbr-noxing.mp3 -V 2 -t &
encode 240 song-cbr192.mp3 -b 192 &
wait
ls -l "$out"
