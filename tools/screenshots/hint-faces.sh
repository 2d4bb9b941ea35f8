#!/usr/bin/env bash
# How readable the hints of a large stage, Planet (15 x 15 x 15), are: a screenshot at the start zoom
# and at twice that, in a desktop (1280 x 720) and a phone-shaped (540 x 1170) window, each
# also cropped around the centre and shown at twice its size (the *-crop.png files).
#   tools/screenshots/hint-faces.sh [GAME] [OUT_DIR]
# GAME defaults to the release build; OUT_DIR to build/screenshots/hints.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$source/build/release/src/app/hintcube}
out=${2:-$source/build/screenshots/hints}
rm -rf "$out"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
for window in 1280x720 540x1170; do
  for zoom in 1 2; do
    name=planet-$window-zoom$zoom
    {
      echo "wait 60"
      if [[ $zoom == 2 ]]; then echo "pinch 2 10"; echo "wait 20"; fi
      echo "wait 30"
      echo "screenshot $out/$name.png"
      echo "quit"
    } >"$out/$name.txt"
    xvfb-run -a -s "-screen 0 1280x1280x24" "$game" --window "$window" --assets "$source/assets" \
        --prefs-dir "$out/prefs" --stage 3/Planet --input "$out/$name.txt" >"$out/$name.log" 2>&1 ||
      { echo "$name: the game failed; see $out/$name.log" >&2; exit 1; }
    python3 "$source/tools/screenshots/crop.py" "$out/$name.png" "$out/$name-crop.png" 320 240 2
    echo "$name: $out/$name.png, $out/$name-crop.png"
  done
done
