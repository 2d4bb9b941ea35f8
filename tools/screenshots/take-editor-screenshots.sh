#!/usr/bin/env bash
# The stage editor in a real window under Xvfb: a shape being built with its tool bar and
# verdict, the name popup of the first save, the verdict after Pick hints, a stage that is not
# unique with the cells its two solutions disagree on highlighted, and "My stages" with the
# saved stage.
#   tools/screenshots/take-editor-screenshots.sh [GAME] [OUT_DIR]
# GAME defaults to the release build; OUT_DIR to build/screenshots/editor.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$source/build/release/src/app/hintcube}
out=${2:-$source/build/screenshots/editor}
rm -rf "$out"
mkdir -p "$out/assets/Stages/World_1" "$out/scripts"
cp -r "$source/assets/Audio" "$source/assets/Models" "$out/assets/"
# Two solutions: the rows along x and y of a diagonal, nothing along the depth.
cat >"$out/assets/Stages/World_1/Diagonal.json" <<'STAGE'
{"version":1,"PaintColor":{"r":1,"g":0.5,"b":0.2,"a":1},"StageSize":{"x":3,"y":3,"z":2},
 "BelongsToObject":[{"x":0,"y":0,"z":0},{"x":1,"y":1,"z":0},{"x":2,"y":2,"z":0},
                    {"x":0,"y":0,"z":1},{"x":1,"y":1,"z":1},{"x":2,"y":2,"z":1}],
 "Xhints":[{"x":0,"y":0,"z":1},{"x":1,"y":0,"z":1},{"x":2,"y":0,"z":1},
           {"x":0,"y":1,"z":1},{"x":1,"y":1,"z":1},{"x":2,"y":1,"z":1}],
 "Yhints":[{"x":0,"y":0,"z":1},{"x":1,"y":0,"z":1},{"x":2,"y":0,"z":1},
           {"x":0,"y":1,"z":1},{"x":1,"y":1,"z":1},{"x":2,"y":1,"z":1}],
 "Zhints":[],"FinishedModel":""}
STAGE

cat >"$out/scripts/building.txt" <<'SCRIPT'
wait 60
key 1
tap-block 5 5 5
wait 3
tap-block 5 5 4
wait 3
tap-block 5 5 3
wait 3
key 3
tap-block 5 5 4
wait 3
tap-block 5 5 3
wait 60
screenshot building.png
key ctrl+s
wait 5
type "Tower"
wait 20
screenshot name.png
key return
wait 30
tap-ui PickHintsButton
wait 60
screenshot picked.png
quit
SCRIPT
cat >"$out/scripts/title.txt" <<'SCRIPT'
wait 60
screenshot title.png
quit
SCRIPT
cat >"$out/scripts/mystages.txt" <<'SCRIPT'
wait 60
screenshot mystages.png
quit
SCRIPT
cat >"$out/scripts/differs.txt" <<'SCRIPT'
wait 90
screenshot differs.png
quit
SCRIPT

run() {  # run SCRIPT PREFS OPTIONS...
  local name=$1 prefs=$2
  shift 2
  (cd "$out" && xvfb-run -a -s "-screen 0 1280x1280x24" "$game" --window 1280x720 --assets "$out/assets" \
      --prefs-dir "$out/prefs-$prefs" "$@" --input "scripts/$name.txt" \
      >"$out/$name.stats.txt" 2>"$out/$name.log.txt") || { echo "$name: the game failed; see $out/$name.log.txt" >&2; return 1; }
  echo "$name: $out/$name.png"
}
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
run building building --edit
run differs differs --edit --stage 1/Diagonal
run mystages building --scene MyStages
run title building --scene TitleScreen
