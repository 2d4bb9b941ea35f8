#!/usr/bin/env bash
# Plays a small stage in a real window under Xvfb (Mesa's software renderer, SDL's disk audio
# driver), then checks the screenshot and the sound output.
#   smoke.sh GAME CHECKER SOURCE_DIR OUT_DIR
set -euo pipefail
game=$1 checker=$2 source=$3 out=$4
rm -rf "$out"
mkdir -p "$out/prefs" "$out/assets/Stages/World_1"
# An asset root of the game's sounds and models plus the smoke stage.
cp -r "$source/assets/Audio" "$out/assets/"
[[ -d "$source/assets/Models" ]] && cp -r "$source/assets/Models" "$out/assets/"
cp "$source/tests/sdl/smoke/Smoke.json" "$out/assets/Stages/World_1/"
# Music off, so that what the sound output holds is the breaking of blocks.
echo '{"MUSIC_ENABLED": 0}' >"$out/prefs/prefs.json"
cd "$out"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/audio.raw"
export LIBGL_ALWAYS_SOFTWARE=1
# Mesa's software renderer allocates from code it compiles at run time; those allocations have
# no library name to suppress by, so leak checking is off for this one process. The same game
# code runs leak-checked in every headless test.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
status=0
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --window 1280x720 --assets "$out/assets" \
  --prefs-dir "$out/prefs" --stage 1/Smoke --input "$source/tests/sdl/smoke/smoke.txt" \
  --log "$out/game.log" --stats >"$out/stdout.txt" 2>"$out/stderr.txt" || status=$?
if [[ $status -ne 0 ]]; then
  echo "smoke: the game exited with $status" >&2
  tail -n 30 "$out/stderr.txt" >&2
  exit 1
fi
grep -q "draw calls" "$out/stdout.txt" && grep "draw calls" "$out/stdout.txt" | tail -n 1
"$checker" "$out/play.png" 1280 720 "$out/audio.raw"
"$checker" "$out/sliced.png" 1280 720
