#!/usr/bin/env bash
# A window asked for larger than the display opens at the display's usable size, and says so.
#   window-fit.sh GAME CHECKER OUT_DIR
set -euo pipefail
game=$1 checker=$2 out=$3
rm -rf "$out"
mkdir -p "$out/prefs"
printf 'wait 30\nscreenshot %s/fit.png\nquit\n' "$out" >"$out/script.txt"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
status=0
xvfb-run -a -s "-screen 0 800x600x24" "$game" --window 16384x16384 --prefs-dir "$out/prefs" \
  --input "$out/script.txt" --log "$out/game.log" >"$out/stdout.txt" 2>"$out/stderr.txt" || status=$?
if [[ $status -ne 0 ]]; then
  echo "window-fit: the game exited with $status" >&2
  tail -n 30 "$out/stderr.txt" >&2
  exit 1
fi
grep -q "Window: 16384x16384 does not fit the display's 800x600; opening 800x600" "$out/game.log" ||
  { echo "window-fit: no line about the window made to fit" >&2; grep -i window "$out/game.log" >&2; exit 1; }
"$checker" "$out/fit.png" 800 600
