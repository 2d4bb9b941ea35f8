#!/usr/bin/env bash
# Plays the tutorials in a real window under Xvfb and saves their main moments: the title's
# first-run offer, a line half typed, the demonstration half way, the finished model, each
# exercise of the second tutorial with its progress bar, and a phone-shaped bubble.
#   tools/screenshots/tutorial-screenshots.sh [GAME] [OUT_DIR]
# GAME defaults to the release build; OUT_DIR to build/screenshots/tutorial. The block taps are
# window pixels of a 1280 x 720 window after the script's drags.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$source/build/release/src/app/hintcube}
out=${2:-$source/build/screenshots/tutorial}
rm -rf "$out"
mkdir -p "$out/scripts"

cat >"$out/scripts/tutorial1.txt" <<'SCRIPT'
wait 40
screenshot title-offer.png
tap-ui PopupOk
wait 220
tap-ui TutorialStepButton
wait 100
tap-ui TutorialStepButton
wait 230
screenshot tutorial1-typing.png
wait 100
tap-ui TutorialStepButton
wait 100
tap-ui TutorialStepButton
wait 520
screenshot tutorial1-demonstration.png
wait 560
screenshot tutorial1-model.png
quit
SCRIPT

cat >"$out/scripts/tutorial2.txt" <<'SCRIPT'
wait 130
tap-ui TutorialStepButton
wait 90
tap-ui TutorialStepButton
wait 220
tap-ui TutorialStepButton
wait 60
drag 300 260 1000 460 40
drag 300 260 1000 460 40
drag 300 260 1000 460 40
screenshot tutorial2-turn.png
drag 300 260 1000 460 40
drag 300 260 1000 460 40
drag 300 260 1000 460 40
wait 220
tap-ui TutorialStepButton
wait 220
tap-ui TutorialStepButton
wait 60
tap 716 211
wait 10
tap 724 292
wait 10
tap 733 374
wait 10
tap 632 253
wait 10
screenshot tutorial2-break.png
tap 640 334
wait 10
tap 648 415
wait 10
tap 544 262
wait 10
tap 552 343
wait 220
tap-ui TutorialStepButton
wait 220
tap-ui TutorialStepButton
wait 60
tap-ui BreakButton
wait 220
tap-ui TutorialStepButton
wait 60
tap 716 211
wait 10
tap 724 292
wait 10
tap 733 374
wait 10
tap 632 253
wait 10
tap 640 334
wait 10
screenshot tutorial2-paint.png
quit
SCRIPT

cat >"$out/scripts/phone.txt" <<'SCRIPT'
wait 220
tap-ui TutorialStepButton
wait 100
tap-ui TutorialStepButton
wait 240
screenshot tutorial1-phone.png
quit
SCRIPT

shot() {  # window, script, extra arguments
  # A sanitizer build reports the GL driver's own leaks at exit; they are not ours.
  (cd "$out" && ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} xvfb-run -a -s "-screen 0 1280x1280x24" "$game" --window "$1" --prefs-dir "$out/prefs-$2" \
      --input "scripts/$2.txt" "${@:3}" >"$out/$2.log" 2>&1) || { echo "$2 failed, see $out/$2.log"; exit 1; }
}
shot 1280x720 tutorial1
shot 1280x720 tutorial2 --scene Tutorial2
shot 540x1170 phone --scene Tutorial1
ls "$out"/*.png
