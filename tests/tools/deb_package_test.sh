#!/usr/bin/env bash
# The Debian package of the build, made by CPack's DEB generator, installed on this machine
# with apt-get, run from a clean account (nobody, an empty environment and a fresh home) on a
# virtual display of its own, and purged: afterwards none of its files is left.
#
#   deb_package_test.sh BUILD_DIR
#
# Exit code 77 (a skip) when not run as root, when apt-get, Xvfb or xdotool is missing, or when
# a kinelab package is installed already (the test would replace it), unless that package is
# one an earlier run of this test installed and, stopped before its end, never purged: then it
# is purged first.
set -uo pipefail

build=${1:?usage: deb_package_test.sh BUILD_DIR}
skip() {
  echo "SKIP: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
for tool in apt-get dpkg-deb setpriv Xvfb xdotool flock; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

scratch=$(mktemp -d /tmp/kinelab-deb-XXXXXX)
chmod 755 "$scratch"
installed=no
xvfb_pid=
program_pid=
status=1
# Present while a run of this test has the package installed: a run killed before it purged
# leaves it, and tells the next run that the installed package is the test's own.
leftover=/var/tmp/kinelab-deb-test.installed

purge() {
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 kinelab "$@" &&
    rm -f "$leftover"
}

cleanup() {
  [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  if [ "$installed" = yes ]; then
    purge >/dev/null 2>&1
  fi
  if [ "$status" -eq 0 ]; then
    rm -rf "$scratch"
  else
    echo "package test: files kept in $scratch"
  fi
}
trap cleanup EXIT
# Interrupted or stopped, the run still purges what it installed.
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

fail() {
  echo "FAIL: $*"
  exit 1
}

# --- The package.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
  fail "cpack -G DEB failed: $(tail -n 20 "$scratch/cpack.log")"
deb=$(ls "$scratch"/package/kinelab_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no kinelab_*.deb"
# Package managers show the description's lines as they stand: 80 characters at most.
long=$(dpkg-deb --field "$deb" Description | awk 'length > 80')
[ -z "$long" ] || fail "description lines longer than 80 characters: $long"
depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libsdl2-2.0-0 libpng16-16 libstdc++6; do
  grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: '$depends'"
done
dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' >"$scratch/contents"
for path in /usr/bin/kinelab-launch /usr/share/applications/org.kinelab.kinelab.desktop \
  /usr/share/metainfo/org.kinelab.kinelab.metainfo.xml /usr/share/doc/kinelab/LICENSE \
  /usr/share/doc/kinelab/copyright /usr/share/doc/kinelab/changelog.gz \
  /usr/share/man/man1/kinelab.1.gz; do
  grep -qx "$path" "$scratch/contents" || fail "the package does not hold $path"
done

# One package test at a time on this machine.
exec 9>/tmp/kinelab-deb-test.lock
flock 9
if dpkg-query -W -f='${Status}' kinelab 2>/dev/null | grep -q 'installed'; then
  if [ -f "$leftover" ]; then
    echo "package test: purging the package that the run of $(cat "$leftover") left installed"
    purge >"$scratch/leftover.log" 2>&1 ||
      fail "apt-get purge of the package left installed failed: $(tail -n 20 "$scratch/leftover.log")"
  else
    status=0
    skip "a kinelab package is installed on this machine already"
  fi
fi

# --- Install. What of the package's paths is there before (/usr, /usr/bin, ...) must stay.
while IFS= read -r path; do
  [ -e "$path" ] && echo "$path"
done <"$scratch/contents" >"$scratch/there-before"
installed=yes
echo "$scratch" >"$leftover"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=300 \
  -o Dpkg::Use-Pty=0 --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1 ||
  fail "apt-get install failed: $(tail -n 20 "$scratch/apt.log")"
[ -x /usr/bin/kinelab-launch ] || fail "/usr/bin/kinelab-launch was not installed"

# --- Run, from a clean account: nobody, with nothing in its environment but a fresh home, the
# standard PATH and the display.
home="$scratch/home"
mkdir -p "$home"
chown nobody:nogroup "$home"
as_nobody() {
  setpriv --reuid=nobody --regid=nogroup --clear-groups env -i HOME="$home" \
    PATH=/usr/bin:/bin "$@"
}
work=$(cd "$home" && as_nobody kinelab-launch --where 2>"$scratch/where.err") ||
  fail "kinelab-launch --where failed: $(cat "$scratch/where.err")"
[ "$work" = "$home/.local/share/kinelab" ] || fail "the working folder is '$work'"
for name in coni.fct trott.dwg egavga.bgi Hlp.doc cmem.uty; do
  [ -w "$work/$name" ] || fail "the working folder has no writable $name"
done

Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$scratch/display" \
  >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 300); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
[ -s "$scratch/display" ] || fail "Xvfb gave no display number: $(cat "$scratch/xvfb.log")"
display=":$(head -n 1 "$scratch/display")"

(cd "$home" && exec setpriv --reuid=nobody --regid=nogroup --clear-groups env -i HOME="$home" \
  PATH=/usr/bin:/bin DISPLAY="$display" SDL_AUDIODRIVER=dummy kinelab-launch) \
  >"$scratch/program.out" 2>&1 &
program_pid=$!
# The intro waits for a key under its notice, then ends, and the launcher starts kinelab.
intro=$(DISPLAY="$display" timeout 60 xdotool search --sync --onlyvisible --name '^kineintro$' \
  2>/dev/null | head -n 1)
[ -n "$intro" ] || fail "no kineintro window appeared in 60 s: $(cat "$scratch/program.out")"
DISPLAY="$display" xdotool windowfocus --sync "$intro" key space >/dev/null 2>&1
window=$(DISPLAY="$display" timeout 90 xdotool search --sync --onlyvisible --name '^kinelab$' \
  2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no kinelab window appeared in 90 s: $(cat "$scratch/program.out")"
# Past both title pages to the main menu, and Alt-X there; the keys are sent again until the
# program has ended, since a page may drop keys typed before it shows.
code=
for _ in $(seq 1 20); do
  sleep 1
  DISPLAY="$display" xdotool windowfocus --sync "$window" key Return >/dev/null 2>&1
  sleep 0.5
  DISPLAY="$display" xdotool key Return >/dev/null 2>&1
  sleep 0.5
  DISPLAY="$display" xdotool key alt+x >/dev/null 2>&1
  sleep 0.5
  if ! kill -0 "$program_pid" 2>/dev/null; then
    wait "$program_pid"
    code=$?
    program_pid=
    break
  fi
done
[ -n "$code" ] || fail "kinelab did not end on Alt-X: $(cat "$scratch/program.out")"
[ "$code" -eq 0 ] || fail "kinelab ended with exit code $code: $(cat "$scratch/program.out")"
grep -q 'Goodbye' "$scratch/program.out" || fail "kinelab did not say goodbye: $(cat "$scratch/program.out")"
[ -f "$work/num.uty" ] || fail "the run did not count itself in the working folder"

# --- Purge: nothing of the package stays.
purge >"$scratch/purge.log" 2>&1 || fail "apt-get purge failed: $(tail -n 20 "$scratch/purge.log")"
installed=no
dpkg-query -W -f='${Status}' kinelab 2>/dev/null | grep -q 'installed' &&
  fail "kinelab is still installed after the purge"
while IFS= read -r path; do
  grep -qxF "$path" "$scratch/there-before" && continue
  [ -e "$path" ] && fail "$path is left after the purge"
done <"$scratch/contents"

echo "package test: the .deb installed, ran from a clean account and purged cleanly"
status=0
