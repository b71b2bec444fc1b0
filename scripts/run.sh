#!/usr/bin/env bash
# Build kinelab (Release, into build/) and start it as an installed kinelab starts: a staged
# install inside the build folder, whose launcher prepares the working folder and starts the
# intro and the program in it.
#
#   scripts/run.sh [options of kinelab-launch: --disk, --no-intro, --where]
#
# The working folder is $KINELAB_WORKDIR, or $HOME/kinelab-work when that is not set. The
# launcher copies in the shipped archives, help documents, settings and graphics files that
# are missing, refreshes those the user never changed, and keeps everything the user saved or
# changed (see kinelab-launch --help).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# A window needs a graphical session: say so before installing or building anything.
needs_display=yes
for arg in "$@"; do
  case "$arg" in
    --where | --help | --version) needs_display=no ;;
  esac
done
if [ "$needs_display" = yes ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
  [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "kinelab: kinelab needs a graphical session (no DISPLAY or WAYLAND_DISPLAY is set); to try it without one, run a key script headless with kinelab-run, as scripts/make-shots.sh does" >&2
  exit 1
fi

# What installing and building say goes to standard error: standard output is the launcher's
# alone, so that "$(scripts/run.sh --where)" is the folder.
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"
kinelab_ensure_packages "${KINELAB_PACKAGES[@]}" >&2

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKINELAB_TESTS=OFF \
  -DKINELAB_BENCHMARKS=OFF -DKINELAB_MAN_PAGES=OFF >/dev/null
cmake --build "$build" >&2
cmake --install "$build" --prefix "$build/stage" >/dev/null

export KINELAB_WORKDIR="${KINELAB_WORKDIR:-$HOME/kinelab-work}"
exec "$build/stage/bin/kinelab-launch" "$@"
