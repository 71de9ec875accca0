#!/usr/bin/env bash
# Runs the real program on a real X display (Xvfb) and drives it with xdotool:
# it starts with its window, lists the MP3 files of its folder, plays the first
# and advances to the second (its sound, caught through SDL's disk driver, is
# checked against a reference decode of the files), keeps running after "No"
# at the exit question, ends after "Yes", and ends at once on Ctrl+X.
# Every wait is for a state (a window, a sound, an exit), each with a limit.
# Usage: window_e2e.sh PROGRAM CAPTURE_CHECK FIXTURES_FOLDER [SCREENSHOT_FOLDER]
set -euo pipefail

program="$1"
capture_check="$2"
fixtures="$3"
shots="${4:-}"

work="$(mktemp -d)"
trap 'kill "${pid:-0}" "${reader:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
# The file list starts at the program's own folder: put the program beside the files.
cp "$program" "$work/tunewhirl"
cp "$fixtures"/short-1.mp3 "$fixtures"/short-2.mp3 "$fixtures"/short-3.mp3 "$work/"
# The engine plays through SDL whenever a driver is named. The disk driver
# writes every sample the program plays to a file, at the pace of a sound card.
export SDL_AUDIODRIVER=disk
# The X server, whatever platform the caller's environment names.
export QT_QPA_PLATFORM=xcb

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs a check up to 20 s, every 0.1 s, until it succeeds.
within_20s() {
  for _ in $(seq 1 200); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

visible_window() {  # title -> window id
  local id
  id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)" && [ -n "$id" ] && echo "$id"
}
wait_for_window() { within_20s visible_window "$1"; }
no_window() { ! visible_window "$1" >/dev/null; }
ended() { ! kill -0 "$1" 2>/dev/null; }

wait_for_exit() {  # pid -> the program's exit code
  within_20s ended "$1" || fail "the program did not end"
  wait "$1"
}

# The screen once it has settled: two shots in a row alike (as PPM, which
# carries no time stamps).
shot() {
  [ -n "$shots" ] || return 0
  local last="$work/last.ppm" next="$work/next.ppm"
  import -window root "$last" 2>/dev/null || return 0
  for _ in $(seq 1 20); do
    import -window root "$next" 2>/dev/null || return 0
    if cmp -s "$last" "$next"; then break; fi
    mv "$next" "$last"
  done
  /usr/bin/convert "$last" "$shots/$1.png"
}

# Clicks at a place given in twips inside the window's client area (below the
# menu bar). xdotool's --sync waits for the pointer to move, so a pointer that
# is there already is not moved.
click_twips() {  # window x y [repeat]
  local x y
  eval "$(xdotool getwindowgeometry --shell "$1")"
  x=$(( X + $2 / 15 ))
  y=$(( Y + HEIGHT - 382 + $3 / 15 ))
  eval "$(xdotool getmouselocation --shell)"
  if [ "$X" -ne "$x" ] || [ "$Y" -ne "$y" ]; then xdotool mousemove --sync "$x" "$y"; fi
  xdotool click --repeat "${4:-1}" --delay 80 1
}

# Starts the program with its sound going through a FIFO into $work/NAME.raw.
# The script keeps the FIFO open at both ends while the program runs, so that
# the device never waits at open for a reader and the reader sees the end only
# once the program and the script have both let go.
start() {  # name
  capture="$work/$1.raw"
  mkfifo "$work/$1.fifo"
  exec {fifo}<>"$work/$1.fifo"
  cat "$work/$1.fifo" {fifo}>&- >"$capture" &
  reader=$!
  SDL_DISKAUDIOFILE="$work/$1.fifo" "$work/tunewhirl" {fifo}>&- &
  pid=$!
  window="$(wait_for_window "Quillmere Mp3 Player")" || fail "no player window"
}

# After the program has ended: the reader gets the rest of the sound and ends.
finish_capture() {
  exec {fifo}>&-
  within_20s ended "$reader" || fail "the sound capture did not end"
}

sounds() {  # files... : the capture so far holds them, in order
  local status=0
  check_output="$("$capture_check" "$capture" "$@")" || status=$?
  [ "$status" -eq 2 ] && fail "the program played something else: $check_output"
  [ "$status" -eq 3 ] && fail "the capture cannot be checked: $check_output"
  return "$status"
}

# 1. The window, its size; the first file plays, then the next one.
start first
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -eq 560 ] || fail "window width $WIDTH, not 560"
[ "$HEIGHT" -gt 382 ] || fail "window height $HEIGHT leaves no room for the menu bar"
click_twips "$window" 600 700 2   # double click the first entry of the file list
within_20s sounds "$work/short-1.mp3" "$work/short-2.mp3" || fail "the sound stopped short: $check_output"
echo "$check_output"
shot window
kill -0 "$pid" || fail "the program ended while playing"

# 2. "Exit" asks; Escape answers No and the program goes on.
click_twips "$window" 7380 5460
question="$(wait_for_window "Exit")" || fail "no exit question"
shot question
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key Escape
within_20s no_window "Exit" || fail "Escape did not close the exit question"
kill -0 "$pid" || fail "No ended the program"

# 3. "Exit" again; Enter answers Yes, the default, and the program ends.
click_twips "$window" 7380 5460
question="$(wait_for_window "Exit")" || fail "no exit question the second time"
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key Return
wait_for_exit "$pid" || fail "the program ended with an error"
finish_capture

# 4. Ctrl+X ends at once, without a question.
start second
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key ctrl+x
wait_for_exit "$pid" || fail "Ctrl+X ended the program with an error"
finish_capture

echo "1 passed, 0 failed"
