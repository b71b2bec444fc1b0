#!/usr/bin/env bash
# What turning a long-drawn axode costs, headless: kinelab-run plays tour case 3 to its fixed
# axode, lets it draw for 60 s and for 1200 s of program time, then drags it 50 times (each
# drag turns the view, and the axode is drawn again); the same runs without the drags are the
# baseline. The cost of the 50 drags after each time is the difference of the two runs' wall
# times, measured with hyperfine (the median of --runs runs, after a warm-up run each).
#
#   bench/axode-drags.sh [--runs N] [--runner PATH]
#
#   --runs N       runs of each script (default 20)
#   --runner PATH  the kinelab-run to time (default: build-rel/tools/kinelab-run)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=20
runner="$root/build-rel/tools/kinelab-run"
while [ $# -gt 0 ]; do
  case "$1" in
    --runs)
      runs=$2
      shift 2
      ;;
    --runner)
      runner=$2
      shift 2
      ;;
    *)
      echo "axode-drags: unknown option '$1'" >&2
      exit 2
      ;;
  esac
done
[ -x "$runner" ] || { echo "axode-drags: no kinelab-run at $runner" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "axode-drags: hyperfine is not installed" >&2; exit 2; }
command -v python3 >/dev/null || { echo "axode-drags: python3 is not installed" >&2; exit 2; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kinelab-drags-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp "$root"/data/*.dwg "$root"/data/*.fct "$root"/data/*.doc "$root"/data/*.uty "$scratch/"

# script SECONDS DRAGS: the tour's case 3 to its fixed axode, SECONDS of drawing, DRAGS drags of
# 4 pixels across, then to the end of the program.
script() {
  printf 'key Enter\nkey Enter\nkey Down\nkey Down\nkey Enter\ntype 3\nkey Enter\nkey Enter\n'
  printf 'key Esc\nkey Esc\nwait %s\n' "$1"
  for ((i = 0; i < $2; i++)); do echo "drag 4 0"; done
  printf 'key Esc\nkey Esc\nkey Esc\nkey Esc\ntype s\nkey Enter\n'
}
for seconds in 60 1200; do
  script "$seconds" 50 >"$scratch/drags$seconds.keys"
  script "$seconds" 0 >"$scratch/still$seconds.keys"
done

commands=()
for name in still60 drags60 still1200 drags1200; do
  commands+=("$runner --dir $scratch $scratch/$name.keys")
done
hyperfine --style basic --warmup 1 --runs "$runs" --export-json "$scratch/times.json" \
  "${commands[@]}" >&2

python3 - "$scratch/times.json" <<'EOF'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
median = {r["command"].split("/")[-1].removesuffix(".keys"): r["median"] for r in results}
for name, value in median.items():
    print(f"{name:10} {value * 1000:8.1f} ms")
after60 = median["drags60"] - median["still60"]
after1200 = median["drags1200"] - median["still1200"]
print(f"50 drags after 60 s:   {after60 * 1000:7.1f} ms")
print(f"50 drags after 1200 s: {after1200 * 1000:7.1f} ms ({after1200 / after60:.2f} times)")
EOF
