#!/usr/bin/env bash
# Build kinelab for the web (Release, into build-web/) and serve the site it makes,
# build-web/site/, at http://127.0.0.1:8080/.
#
#   scripts/web.sh [--port N] [--build-only]
#
#   --port N      serve on port N of 127.0.0.1 instead of 8080
#   --build-only  build the site and stop
#
# The site is static files only (html, js, wasm and the shipped data): any static web
# server can serve it, a course page included. The page starts the intro and then kinelab;
# index.html?nointro skips the intro, ?program=kinelabd starts kinelabd. The working folder
# lives in the browser's storage, seeded with the shipped archives on first use.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"

port=8080
build_only=no
while [ $# -gt 0 ]; do
  case "$1" in
    --port)
      if [ $# -lt 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]] || [ "$2" -lt 1 ] || [ "$2" -gt 65535 ]; then
        echo "web.sh: --port needs a port number (1-65535)" >&2
        exit 2
      fi
      port=$2
      shift 2
      ;;
    --build-only)
      build_only=yes
      shift
      ;;
    -h | --help)
      sed -n '5,9s/^# \{0,1\}//p' "$0"
      exit 0
      ;;
    *)
      echo "web.sh: unknown option '$1' (try --help)" >&2
      exit 2
      ;;
  esac
done

kinelab_ensure_packages "${KINELAB_WEB_PACKAGES[@]}"

build=${KINELAB_WEB_BUILD_DIR:-$root/build-web}
jobs=${KINELAB_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}
# The picture libraries are compiled from Debian's source packages, fetched into the build tree.
bash "$root/scripts/debian-sources.sh" "$build/debian-sources"
# The test command builds it with warnings as errors and assertions on
# (KINELAB_WEB_STRICT=1); a plain build turns both off again.
strict=OFF
if [ "${KINELAB_WEB_STRICT:-0}" = 1 ]; then strict=ON; fi
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKINELAB_WARNINGS_AS_ERRORS=$strict -DKINELAB_ASSERTIONS=$strict \
  -DKINELAB_DEBIAN_SOURCES="$build/debian-sources" >/dev/null
cmake --build "$build" -j "$jobs"
echo "kinelab: the site is in $build/site"

if [ "$build_only" = yes ]; then
  exit 0
fi
echo "kinelab: serving http://127.0.0.1:$port/ (Ctrl-C ends)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build/site"
