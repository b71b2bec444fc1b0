#!/usr/bin/env bash
# The Debian package as a school's IT makes and checks it: built from debian/ by
# scripts/package.sh (dpkg-buildpackage -us -uc -b) twice, in different folders from copies
# of the source dated differently, which must give the same bytes; checked by lintian
# (-EvIL +pedantic: no error, no warning, no hardening tag) and against its copyright file;
# then installed on this machine with apt-get, run from a clean account (nobody, an empty
# environment and a fresh home) on a virtual display of its own, where the windows must carry
# the menu entry's class and icon, and purged: afterwards none of its files is left.
#
#   deb_package_test.sh SOURCE_DIR
#
# The package is built as any user; installing it needs root. Exit code 77 (a skip) after the
# checks of the built package when not run as root, when apt-get, Xvfb, xdotool or xprop is
# missing, or when a kinelab package is installed already (the test would replace it), unless
# that package is one an earlier run of this test installed and, stopped before its end, never
# purged: then it is purged first.
set -uo pipefail

source_dir=$(cd "${1:?usage: deb_package_test.sh SOURCE_DIR}" && pwd) || exit 1
# shellcheck source=tests/e2e/window_support.sh
source "$source_dir/tests/e2e/window_support.sh"
skip() {
  echo "SKIP: $*"
  exit 77
}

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
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 kinelab &&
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
for tool in dpkg-buildpackage dpkg-deb dpkg-parsechangelog lintian; do
  command -v "$tool" >/dev/null 2>&1 ||
    fail "$tool is not installed (scripts/packages.sh lists what building the package needs)"
done

# --- Two builds: one of the tree as it stands, one of a copy elsewhere whose files all carry
# today's date, each with the time of the last commit as SOURCE_DATE_EPOCH (the changelog's
# outside git), side by side.
epoch=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null) ||
  epoch=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Timestamp)
copy="$scratch/elsewhere/checkout"
mkdir -p "$copy"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
      [ -e "$source_dir/$file" ] && printf '%s\0' "$file"
    done | tar -C "$source_dir" --null -T - -cf - | tar -C "$copy" -m -xf -
else
  tar -C "$source_dir" --exclude='./build*' -cf - . | tar -C "$copy" -m -xf -
fi
jobs=$(($(nproc 2>/dev/null || echo 2) / 2 + 1))
SOURCE_DATE_EPOCH=$epoch DEB_BUILD_OPTIONS=parallel=$jobs \
  bash "$source_dir/scripts/package.sh" --out "$scratch/one" >"$scratch/one.out" 2>"$scratch/one.err" &
first=$!
SOURCE_DATE_EPOCH=$epoch DEB_BUILD_OPTIONS=parallel=$jobs \
  bash "$copy/scripts/package.sh" --out "$scratch/two/deeper" >"$scratch/two.out" 2>"$scratch/two.err"
second_code=$?
wait "$first" || fail "the first package build failed: $(tail -n 20 "$scratch/one.err")"
[ "$second_code" -eq 0 ] || fail "the second package build failed: $(tail -n 20 "$scratch/two.err")"
deb=$(cat "$scratch/one.out")
other=$(cat "$scratch/two.out")
if [ ! -f "$deb" ] || [ ! -f "$other" ]; then
  fail "package.sh printed no .deb: '$deb', '$other'"
fi
for package in "$deb" "${deb/kinelab_/kinelab-dbgsym_}"; do
  twin=$scratch/two/deeper/$(basename "$package")
  if ! cmp -s "$package" "$twin"; then
    mkdir -p "$scratch/unpacked/one" "$scratch/unpacked/two"
    dpkg-deb -R "$package" "$scratch/unpacked/one"
    dpkg-deb -R "$twin" "$scratch/unpacked/two"
    fail "the two builds of $(basename "$package") differ: $(diff -rq "$scratch/unpacked/one" \
      "$scratch/unpacked/two" | head -n 5) $(diff <(dpkg-deb -c "$package") <(dpkg-deb -c "$twin") |
      head -n 4)"
  fi
