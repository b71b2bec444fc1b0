#!/usr/bin/env bash
# What starting the window costs: the installed kinelab (its title page) and a minimal SDL
# program that enlarges one picture into the window surface (kinelab-window-peer ... surface)
# are started again and again on a virtual display of their own (Xvfb 1280x1024x24, no
# graphics processor); for each start, the time from the start to the first picture handed
# to the window system (seen by a preloaded shim, kinelab-first-present) and, a second and a
# half later, the resident memory and the threads of the process. Medians over the runs.
#
#   bench/window-start.sh [--runs N] BUILD_DIR
#
#   --runs N   starts of each program (default 10)
set -uo pipefail

runs=10
while [ $# -gt 1 ]; do
  case "$1" in
    --runs) runs=$2 ;;
    *)
      echo "window-start: unknown option '$1'" >&2
      exit 2
      ;;
  esac
  shift 2
done
build=$(cd "${1:?usage: window-start.sh [--runs N] BUILD_DIR}" && pwd) || exit 1
peer="$build/bench/kinelab-window-peer"
shim="$build/bench/libkinelab-first-present.so"
for file in "$peer" "$shim"; do
  [ -e "$file" ] || { echo "window-start: $file is not built" >&2; exit 1; }
done

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=tests/e2e/window_support.sh
source "$root/tests/e2e/window_support.sh"
missing=$(window_tools_missing)
[ -z "$missing" ] || { echo "window-start: $missing is not installed" >&2; exit 1; }

scratch=$(mktemp -d /tmp/kinelab-window-start-XXXXXX)
status=1
trap 'window_cleanup $status' EXIT
install_program "$build"
start_display 1280x1024x24

# one_start NAME COMMAND...: start it, wait for its first picture, then read its memory;
# prints "MILLISECONDS RESIDENT_KB THREADS".
one_start() {
  local name=$1 marker="$scratch/first-present" start first _
  shift
  rm -f "$marker"
  start=$(date +%s%N)
  start_program SDL_AUDIODRIVER=dummy LD_PRELOAD="$shim" KINELAB_FIRST_PRESENT_FILE="$marker" \
    -- "$@"
  for _ in $(seq 1 1000); do
    [ -s "$marker" ] && break
    sleep 0.01
  done
  [ -s "$marker" ] || window_fail "$name showed no picture in 10 s: $(cat "$scratch/program.out")"
  first=$(cat "$marker")
  sleep 1.5
  awk -v ms="$(((first - start) / 1000))" \
    '/^VmRSS:/ { kb = $2 } /^Threads:/ { threads = $2 }
     END { printf "%.1f %d %d\n", ms / 1000, kb, threads }' "/proc/$program_pid/status"
  stop_program
}

# median: the middle of the numbers on standard input.
median() {
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

declare -A results
for ((run = 1; run <= runs; run++)); do
  results[peer]+="$(one_start peer "$peer" 1120 840 surface)"$'\n'
  results[kinelab]+="$(one_start kinelab "$prefix/bin/kinelab")"$'\n'
done

echo "Start to the first picture, resident memory and threads 1.5 s later; median of $runs"
echo "starts each, Xvfb 1280x1024x24 (load average $(cut -d' ' -f1-3 /proc/loadavg)):"
echo
echo "| Program | first picture | resident memory | threads |"
echo "|---|---:|---:|---:|"
for name in kinelab peer; do
  lines=${results[$name]}
  first=$(awk '{ print $1 }' <<<"$lines" | grep . | median)
  kb=$(awk '{ print $2 }' <<<"$lines" | grep . | median)
  threads=$(awk '{ print $3 }' <<<"$lines" | grep . | median)
  label=$([ "$name" = peer ] && echo "minimal SDL program, window surface" || echo "kinelab, title page")
  printf '| %s | %s ms | %.1f MB | %s |\n' "$label" "$first" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" "$threads"
done
status=0
