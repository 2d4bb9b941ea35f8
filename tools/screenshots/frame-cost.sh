#!/usr/bin/env bash
# What a frame costs on software GL: frames per second and CPU cores the game uses on the
# title, the stage choice and the 20 x 20 x 20 stage (idle and turning), at 1280 x 720 and
# 1920 x 1080 (and 2560 x 1440 on every core), on every core and on one (taskset -c 0), for one or more builds side by side.
#   tools/screenshots/frame-cost.sh [GAME...]
# GAME defaults to the release build. MEASURE_SECONDS (default 5) is how long each case is measured,
# after WARMUP seconds (default 3) of start-up; ONLY (a regular expression) picks rows by
# "screen window cpus", e.g. ONLY='title 1280x720'.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
games=("$@")
((${#games[@]})) || games=("$source/build/release/src/app/hintcube")
seconds=${MEASURE_SECONDS:-5}
warmup=${WARMUP:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1

mkdir -p "$work/prefs"
echo '{ "NOT_FIRST_SESSION": 1 }' >"$work/prefs/prefs.json"
echo "wait 1000000" >"$work/idle.txt"
{
  echo "wait 30"
  for _ in $(seq 200); do echo "drag 100 400 400 420 60"; echo "drag 400 420 100 400 60"; done
} >"$work/turn.txt"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# measure GAME PIN WINDOW SCRIPT ARGS...: prints "fps cores"
measure() {
  local game=$1 pin=$2 window=$3 script=$4
  shift 4
  local pidfile="$work/pid" stats="$work/stats.txt"
  rm -f "$pidfile" "$stats"
  local prefix=()
  [[ $pin == one ]] && prefix=(taskset -c 0)
  xvfb-run -a -s "-screen 0 2600x1500x24" sh -c 'echo $$ >"$0"; exec "$@"' "$pidfile" \
      "${prefix[@]}" "$game" --window "$window" --assets "$source/assets" --prefs-dir "$work/prefs" \
      --input "$work/$script" --stats "$@" >"$stats" 2>/dev/null &
  local runner=$!
  sleep "$warmup"
  local pid
  pid=$(cat "$pidfile")
  local t0 c0 l0 t1 c1
  t0=$(date +%s.%N); c0=$(cpu_ticks "$pid"); l0=$(wc -l <"$stats")
  sleep "$seconds"
  t1=$(date +%s.%N); c1=$(cpu_ticks "$pid")
  local fps
  fps=$(tail -n +"$((l0 + 1))" "$stats" | awk '/^fps/ {s += $2; n++} END {if (n) printf "%.1f", s / n; else print "-"}')
  kill "$pid" 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
  awk -v f="$fps" -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" \
      'BEGIN {printf "%6s fps %5.2f cores", f, (c1 - c0) / hz / (t1 - t0)}'
}

cases=(
  "title|idle.txt|"
  "stage choice|idle.txt|--scene StageChoice"
  "20^3 idle|idle.txt|--stage 3/Planet"
  "20^3 turning|turn.txt|--stage 3/Planet"
)
printf "%-14s %-9s %-4s" "screen" "window" "cpus"
for game in "${games[@]}"; do printf " | %-22s" "${game%/build/*}"; done
echo
for entry in "${cases[@]}"; do
  IFS='|' read -r name script extra <<<"$entry"
  for window in 1280x720 1920x1080 2560x1440; do
    for pin in all one; do
      [[ $window == 2560x1440 && $pin == one ]] && continue
      [[ -n ${ONLY:-} && ! "$name $window $pin" =~ $ONLY ]] && continue
      printf "%-14s %-9s %-4s" "$name" "$window" "$pin"
      for game in "${games[@]}"; do
        # shellcheck disable=SC2086
        printf " | %s" "$(measure "$game" "$pin" "$window" "$script" $extra)"
      done
      echo
    done
  done
done
