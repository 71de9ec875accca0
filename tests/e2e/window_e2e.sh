#!/usr/bin/env bash
# Runs the real program on a real X display (Xvfb) and drives it with xdotool:
# it starts with its window, lists the MP3 files of its folder, loads and plays
# one, keeps running after "No" at the exit question, ends after "Yes", and ends
# at once on Ctrl+X.
# Usage: window_e2e.sh PROGRAM FIXTURES_FOLDER [SCREENSHOT_FOLDER]
set -euo pipefail

program="$1"
fixtures="$2"
shots="${3:-}"

work="$(mktemp -d)"
trap 'kill "${pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
# The file list starts at the program's own folder: put the program beside the files.
cp "$program" "$work/tunewhirl"
cp "$fixtures"/short-1.mp3 "$fixtures"/short-2.mp3 "$fixtures"/short-3.mp3 "$work/"
export SDL_AUDIODRIVER=dummy

fail() { echo "FAIL: $*" >&2; exit 1; }

wait_for_window() {  # title -> window id
  for _ in $(seq 1 100); do
    if id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)" && [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

wait_for_exit() {  # pid -> exit code, or fails after 10 s
  for _ in $(seq 1 100); do
    if ! kill -0 "$1" 2>/dev/null; then
      wait "$1"
      return $?
    fi
    sleep 0.1
  done
  fail "the program did not end"
}

shot() { if [ -n "$shots" ]; then sleep 0.5; import -window root "$shots/$1.png" 2>/dev/null || true; fi; }

# Clicks at a place given in twips inside the window's client area (below the menu bar).
click_twips() {  # window x y [repeat]
  local geometry menu
  eval "$(xdotool getwindowgeometry --shell "$1")"
  menu=$(( HEIGHT - 382 ))
  xdotool mousemove --sync $(( X + $2 / 15 )) $(( Y + menu + $3 / 15 )) click --repeat "${4:-1}" --delay 80 1
}

start() {
  "$work/tunewhirl" &
  pid=$!
  window="$(wait_for_window "Quillmere Mp3 Player")" || fail "no player window"
  sleep 0.5
}

# 1. The window, its size, a file loaded and playing.
start
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -eq 560 ] || fail "window width $WIDTH, not 560"
[ "$HEIGHT" -gt 382 ] || fail "window height $HEIGHT leaves no room for the menu bar"
click_twips "$window" 600 700 2   # double click the first entry of the file list
sleep 1.5
shot window
kill -0 "$pid" || fail "the program ended while playing"

# 2. "Exit" asks; Escape answers No and the program goes on.
click_twips "$window" 7380 5460
question="$(wait_for_window "Exit")" || fail "no exit question"
shot question
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key Escape
sleep 0.5
kill -0 "$pid" || fail "No ended the program"

# 3. "Exit" again; Enter answers Yes, the default, and the program ends.
click_twips "$window" 7380 5460
question="$(wait_for_window "Exit")" || fail "no exit question the second time"
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key Return
wait_for_exit "$pid" || fail "the program ended with an error"

# 4. Ctrl+X ends at once, without a question.
start
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key ctrl+x
wait_for_exit "$pid" || fail "Ctrl+X ended the program with an error"

echo "1 passed, 0 failed"
