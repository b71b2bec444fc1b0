#!/usr/bin/env bash
# Build the Debian package of kinelab: a Release build in build-package/ with the man pages,
# then CPack's DEB generator, whose dependencies dpkg-shlibdeps computes from the programs.
# Prints the path of the .deb.
#
#   scripts/package.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"
kinelab_ensure_packages "${KINELAB_PACKAGES[@]}" scdoc dpkg-dev file

build="$root/build-package"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKINELAB_TESTS=OFF \
  -DKINELAB_BENCHMARKS=OFF -DKINELAB_MAN_PAGES=ON >/dev/null
cmake --build "$build"
(cd "$build" && cpack -G DEB >cpack.log) || {
  cat "$build/cpack.log" >&2
  exit 1
}
ls "$build"/kinelab_*.deb
