#!/usr/bin/env bash
# A new player's first hour in pictures, under Xvfb at 1280 x 720 and 540 x 1170, from a fresh
# data folder: the title's first-run offer, the world choice with its locked worlds, a tap on a
# locked world, the stage choice and its next page, then the first stage of each of the first
# three worlds entered through the menus (the later worlds opened by records of earlier wins)
# and won by hand (layer by layer along x, peeling a slice between layers), its won panel early
# and late, and the stage choice after it; last the tutorial world, My stages and the editor.
#   tools/screenshots/player-walk.sh [GAME] [OUT_DIR]
# GAME defaults to the release build; OUT_DIR to build/screenshots/walk.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$source/build/release/src/app/hintcube}
out=${2:-$source/build/screenshots/walk}
rm -rf "$out"
mkdir -p "$out/scripts"
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1

# win_taps WORLD: taps that break every block outside the object of the world's first stage.
win_taps() {
  python3 - "$source/assets/Stages" "$1" <<'PY'
import json, sys
root, world = sys.argv[1], int(sys.argv[2])
order = {w["World"]: w["Stages"] for w in json.load(open(f"{root}/Worlds.json"))["Worlds"]}
stage = json.load(open(f"{root}/World_{world}/{order[world][0]}.json"))
size = stage["StageSize"]
keep = {(c["x"], c["y"], c["z"]) for c in stage["BelongsToObject"]}
for k, x in enumerate(range(size["x"] - 1, -1, -1)):
    if k:
        print("drag-handle x 1\nwait 3")
    for y in range(size["y"]):
        for z in range(size["z"]):
            if (x, y, z) not in keep:
                print(f"tap-block {x} {y} {z}\nwait 1")
PY
}

first_stage() {
  python3 -c 'import json,sys; print({w["World"]: w["Stages"] for w in json.load(open(sys.argv[1]))["Worlds"]}[int(sys.argv[2])][0])' \
    "$source/assets/Stages/Worlds.json" "$1"
}

# Earlier wins that open worlds 2 and 3: every stage of worlds 1 and 2 but the first of world 2.
records() {
  python3 - "$source/assets/Stages/Worlds.json" <<'PY'
import json, sys
worlds = {w["World"]: w["Stages"] for w in json.load(open(sys.argv[1]))["Worlds"]}
won = worlds[1][1:] + worlds[2][1:]
print(json.dumps({"NOT_FIRST_SESSION": 1, "COMPLETED_LEVELS": json.dumps(
    {"LevelProgress": [{"Key": k, "Value": 300.0} for k in won]})}))
PY
}

cat >"$out/scripts/fresh.txt" <<SCRIPT
wait 60
screenshot @01-title-offer.png
tap-ui PopupCancel
wait 30
screenshot @02-title.png
tap-ui PlayButton
wait 40
screenshot @03-worlds.png
tap-ui World_2
wait 30
screenshot @04-locked-world-tapped.png
tap-ui World_1
wait 40
screenshot @05-stages.png
tap-ui NextPageButton
wait 30
screenshot @06-stages-next-page.png
tap-ui PreviousPageButton
wait 30
tap-ui Stage_$(first_stage 1)
wait 120
screenshot @07-stage.png
$(win_taps 1)
wait 60
screenshot @08-won.png
wait 400
screenshot @09-won-later.png
tap-ui StagesButton
wait 40
screenshot @10-stages-after-win.png
tap-ui BackButton
wait 30
tap-ui BackButton
wait 30
tap-ui TutorialButton
wait 40
screenshot @11-tutorials.png
tap-ui BackButton
wait 30
tap-ui CreateButton
wait 40
screenshot @12-my-stages.png
tap-ui NewStageButton
wait 60
screenshot @13-editor.png
quit
SCRIPT
for world in 2 3; do
  cat >"$out/scripts/world$world.txt" <<SCRIPT
wait 60
tap-ui PlayButton
wait 40
tap-ui World_$world
wait 40
tap-ui Stage_$(first_stage "$world")
wait 120
screenshot @w$world-1-stage.png
$(win_taps "$world")
wait 460
screenshot @w$world-2-won.png
tap-ui StagesButton
wait 40
screenshot @w$world-3-stages-after-win.png
quit
SCRIPT
done

for shape in desk:1280x720 phone:540x1170; do
  name=${shape%%:*} window=${shape#*:}
  for script in fresh world2 world3; do
    prefs="$out/prefs-$name-$script"
    mkdir -p "$prefs"
    [[ $script == fresh ]] || records >"$prefs/prefs.json"
    sed "s/@/$name-/" "$out/scripts/$script.txt" >"$out/scripts/$name-$script.txt"
    (cd "$out" && xvfb-run -a -s "-screen 0 1280x1280x24" "$game" --window "$window" --assets "$source/assets" \
        --prefs-dir "$prefs" --input "scripts/$name-$script.txt" >"$out/$name-$script.log.txt" 2>&1) ||
      { echo "$name-$script: the game failed; see $out/$name-$script.log.txt" >&2; exit 1; }
    echo "$name-$script: $out/$name-*.png"
  done
done
