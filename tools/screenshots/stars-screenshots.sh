#!/usr/bin/env bash
# Pictures stars, par times and locked worlds under Xvfb at 1280 x 720 and 540 x 1170: the title
# with its star total, the world choice with a locked world, the stage choice of world 1 with
# won cards (pictures, stars, best times), a "?" card and a stage left in play, and the won
# panel of Table with its stars and the finished model above it.
#   tools/screenshots/stars-screenshots.sh [GAME] [OUT_DIR]
# GAME defaults to the release build; OUT_DIR to build/screenshots-stars.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$source/build/release/src/app/hintcube}
out=${2:-$source/build/screenshots-stars}
rm -rf "$out"
mkdir -p "$out/scripts"

# Table is won by breaking its ten empty cells, a slice at a time from the front.
cat >"$out/scripts/won.txt" <<'SCRIPT'
wait 60
tap-block 1 0 0
tap-block 1 1 0
drag-handle z 1
wait 10
tap-block 0 0 1
tap-block 0 1 1
tap-block 1 0 1
tap-block 1 1 1
tap-block 2 0 1
tap-block 2 1 1
drag-handle z 1
wait 10
tap-block 1 0 2
tap-block 1 1 2
wait 420
screenshot @won.png
wait 240
screenshot @won-turned.png
quit
SCRIPT

cat >"$out/scripts/menus.txt" <<'SCRIPT'
wait 30
screenshot @title.png
tap-ui PlayButton
wait 30
screenshot @worlds.png
tap-ui World_1
wait 30
tap-ui Stage_Chair
wait 40
tap-block 0 0 0
wait 10
tap-ui MenuButton
wait 30
tap-ui PopupOk
wait 40
screenshot @stages.png
quit
SCRIPT

prefs_for() {  # prefs_for DIR: a player who has won a few stages of world 1
  mkdir -p "$1"
  cat >"$1/prefs.json" <<'PREFS'
{
  "NOT_FIRST_SESSION": 1,
  "COMPLETED_LEVELS": "{\"LevelProgress\":[{\"Key\":\"Heart\",\"Value\":61.0},{\"Key\":\"Seven\",\"Value\":50.0},{\"Key\":\"Table\",\"Value\":42.0}]}",
  "BEST_TIMES": "{\"Table\":38.0,\"Seven\":50.0,\"Heart\":61.0}",
  "STARS": "{\"Heart\":[1],\"Seven\":[1,2],\"Table\":[1]}"
}
PREFS
}

export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
for shape in desk:1280x720 phone:540x1170; do
  name=${shape%%:*} window=${shape#*:}
  for script in menus won; do
    prefs="$out/prefs-$name-$script"
    prefs_for "$prefs"
    sed "s/@/$name-/" "$out/scripts/$script.txt" >"$out/scripts/$name-$script.txt"
    stage=()
    [[ $script == won ]] && stage=(--stage 1/Table)
    (cd "$out" && xvfb-run -a -s "-screen 0 1280x1280x24" "$game" --window "$window" --prefs-dir "$prefs" \
        "${stage[@]}" --input "scripts/$name-$script.txt" >"$out/$name-$script.log.txt" 2>&1) ||
      { echo "$name-$script: the game failed; see $out/$name-$script.log.txt" >&2; exit 1; }
  done
done
ls "$out"/*.png
