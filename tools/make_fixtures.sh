#!/usr/bin/env bash
# Makes the small MP3 fixtures of the media tests in tests/fixtures/.
# Needs Debian's sox and lame. The output is committed; run again only to change it.
# Tones keep the samples easy to check; every file lasts a few seconds.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
out="$here/tests/fixtures"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# tone RATE CHANNELS SECONDS FILE SYNTH...: a 16-bit WAV from sox's synth.
tone() {
  local rate=$1 channels=$2 seconds=$3 file=$4
  shift 4
  sox -n -r "$rate" -c "$channels" -b 16 "$work/$file" synth "$seconds" "$@" gain -6
}

lame_q() { lame --quiet --noreplaygain "$@"; }

# CBR, MPEG-1 Layer III, 44.1 kHz stereo, with the LAME Info header.
tone 44100 2 3 cbr.wav sine 440 sine 660
lame_q -b 128 --resample 44.1 "$work/cbr.wav" "$out/cbr-44k-stereo.mp3"

# VBR with and without the Xing header; a sweep with some noise makes the bitrate move.
tone 44100 3 3 vbr.wav sine 200-2000 sine 300-3000 pinknoise
sox "$work/vbr.wav" "$work/vbr-mix.wav" remix 1v0.8,3v0.2 2v0.8,3v0.2
lame_q -V 4 "$work/vbr-mix.wav" "$out/vbr-xing.mp3"
lame_q -V 4 -t "$work/vbr-mix.wav" "$out/vbr-noxing.mp3"

# MPEG-2: 22.05 kHz mono. The bitrates leave room for the Info header in the
# first frame; below them lame leaves it out.
tone 22050 1 3 mono.wav sine 523
lame_q -b 64 -m m --resample 22.05 "$work/mono.wav" "$out/mono-22k.mp3"

# MPEG 2.5: 8 kHz mono.
tone 8000 1 3 m25.wav sine 330
lame_q -b 32 -m m --resample 8 "$work/m25.wav" "$out/mpeg25-8k.mp3"

# A 256 KiB ID3v2.3 tag (one PRIV frame) in front of a CBR stream.
tone 44100 2 2 id3.wav sine 880 sine 880
lame_q -b 96 --resample 44.1 "$work/id3.wav" "$work/id3-body.mp3"
python3 - "$work/id3-body.mp3" "$out/id3-large.mp3" <<'PY'
import sys
body = open(sys.argv[1], "rb").read()
payload = b"quillmere.test\x00" + bytes(256 * 1024)
frame = b"PRIV" + len(payload).to_bytes(4, "big") + b"\x00\x00" + payload
size = len(frame)
syncsafe = bytes([(size >> 21) & 0x7F, (size >> 14) & 0x7F, (size >> 7) & 0x7F, size & 0x7F])
open(sys.argv[2], "wb").write(b"ID3\x03\x00\x00" + syncsafe + frame + body)
PY

# A download cut at 55 %: the Info header still promises the full 3 s.
size=$(stat -c %s "$out/cbr-44k-stereo.mp3")
head -c $((size * 55 / 100)) "$out/cbr-44k-stereo.mp3" > "$out/truncated.mp3"

# Files that are not MPEG audio.
printf 'This is a text file, not an MP3.\nIt only has an .mp3 name.\n' > "$out/text.mp3"
: > "$out/empty.mp3"

# Three short, distinct files for the window's tests: 1.5 s, 2.2 s and 3.1 s.
tone 44100 2 1.5 s1.wav sine 330 sine 330
tone 44100 2 2.2 s2.wav sine 440 sine 440
tone 44100 2 3.1 s3.wav sine 550 sine 550
lame_q -b 96 --resample 44.1 "$work/s1.wav" "$out/short-1.mp3"
lame_q -b 96 --resample 44.1 "$work/s2.wav" "$out/short-2.mp3"
lame_q -b 96 --resample 44.1 "$work/s3.wav" "$out/short-3.mp3"

ls -l "$out"
