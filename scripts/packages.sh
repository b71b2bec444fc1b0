# Shared by run.sh and test.sh: the Debian packages kinelab needs, and their installation.
# Sourced, not run.

# What building and running needs (scripts/run.sh installs these only); gettext compiles the
# message catalogs.
KINELAB_PACKAGES=(libsdl2-dev libpng-dev libgif-dev zlib1g-dev hershey-fonts-data
  console-setup-linux cmake ninja-build g++ pkg-config gettext)
# What the tests need besides: the test and benchmark libraries; a virtual display and its
# tools for the window tests, and the keyboard tools and layouts for the one with an Italian
# keyboard; clang for the fuzzing targets with its sanitizer and libFuzzer runtimes (only
# recommended by clang, so not installed with it here); clang-format for the format check;
# scdoc for the man pages, and what checks the installed tree and the Debian package: the
# desktop-entry and AppStream validators, man, rsvg-convert for the icon, dpkg-dev for the
# changelog, lintian, and xprop for the windows' class and icon; strace to fail and kill
# saves on purpose; the checker of the shell scripts, shellcheck. The package test builds the
# package too (KINELAB_DEB_PACKAGES).
KINELAB_TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb xdotool imagemagick x11-xkb-utils
  xkb-data clang libclang-rt-dev clang-format scdoc desktop-file-utils appstream man-db
  librsvg2-bin dpkg-dev lintian x11-utils strace shellcheck)
# What building the Debian package needs besides what building needs (scripts/package.sh): the
# build dependencies that debian/control names and the package tools.
KINELAB_DEB_PACKAGES=(debhelper dpkg-dev build-essential scdoc)
# What the measuring scripts of bench/ need besides (not the tests): hyperfine for the
# timings of whole runs, numpy for the side-by-side computation of the curves.
KINELAB_BENCH_PACKAGES=(hyperfine python3-numpy)
# What the browser build needs (its JavaScript optimizer needs Debian's acorn and python3
# runs emscripten; dpkg-source unpacks the Debian sources of the picture libraries it compiles,
# fetched with the archive's keyring; python3-markdown makes the manual's page), and what its
# tests need besides: a browser and ImageMagick.
KINELAB_WEB_PACKAGES=(emscripten node-acorn python3 python3-markdown cmake ninja-build g++
  zlib1g-dev hershey-fonts-data console-setup-linux gettext dpkg-dev debian-archive-keyring)
KINELAB_WEB_TEST_PACKAGES=(chromium imagemagick)
# The driver of the browser for the tests, from the npm registry: a version that runs on the
# node of Debian 12 and of the image, which speaks the protocol of Debian's chromium.
KINELAB_PUPPETEER=puppeteer-core@24.43.1

# kinelab_installed PACKAGE: whether dpkg has it fully installed.
kinelab_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# kinelab_ensure_packages PACKAGE...: install those that are missing, quietly and without
# questions; the package lists are updated once, and only when something is missing.
kinelab_ensure_packages() {
  local missing=() package
  for package in "$@"; do
    kinelab_installed "$package" || missing+=("$package")
  done
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "kinelab: missing packages ${missing[*]}; install them as root (no sudo here)" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  echo "kinelab: installing ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq || return 1
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    -o Dpkg::Use-Pty=0 --no-install-recommends "${missing[@]}" >/dev/null || return 1
}

# kinelab_npm_dir: where the npm packages of the tests live ($KINELAB_NPM_DIR, or a folder in
# the user's cache shared by every checkout).
kinelab_npm_dir() {
  echo "${KINELAB_NPM_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kinelab/npm}"
}

# kinelab_ensure_puppeteer: install the pinned puppeteer-core there unless it is there already.
kinelab_ensure_puppeteer() {
  local dir version
  dir=$(kinelab_npm_dir)
  version=${KINELAB_PUPPETEER##*@}
  if [ -f "$dir/node_modules/puppeteer-core/package.json" ] &&
    grep -q "\"version\": *\"$version\"" "$dir/node_modules/puppeteer-core/package.json"; then
    return 0
  fi
  if ! command -v npm >/dev/null 2>&1; then
    echo "kinelab: npm is needed to install $KINELAB_PUPPETEER" >&2
    return 1
  fi
  echo "kinelab: installing $KINELAB_PUPPETEER into $dir"
  mkdir -p "$dir" || return 1
  npm install --prefix "$dir" --no-audit --no-fund --loglevel=error "$KINELAB_PUPPETEER" >/dev/null
}
