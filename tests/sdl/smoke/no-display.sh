#!/usr/bin/env bash
# Without a display the game says so, suggests --headless, and exits with 1.
set -uo pipefail
game=$1 out=$2
mkdir -p "$out"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$game" --prefs-dir "$out/prefs" >"$out/stdout.txt" 2>"$out/stderr.txt"
status=$?
if [[ $status -ne 1 ]]; then
  echo "no-display: expected exit code 1, got $status" >&2
  cat "$out/stderr.txt" >&2
  exit 1
fi
grep -q -- "--headless" "$out/stderr.txt" || { echo "no-display: no hint to use --headless" >&2; cat "$out/stderr.txt" >&2; exit 1; }
