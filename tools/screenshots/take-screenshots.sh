#!/usr/bin/env bash
# Plays a few short scripted moments of the game in a real window under Xvfb and saves a
# screenshot of each: a stage in play, a stage with slices hidden, the game-over screen, a won
# stage with its model and panel, a phone-shaped window and the large Planet stage; and the
# menus from the title on (title, world choice, stage choice with some stages won, a stage
# entered from it, the leave popup, settings) at 1280 x 720 and 540 x 1170. Also prints the
# frame statistics.
#   tools/screenshots/take-screenshots.sh [GAME] [OUT_DIR]
# GAME defaults to the release build; OUT_DIR to build/screenshots.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$source/build/release/src/app/hintcube}
out=${2:-$source/build/screenshots}
rm -rf "$out"
mkdir -p "$out/assets/Stages/World_1" "$out/scripts"
cp -r "$source/assets/Audio" "$source/assets/Models" "$out/assets/"
cp -r "$source/assets/Stages/"World_* "$source/assets/Stages/Worlds.json" "$out/assets/Stages/"
cp "$source/tests/fixtures/Stages/World_1/"*.json "$out/assets/Stages/World_1/"
cp "$source/tests/fixtures/Models/"*.vox "$out/assets/Models/"

cat >"$out/scripts/play.txt" <<'SCRIPT'
wait 120
tap-block 6 4 0
wait 5
tap-block 6 3 0
wait 5
tap-block 0 4 0
wait 40
screenshot play.png
quit
SCRIPT
cat >"$out/scripts/sliced.txt" <<'SCRIPT'
wait 120
tap-block 3 1 2
drag-handle x 1
wait 10
drag-handle z 2
wait 30
screenshot sliced.png
quit
SCRIPT
cat >"$out/scripts/gameover.txt" <<'SCRIPT'
wait 120
tap-block 0 0 0
tap-block 1 0 0
tap-block 2 0 0
tap-block 3 0 0
tap-block 4 0 0
wait 150
screenshot gameover.png
quit
SCRIPT
cat >"$out/scripts/won.txt" <<'SCRIPT'
wait 120
tap-block 0 0 0
tap-block 2 0 0
tap-block 0 0 1
tap-block 2 0 1
wait 400
screenshot won.png
quit
SCRIPT
cat >"$out/scripts/phone.txt" <<'SCRIPT'
wait 120
screenshot phone.png
quit
SCRIPT
cat >"$out/scripts/planet.txt" <<'SCRIPT'
wait 120
drag 100 500 200 480 20
wait 100
screenshot planet.png
quit
SCRIPT

# The menus, walked from the title as a player does; NAME is put before each picture's name.
for size in desk phone; do
  sed "s/@/$size-/" >"$out/scripts/menus-$size.txt" <<'SCRIPT'
wait 60
screenshot @title.png
tap-ui PlayButton
wait 40
screenshot @worlds.png
tap-ui World_1
wait 40
screenshot @stages.png
tap-ui Stage_Chair
wait 120
screenshot @puzzle-from-menu.png
tap-ui MenuButton
wait 45
screenshot @popup.png
tap-ui PopupOk
wait 40
tap-ui BackButton
wait 30
tap-ui BackButton
wait 30
tap-ui SettingsButton
wait 40
screenshot @settings.png
quit
SCRIPT
done

run_menus() {  # run_menus SCRIPT WINDOW: from the title, three stages of world 1 already won
  local prefs="$out/prefs-$1"
  mkdir -p "$prefs"
  cat >"$prefs/prefs.json" <<'PREFS'
{
  "NOT_FIRST_SESSION": 1,
  "COMPLETED_LEVELS": "{\"LevelProgress\":[{\"Key\":\"Cup\",\"Value\":95.5},{\"Key\":\"Heart\",\"Value\":61.0},{\"Key\":\"Table\",\"Value\":42.0}]}",
  "BEST_TIMES": "{\"Table\":38.0,\"Heart\":61.0,\"Cup\":95.5}"
}
PREFS
  (cd "$out" && xvfb-run -a -s "-screen 0 1280x1280x24" "$game" --window "$2" --assets "$out/assets" \
      --prefs-dir "$prefs" --input "scripts/$1.txt" >"$out/$1.log.txt" 2>&1) ||
    { echo "$1: the game failed; see $out/$1.log.txt" >&2; return 1; }
  echo "$1: $out/${1#menus-}-*.png"
}

run() {  # run STAGE SCRIPT [WINDOW]
  local window=${3:-1280x720}
  (cd "$out" && xvfb-run -a -s "-screen 0 1280x1280x24" "$game" --window "$window" --assets "$out/assets" \
      --prefs-dir "$out/prefs-$2" --stage "$1" --input "scripts/$2.txt" --stats \
      >"$out/$2.stats.txt" 2>"$out/$2.log.txt") || { echo "$2: the game failed; see $out/$2.log.txt" >&2; return 1; }
  echo "$2: $out/$2.png   $(tail -n 1 "$out/$2.stats.txt")"
}
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
run 1/Cup play
run 1/Slab sliced
run 1/Row gameover
run 1/Tiny won
run 1/Cup phone 540x1170
run 3/Planet planet
run_menus menus-desk 1280x720
run_menus menus-phone 540x1170
