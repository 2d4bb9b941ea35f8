#!/usr/bin/env bash
# The contact sheet of the finished models: one PNG per world and window shape, every model at
# the won stage's angle with its world, place, name and size under it, drawn by the game's
# renderer under Xvfb. A desk tile is half of a 1280 x 720 window, a phone tile half of
# 540 x 1170, so each model stands about as large as on the won screen of that shape.
#   tools/screenshots/model-sheet.sh [TOOL] [OUT_DIR] [ASSETS]
# TOOL defaults to the release build's hintcube-model-sheet; OUT_DIR to build/model-sheet.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
tool=${1:-$source/build/release/tools/screenshots/hintcube-model-sheet}
out=${2:-$source/build/model-sheet}
assets=${3:-$source/assets}
mkdir -p "$out"
# The sheet needs no sound; without this SDL asks ALSA for a card and complains.
export SDL_AUDIODRIVER=dummy
worlds=$(sed -n 's/.*"World": *\([0-9]*\).*/\1/p' "$assets/Stages/Worlds.json")
for world in $worlds; do
  xvfb-run -a -s "-screen 0 3000x2400x24" "$tool" --assets "$assets" --world "$world" \
    --tile 640x360 --columns 4 --out "$out/world$world-desk.png"
  xvfb-run -a -s "-screen 0 3000x2400x24" "$tool" --assets "$assets" --world "$world" \
    --tile 270x585 --columns 10 --out "$out/world$world-phone.png"
done
