#!/usr/bin/env bash
# Build kinelab (Release, into build/) and start it in a working folder that keeps the
# archives and the run counter between runs.
#
#   scripts/run.sh [options of kinelab-launch, e.g. --disk or --no-intro]
#
# The working folder is $KINELAB_WORKDIR, or $HOME/kinelab-work when that is not set. It is
# seeded with the shipped archives, help documents and settings and with the graphics
# driver and font files; files already there are never overwritten, so saved bodies and
# motions and the counter survive.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"

kinelab_ensure_packages "${KINELAB_PACKAGES[@]}"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKINELAB_TESTS=OFF -DKINELAB_BENCHMARKS=OFF >/dev/null
cmake --build "$build"

work=${KINELAB_WORKDIR:-$HOME/kinelab-work}
mkdir -p "$work"
if [ ! -w "$work" ]; then
  echo "kinelab: the working folder $work is not writable" >&2
  exit 1
fi

# seed FILE...: copy each file into the working folder unless one of that name is there.
seed() {
  local file
  for file in "$@"; do
    [ -f "$file" ] || continue
    if [ ! -e "$work/$(basename "$file")" ]; then
      cp "$file" "$work/"
    fi
  done
}
shopt -s nullglob
seed "$root"/data/*.dwg "$root"/data/*.fct "$root"/data/*.doc "$root"/data/*.uty
for resource in egavga.bgi trip.chr litt.chr sans.chr goth.chr; do
  if [ -f "$build/resources/$resource" ]; then
    seed "$build/resources/$resource"
  else
    echo "kinelab: $build/resources/$resource was not generated" >&2
  fi
done

cd "$work"
if [ -x "$build/tools/kinelab-launch" ]; then
  exec "$build/tools/kinelab-launch" "$@"
fi
exec "$build/app/kinelab"
