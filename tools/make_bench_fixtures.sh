#!/usr/bin/env bash
# Makes the large MP3 files of the media benchmarks in bench/fixtures/ (git-ignored).
# Needs Debian's sox and lame; takes a few minutes. Files already made are kept.
#   long-cbr128.mp3     60 min, CBR 128 kbps, LAME Info header
#   long-vbr-xing.mp3   60 min, VBR -V2, Xing header
#   long-vbr-noxing.mp3 the same audio without the Xing header (lame -t)
#   song-cbr192.mp3     4 min, CBR 192 kbps
# The whole-program benchmark (bench/player_cost.py) tells new audio from old at
# the sound server's monitor, so its files are marked by what they hold:
#   marks-cbr192.mp3    4 min, CBR 192 kbps: 440 Hz for the first 5 s, 1760 Hz after
#   seek-cbr128.mp3     60 min, CBR 128 kbps: 4.5 s of silence, then 1760 Hz
#   seek-vbr-xing.mp3   the same, VBR -V2 with a Xing header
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
# tone SECONDS FREQUENCY: a sine at -6 dBFS in the same raw format; FREQUENCY 0 is silence.
tone() {
  if [ "$2" -eq 0 ]; then
    sox -n -r 44100 -c 2 -b 16 -e signed -t raw - trim 0 "$1"
  else
    sox -n -r 44100 -c 2 -b 16 -e signed -t raw - synth "$1" sine "$2" gain -6
  fi
}
marks() { tone 5 440; tone 235 1760; }
late_tone() { tone 4.5 0; tone 3595.5 1760; }
encode() {
  local source=$1 file=$2
  shift 2
  if [ -s "$out/$file" ]; then return; fi
  $source | lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -m j "$@" - "$out/$file.part"
  mv "$out/$file.part" "$out/$file"
}

encode "raw 3600" long-cbr128.mp3 -b 128 &
encode "raw 3600" long-vbr-xing.mp3 -V 2 &
encode "raw 3600" long-vbr-noxing.mp3 -V 2 -t &
encode "raw 240" song-cbr192.mp3 -b 192 &
encode marks marks-cbr192.mp3 -b 192 &
encode late_tone seek-cbr128.mp3 -b 128 &
encode late_tone seek-vbr-xing.mp3 -V 2 &
wait
ls -l "$out"