done
echo "package test: two builds in different folders gave the same bytes"

# --- What lintian says: nothing of the hardening flags, no error and no warning. The whole
# report stays in the scratch folder and the test's output.
lintian -EvIL +pedantic "${deb%.deb}.changes" >"$scratch/lintian.txt" 2>&1
sed 's/^/lintian: /' "$scratch/lintian.txt" | grep -v ': running with root privileges'
grep -E '^[A-Z]: [^ ]+: hardening-' "$scratch/lintian.txt" &&
  fail "lintian finds the package built without some of the hardening flags"
grep -E '^[EW]: ' "$scratch/lintian.txt" && fail "lintian reports errors or warnings"
echo "package test: lintian -EvIL +pedantic: $(grep -cE '^[A-Z]: ' "$scratch/lintian.txt") tags"

# --- The package's fields and files.
# Package managers show the description's lines as they stand: 80 characters at most.
long=$(dpkg-deb --field "$deb" Description | awk 'length > 80')
[ -z "$long" ] || fail "description lines longer than 80 characters: $long"
depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libsdl2-2.0-0 libpng16-16 libstdc++6; do
  grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: '$depends'"
done
dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' >"$scratch/contents"
for path in /usr/bin/kinelab-launch /usr/share/applications/org.kinelab.kinelab.desktop \
  /usr/share/metainfo/org.kinelab.kinelab.metainfo.xml /usr/share/doc/kinelab/NOTICE \
  /usr/share/doc/kinelab/copyright /usr/share/doc/kinelab/changelog.gz \
  /usr/share/doc/kinelab/manual.md /usr/share/man/man1/kinelab.1.gz; do
  grep -qx "$path" "$scratch/contents" || fail "the package does not hold $path"
done
# The licence's terms are in the copyright file, as in every Debian package.
grep -qx /usr/share/doc/kinelab/LICENSE "$scratch/contents" &&
  fail "the package holds LICENSE beside its copyright file"
unpacked="$scratch/root"
dpkg-deb -x "$deb" "$unpacked"
# The changelog is the source's, of this version and of the metainfo release's date.
version=$(dpkg-deb --field "$deb" Version)
cmp -s <(zcat "$unpacked/usr/share/doc/kinelab/changelog.gz") "$source_dir/debian/changelog" ||
  fail "the package's changelog.gz is not debian/changelog"
date=$(date -u -d "$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Date)" +%F)
grep -q "<release version=\"$version\" date=\"$date\"/>" \
  "$unpacked/usr/share/metainfo/org.kinelab.kinelab.metainfo.xml" ||
  fail "the metainfo names no release $version of $date, as the changelog does"

# --- The copyright file, machine-readable: every file of the package falls under the terms
# of what it carries. The fonts' files fall under the fonts' terms, every program whose
# --version shows the fonts' notice (it carries them built in) under those and its own, and
# everything else under the Expat licence alone; the terms are given in full, as LICENSE,
# NOTICE and the Hershey fonts' own package state them.
copyright="$unpacked/usr/share/doc/kinelab/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable form"
bad=$(grep -nvE '^[A-Za-z-]+:|^ [^ ]|^  +[^ ]|^$' "$copyright")
[ -z "$bad" ] || fail "the copyright file has lines that are no field and no continuation: $bad"
# One line "PATTERN<TAB>LICENCE" for each pattern of each Files paragraph, in their order.
awk '
  /^$/ { if (files != "") { n = split(files, p, " "); for (i = 1; i <= n; i++) print p[i] "\t" licence }
         files = ""; licence = ""; infiles = 0; next }
  /^Files:/ { files = substr($0, 7); infiles = 1; next }
  /^ / && infiles { files = files " " $0; next }
  /^License:/ { licence = substr($0, 10) }
  { infiles = 0 }
  END { if (files != "") { n = split(files, p, " "); for (i = 1; i <= n; i++) print p[i] "\t" licence } }
