#!/usr/bin/env bash
# Remake the screenshots of the user's manual: every docs/shots/*.keys script is run headless
# by kinelab-run in a fresh working folder seeded with the shipped archives, help documents
# and settings, and its "shot NAME.png" lines write the page shots (the 640x350 graphics page,
# or the text console at 640x400) into the raw/ folder of the output folder. Each page shot
# is then shown as the window shows it, at 4:3 (640x480, smoothed), as NAME.png in the output
# folder: the manual shows these, so that a circle is round; the tests look at the raw ones.
# The recordings ("record NAME.gif") and figures ("svg NAME.svg") of a script have the 4:3
# shape already: they go to the output folder as the program writes them.
#
#   scripts/make-shots.sh [--runner PATH] [--out DIR] [SCRIPT.keys...]
#
#   --runner PATH  the kinelab-run to use (default: $KINELAB_RUN, else build/tools/kinelab-run,
#                  built with a Release build in build/ when it is missing)
#   --out DIR      where the pictures go (default: docs/shots)
#   SCRIPT.keys    the scripts to run (default: every docs/shots/*.keys)
#
# A script must end the program normally (exit code 0) and make every shot it names;
# otherwise the run's log is shown and this script fails. The 4:3 pictures need ImageMagick.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runner=${KINELAB_RUN:-}
out="$root/docs/shots"
scripts=()

while [ $# -gt 0 ]; do
  case "$1" in
    --runner)
      [ $# -ge 2 ] || { echo "make-shots: --runner needs a path" >&2; exit 2; }
      runner=$2
      shift 2
      ;;
    --out)
      [ $# -ge 2 ] || { echo "make-shots: --out needs a folder" >&2; exit 2; }
      out=$2
      shift 2
      ;;
    -h | --help)
      sed -n '2,17s/^# \{0,1\}//p' "$0"
      exit 0
      ;;
    -*)
      echo "make-shots: unknown option '$1'" >&2
      exit 2
      ;;
    *)
      scripts+=("$1")
      shift
      ;;
  esac
done

if [ ${#scripts[@]} -eq 0 ]; then
  shopt -s nullglob
  scripts=("$root"/docs/shots/*.keys)
  shopt -u nullglob
fi
if [ ${#scripts[@]} -eq 0 ]; then
  echo "make-shots: no key scripts" >&2
  exit 2
fi

if [ -z "$runner" ]; then
  runner="$root/build/tools/kinelab-run"
  if [ ! -x "$runner" ]; then
    cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DKINELAB_TESTS=OFF -DKINELAB_BENCHMARKS=OFF -DKINELAB_MAN_PAGES=OFF >/dev/null
    cmake --build "$root/build" --target kinelab-run
  fi
fi
if [ ! -x "$runner" ]; then
  echo "make-shots: no kinelab-run at $runner" >&2
  exit 2
fi
runner=$(cd "$(dirname "$runner")" && pwd)/$(basename "$runner")

if ! command -v convert >/dev/null 2>&1; then
  echo "make-shots: the 4:3 pictures need ImageMagick's convert (apt-get install imagemagick)" >&2
  exit 2
fi

mkdir -p "$out/raw"
out=$(cd "$out" && pwd)
raw="$out/raw"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kinelab-shots-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

failed=0
for script in "${scripts[@]}"; do
  name=$(basename "$script" .keys)
  if [ ! -f "$script" ]; then
    echo "make-shots: no script $script" >&2
    failed=1
    continue
  fi
  script=$(cd "$(dirname "$script")" && pwd)/$(basename "$script")
  work="$scratch/$name/work"
  mkdir -p "$work"
  shopt -s nullglob
  cp "$root"/data/*.dwg "$root"/data/*.fct "$root"/data/*.doc "$root"/data/*.uty "$work/"
  shopt -u nullglob

  # The shots are written relative to the folder the runner starts in, in the program's own
  # language whatever the shell's.
  code=0
  (cd "$raw" && "$runner" --lang=it --dir "$work" --log "$scratch/$name/run.log" "$script" \
    >"$scratch/$name/stdout.txt" 2>"$scratch/$name/stderr.txt") || code=$?

  missing=()
  shots=()
  while read -r shot; do
    shots+=("$shot")
    [ -s "$raw/$shot" ] || missing+=("$shot")
  done < <(sed -n 's/^[[:space:]]*shot[[:space:]]\{1,\}\([^[:space:]]*\)[[:space:]]*$/\1/p' "$script")
  pictures=()
  while read -r picture; do
    pictures+=("$picture")
    [ -s "$raw/$picture" ] || missing+=("$picture")
  done < <(sed -n 's/^[[:space:]]*\(record\|svg\)[[:space:]]\{1,\}\([^[:space:]]*\)[[:space:]]*$/\2/p' \
    "$script")

  if [ "$code" -ne 0 ] || [ ${#missing[@]} -gt 0 ]; then
    echo "make-shots: $name.keys failed (exit code $code)" >&2
    [ ${#missing[@]} -eq 0 ] || echo "make-shots: not made: ${missing[*]}" >&2
    cat "$scratch/$name/stderr.txt" >&2
    echo "make-shots: last lines of the run's log:" >&2
    tail -n 5 "$scratch/$name/run.log" >&2 2>/dev/null || true
    failed=1
    continue
  fi
  # The page stretched to 4:3 as the window stretches it, linearly between the rows; no
  # time stamps, so that a picture made again from the same shot is the same file.
  for shot in "${shots[@]}"; do
    if ! convert "$raw/$shot" -filter Triangle -resize '640x480!' -strip "$out/$shot"; then
      echo "make-shots: $shot could not be made 4:3" >&2
      failed=1
    fi
  done
  for picture in "${pictures[@]}"; do
    mv "$raw/$picture" "$out/$picture"
    echo "made $name: $picture"
  done
  grep '^shot ' "$scratch/$name/run.log" | sed "s|^shot |made $name: |" || true
done
exit $failed
