#!/usr/bin/env bash
# Pictures the settings scene under Xvfb at 1280 x 720 and 540 x 1170, as the stored settings
# show it and after the player has changed some (volumes moved, full screen off, the comfort
# switches on), and a stage with painted blocks in the striped paint look.
#   tools/screenshots/settings-screenshots.sh [GAME] [OUT_DIR]
# GAME defaults to the release build; OUT_DIR to build/screenshots/settings.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
game=$(realpath "${1:-$source/build/release/src/app/hintcube}")
out=${2:-$source/build/screenshots/settings}
rm -rf "$out"
mkdir -p "$out"

cat >"$out/settings.txt" <<'SCRIPT'
wait 40
screenshot @settings.png
slide MusicVolume 40
slide SoundVolume 75
tap-ui ReduceMotionToggle
tap-ui PaintPatternToggle
wait 30
screenshot @settings-changed.png
quit
SCRIPT
cat >"$out/paint.txt" <<'SCRIPT'
wait 90
tap-block 10 0 0 right
tap-block 10 1 0 right
tap-block 10 2 0 right
tap-block 10 0 1 right
tap-block 9 5 0 right
wait 40
screenshot @paint-pattern.png
quit
SCRIPT

export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
for shape in desk:1280x720 phone:540x1170; do
  name=${shape%%:*} window=${shape#*:}
  for script in settings paint; do
    prefs="$out/prefs-$name-$script"
    mkdir -p "$prefs"
    if [[ $script == paint ]]; then
      echo '{"NOT_FIRST_SESSION": 1, "PAINT_PATTERN": 1}' >"$prefs/prefs.json"
      args=(--stage 2/Car)
    else
      echo '{"NOT_FIRST_SESSION": 1}' >"$prefs/prefs.json"
      args=(--scene Settings)
    fi
    sed "s/@/$name-/" "$out/$script.txt" >"$out/$name-$script.txt"
    (cd "$out" && xvfb-run -a -s "-screen 0 1280x1280x24" "$game" --window "$window" --prefs-dir "$prefs" \
        "${args[@]}" --input "$name-$script.txt" >"$name-$script.log" 2>&1) ||
      { echo "$name-$script: the game failed; see $out/$name-$script.log" >&2; exit 1; }
  done
done
ls "$out"/*.png