' "$copyright" >"$scratch/patterns"
[ -s "$scratch/patterns" ] || fail "the copyright file has no Files paragraph"
# licence_of PATH: the licence of the last Files paragraph whose pattern matches PATH.
licence_of() {
  local pattern licence found=""
  while IFS=$'\t' read -r pattern licence; do
    # shellcheck disable=SC2053
    [[ "$1" == $pattern ]] && found=$licence
  done <"$scratch/patterns"
  echo "$found"
}
# licence_text NAME FILE: the text of licence NAME in a copyright FILE, on one line.
licence_text() {
  awk -v name="$1" '
    $0 == "License: " name { on = 1; next }
    on && /^ / { line = $0; sub(/^ /, "", line); if (line != ".") print line; next }
    { on = 0 }' "$2" | tr -s ' \t\n' '   ' | sed 's/^ //; s/ $//'
}
flowed() {
  tr -s ' \t\n' '   ' | sed 's/^ //; s/ $//'
}
while IFS= read -r path; do
  [ -f "$unpacked$path" ] || continue
  relative=${path#/}
  licence=$(licence_of "$relative")
  case "$relative" in
    usr/share/kinelab/*.chr) expected=Hershey ;;
    usr/share/kinelab/egavga.bgi) expected="public-domain and X11" ;;
    usr/bin/*)
      if "$unpacked$path" --version 2>/dev/null | grep -q 'Dr. A. V. Hershey'; then
        expected="Expat and Hershey and public-domain and X11"
      else
        expected=Expat
      fi
      ;;
    *) expected=Expat ;;
  esac
  [ "$licence" = "$expected" ] ||
    fail "the copyright file puts /$relative under '$licence', not '$expected'"
done <"$scratch/contents"
while IFS= read -r name; do
  [ -n "$(licence_text "$name" "$copyright")" ] ||
    fail "the copyright file names the licence $name and gives no text of it"
done < <(cut -f 2 "$scratch/patterns" | sed 's/ and /\n/g' | sort -u)
[ "$(licence_text Expat "$copyright")" = "$(sed -n '/^Permission is hereby granted/,$p' \
  "$source_dir/LICENSE" | flowed)" ] || fail "the copyright file's Expat terms are not LICENSE's"
[ "$(licence_text X11 "$copyright")" = "$(sed -n '/Copyright (c) 2000, 2001 by Dmitry/,/Dmitry Bolkhovityanov\.$/p' \
  "$source_dir/NOTICE" | flowed)" ] || fail "the copyright file's X11 terms are not those NOTICE quotes"
hershey=/usr/share/doc/hershey-fonts-data/copyright
if [ -f "$hershey" ]; then
  [ "$(licence_text Hershey "$copyright" | tr -d ' ')" = \
    "$(licence_text hershey-license "$hershey" | tr -d ' ')" ] ||
    fail "the copyright file's Hershey terms are not those of $hershey"
fi

# Installing needs root; what could be checked as any user was.
[ "$(id -u)" -eq 0 ] || {
  status=0
  skip "installing a package needs root (the built package passed its checks)"
}
for tool in apt-get setpriv Xvfb xdotool xprop flock; do
  command -v "$tool" >/dev/null 2>&1 || {
    status=0
    skip "$tool is not installed (the built package passed its checks)"
  }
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
entry=/usr/share/applications/org.kinelab.kinelab.desktop
icon=/usr/share/icons/hicolor/128x128/apps/kinelab.png
problem=$(DISPLAY="$display" window_identity_problem "$intro" "$entry" "$icon")
[ -z "$problem" ] || fail "kineintro: $problem"
DISPLAY="$display" xdotool windowfocus --sync "$intro" key space >/dev/null 2>&1
window=$(DISPLAY="$display" timeout 90 xdotool search --sync --onlyvisible --name '^kinelab$' \
  2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no kinelab window appeared in 90 s: $(cat "$scratch/program.out")"
problem=$(DISPLAY="$display" window_identity_problem "$window" "$entry" "$icon")
[ -z "$problem" ] || fail "kinelab: $problem"
echo "package test: the windows of kineintro and kinelab carry the class $(sed -n \
  's/^StartupWMClass=//p' "$entry") and the icon of the menu entry"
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
