#!/usr/bin/env bash
# scripts/run.sh with stand-ins for apt-get, dpkg-query and cmake, in a scratch copy of the
# scripts: without a display it says so before installing or building anything; it installs
# only what building and running need; it builds without tests, benchmarks and man pages, and
# starts the staged install's launcher, which prepares the working folder.
#
#   run_script_test.sh SOURCE_DIR
set -uo pipefail

source=${1:?usage: run_script_test.sh SOURCE_DIR}
scratch=$(mktemp -d /tmp/kinelab-runsh-XXXXXX)
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

mkdir -p "$scratch/root/scripts" "$scratch/stubs" "$scratch/home"
cp "$source/scripts/run.sh" "$source/scripts/packages.sh" "$scratch/root/scripts/"
log="$scratch/calls.log"
# Each stand-in logs its name and arguments. dpkg-query reports a package as installed unless
# it is named in $scratch/missing; apt-get updates its lists and fails to install (as with no
# network), so that run.sh stops there, unless $scratch/installs is there.
cat >"$scratch/stubs/apt-get" <<STUB
#!/bin/sh
echo "apt-get \$*" >>"$log"
echo "Reading package lists..."
[ "\$1" = update ] || [ -f "$scratch/installs" ]
STUB
printf '#!/bin/sh\nexec "$@"\n' >"$scratch/stubs/sudo"
cat >"$scratch/stubs/dpkg-query" <<STUB
#!/bin/sh
for package; do :; done
if grep -qx "\$package" "$scratch/missing" 2>/dev/null; then exit 1; fi
printf 'install ok installed'
STUB
# cmake: configuring and building log their arguments and talk as cmake does; installing puts
# a launcher stand-in into the prefix, which logs its arguments and working folder, and
# prints that folder for --where.
cat >"$scratch/stubs/cmake" <<STUB
#!/bin/sh
echo "cmake \$*" >>"$log"
echo "[1/1] cmake \$1"
if [ "\$1" = --install ]; then
  mkdir -p "\$4/bin"
  printf '#!/bin/sh\necho "launcher \$* in \$KINELAB_WORKDIR" >>"$log"\n[ "\$1" != --where ] || echo "\$KINELAB_WORKDIR"\n' >"\$4/bin/kinelab-launch"
  chmod +x "\$4/bin/kinelab-launch"
fi
STUB
chmod +x "$scratch/stubs"/*

# run [VAR=VALUE...] [-- OPTION...]: run.sh with that environment and those options
# (--no-intro when none is given).
run() {
  local environment=() options=(--no-intro)
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    environment+=("$1")
    shift
  done
  if [ "${1:-}" = -- ]; then
    shift
    options=("$@")
  fi
  : >"$log"
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u KINELAB_WORKDIR HOME="$scratch/home" \
    PATH="$scratch/stubs:/usr/bin:/bin" "${environment[@]}" bash "$scratch/root/scripts/run.sh" \
    "${options[@]}" >"$scratch/out" 2>"$scratch/err"
}

# No display: one line, and nothing installed or built.
run
code=$?
[ "$code" -eq 1 ] || fail "without a display run.sh ended with $code"
if [ "$(wc -l <"$scratch/err")" -ne 1 ] || ! grep -q 'needs a graphical session' "$scratch/err"; then
  fail "without a display run.sh said: $(cat "$scratch/err")"
fi
[ -s "$log" ] && fail "without a display run.sh went on: $(cat "$log")"

# Everything missing: only what building and running need is asked for.
printf '%s\n' libsdl2-dev libgtest-dev libbenchmark-dev xvfb clang scdoc >"$scratch/missing"
run DISPLAY=:stand-in
asked=$(grep '^apt-get .*install' "$log" | head -n 1)
grep -q 'libsdl2-dev' <<<"$asked" || fail "run.sh did not install libsdl2-dev: '$asked'"
for package in libgtest-dev libbenchmark-dev xvfb clang scdoc; do
  grep -qw -- "$package" <<<"$asked" && fail "run.sh installs $package, which the run does not need"
done

# Everything there: the build and the staged launcher, in the default working folder.
: >"$scratch/missing"
run DISPLAY=:stand-in || fail "run.sh failed: $(cat "$scratch/err")"
configure=$(grep '^cmake -S' "$log")
for option in -DKINELAB_TESTS=OFF -DKINELAB_BENCHMARKS=OFF -DKINELAB_MAN_PAGES=OFF; do
  grep -q -- "$option" <<<"$configure" || fail "run.sh configures without $option: $configure"
done
grep -qx "cmake --install $scratch/root/build --prefix $scratch/root/build/stage" "$log" ||
  fail "run.sh does not stage an install: $(cat "$log")"
grep -qx "launcher --no-intro in $scratch/home/kinelab-work" "$log" ||
  fail "run.sh does not start the staged launcher in ~/kinelab-work: $(cat "$log")"
run DISPLAY=:stand-in KINELAB_WORKDIR="$scratch/class"
grep -qx "launcher --no-intro in $scratch/class" "$log" ||
  fail "run.sh does not pass KINELAB_WORKDIR on: $(cat "$log")"

# --where, with packages to install and a build that talks: the folder alone on standard
# output, even without a display, so that "$(scripts/run.sh --where)" is the folder.
printf '%s\n' libsdl2-dev >"$scratch/missing"
touch "$scratch/installs"
run -- --where
if ! grep -q '^apt-get .*install' "$log" || ! grep -q '^cmake --build' "$log"; then
  fail "run.sh --where did not install and build: $(cat "$log")"
fi
[ "$(cat "$scratch/out")" = "$scratch/home/kinelab-work" ] ||
  fail "run.sh --where printed more than the folder: '$(cat "$scratch/out")'"

if [ "$failures" -eq 0 ]; then
  rm -rf "$scratch"
  echo "run.sh: all checks passed"
  exit 0
fi
echo "run.sh: $failures check(s) failed; files kept in $scratch"
exit 1
