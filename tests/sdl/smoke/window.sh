#!/usr/bin/env bash
# A real window under Xvfb goes full screen with F11 and back with Alt+Enter at its own size,
# and the next start opens it at the size and place it was left at.
#   window.sh GAME CHECKER OUT_DIR
set -euo pipefail
game=$1 checker=$2 out=$3
rm -rf "$out"
mkdir -p "$out/prefs"
echo '{"NOT_FIRST_SESSION": 1}' >"$out/prefs/prefs.json"
cd "$out"
printf 'wait 30\nkey f11\nwait 20\nscreenshot full.png\nkey alt+return\nwait 20\nscreenshot windowed.png\nquit\n' >first.txt
printf 'wait 30\nscreenshot again.png\nquit\n' >second.txt
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
# As in the smoke test: Mesa's run-time code has no library name to suppress leaks by.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
play() {
  xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --prefs-dir "$out/prefs" "$@" >>"$out/stderr.txt" 2>&1 ||
    { echo "window: the game failed" >&2; tail -n 30 "$out/stderr.txt" >&2; exit 1; }
}
play --window 900x600 --input first.txt
"$checker" full.png 1280 1024
"$checker" windowed.png 900 600
grep -q '"WINDOW_WIDTH": 900' prefs/prefs.json && grep -q '"WINDOW_HEIGHT": 600' prefs/prefs.json ||
  { echo "window: the window's size was not kept" >&2; cat prefs/prefs.json >&2; exit 1; }
play --input second.txt
"$checker" again.png 900 600
echo "window: full screen and back, and the size kept for the next run"
