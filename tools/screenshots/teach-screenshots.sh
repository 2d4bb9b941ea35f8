#!/usr/bin/env bash
# Pictures under Xvfb: the third tutorial lesson by lesson (1280 x 720; its taps aim at the
# blocks where that window shows them), the list of controls with the hint legend at 1280 x
# 720 and 540 x 1170, a row stroke under way with its outlines, and the 20 x 20 x 20 Galleon on
# a phone, at the start and turned.
#   tools/screenshots/teach-screenshots.sh [GAME] [OUT_DIR]
# GAME defaults to the release build; OUT_DIR to build/screenshots/teach.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$source/build/release/src/app/hintcube}
out=${2:-$source/build/screenshots/teach}
rm -rf "$out"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1

run() {  # run NAME WINDOW ARGS...
  local name=$1 window=$2
  shift 2
  xvfb-run -a -s "-screen 0 1280x1280x24" "$game" --window "$window" --assets "$source/assets" \
      --prefs-dir "$out/prefs-$name" "$@" --input "$out/$name.txt" >"$out/$name.log" 2>&1 ||
    { echo "$name: the game failed; see $out/$name.log" >&2; exit 1; }
  echo "$name: $out/$name*.png"
}

# Space moves the mascot on (and first shows a line whole), so eight presses reach the task.
next=$(for _ in 1 2 3 4 5 6 7 8; do printf 'key space\nwait 25\n'; done; printf 'wait 40\n')
{
  echo "wait 60"; echo "$next"; echo "screenshot $out/tutorial3-1.png"
  echo "tap 522 313"; echo "wait 30"; echo "screenshot $out/tutorial3-1-half.png"; echo "tap 700 313"; echo "wait 120"
  echo "$next"; echo "screenshot $out/tutorial3-2.png"; echo "tap-ui ClearZerosButton"; echo "wait 120"
  echo "$next"; echo "screenshot $out/tutorial3-3.png"
  echo "tap 525 265"; echo "wait 5"; echo "tap 597 265"; echo "wait 5"; echo "tap 545 350"; echo "wait 5"; echo "tap 615 350"
  echo "wait 120"; echo "$next"; echo "screenshot $out/tutorial3-4.png"; echo "quit"
} >"$out/tutorial3.txt"
run tutorial3 1280x720 --scene Tutorial3

for window in 1280x720 540x1170; do
  printf 'wait 90\nkey f1\nwait 30\nscreenshot %s/legend-%s.png\nquit\n' "$out" "$window" >"$out/legend-$window.txt"
  run "legend-$window" "$window" --stage 2/Cake
done

printf 'wait 90\ndrag 432 293 622 318 20 hold\nwait 10\nscreenshot %s/stroke.png\nquit\n' "$out" >"$out/stroke.txt"
run stroke 1280x720 --stage 2/Cake

printf 'wait 120\nscreenshot %s/phone.png\nkey left\nkey left\nkey left\nkey left\nkey up\nkey up\nwait 30\nscreenshot %s/phone-turned.png\nquit\n' \
  "$out" "$out" >"$out/phone.txt"
run phone 540x1170 --stage 6/Galleon
