#!/usr/bin/env bash
# Install the build as a packager does (a DESTDIR staging folder, a prefix that is not where the
# tree ends up) and check the installed tree: what lands where under the build's install
# folders, the desktop entry, icon and metainfo (validated), the man pages (rendered), the
# programs' --help and --version, and the installed launcher and runner run from the staged
# tree, which has to work where it is: in a fresh home the launcher prepares the working folder
# and the tour menu offers all ten cases, and kinelab and kinelabd typed in a folder of the
# user's start in the working folder and leave that folder as it was (with --here they run
# there); the programs find the installed message catalogs.
#
#   install_test.sh BUILD_DIR SOURCE_DIR BINDIR DATADIR DATAROOTDIR MANDIR DOCDIR LOCALEDIR \
#                   RESOURCE...
#
# The install folders are the build's CMAKE_INSTALL_* values, relative to the prefix; the
# RESOURCEs are the driver and font files the build generated (its one list of them).
set -uo pipefail

build=$1
source=$2
bindir=$3
datadir=$4
datarootdir=$5
mandir=$6
docdir=$7
localedir=$8
shift 8
resources=("$@")
# The addresses the build was configured with (the test's environment gives them).
tracker=${KINELAB_TRACKER_URL:-}
screenshots=${KINELAB_SCREENSHOT_BASE_URL:-}
scratch=$(mktemp -d /tmp/kinelab-install-XXXXXX)
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

finish() {
  if [ "$failures" -eq 0 ]; then
    rm -rf "$scratch"
    echo "install: all checks passed"
    exit 0
  fi
  echo "install: $failures check(s) failed; files kept in $scratch"
  exit 1
}

for tool in desktop-file-validate appstreamcli man convert rsvg-convert dpkg-parsechangelog; do
  command -v "$tool" >/dev/null 2>&1 ||
    fail "$tool is not installed (scripts/packages.sh lists it among the test packages)"
done
[ "$failures" -eq 0 ] || finish

prefix=/opt/kinelab-install-test
stage="$scratch/stage"
if ! DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log"
  fail "cmake --install failed"
  finish
fi
[ -e "$prefix" ] && fail "DESTDIR was not honoured: $prefix exists"
root="$stage$prefix"
bin="$root/$bindir"
share="$root/$datadir/kinelab"
programs=(kinelab kinelabd kineintro kinelab-launch kinelab-curves kinelab-run)

# --- What lands where.
for program in "${programs[@]}"; do
  [ -x "$bin/$program" ] || fail "$bindir/$program is missing or not executable"
done

# Every shipped data file and every generated driver and font file, byte for byte.
shopt -s nullglob
shipped=("$source"/data/*.dwg "$source"/data/*.fct "$source"/data/*.doc "$source"/data/*.uty)
[ "${#shipped[@]}" -ge 20 ] || fail "only ${#shipped[@]} data files found in $source/data"
[ "${#resources[@]}" -gt 0 ] || fail "no generated driver and font files were named"
for file in "${shipped[@]}" "${resources[@]}"; do
  name=$(basename "$file")
  if [ ! -f "$share/$name" ]; then
    fail "$datadir/kinelab/$name is missing"
  elif ! cmp -s "$file" "$share/$name"; then
    fail "$datadir/kinelab/$name differs from $file"
  fi
done
[ -e "$share/generate.py" ] && fail "the data generator is not data and is not installed"
# The list of the shipped files that the working folders are refreshed from: every installed
# data file, each with its digest, and nothing else.
if [ ! -f "$share/SHA256SUMS" ]; then
  fail "$datadir/kinelab/SHA256SUMS, the list of the shipped files, is missing"
else
  (cd "$share" && sha256sum --check --quiet --strict SHA256SUMS) >"$scratch/sums.log" 2>&1 ||
    fail "the installed data does not match its SHA256SUMS: $(cat "$scratch/sums.log")"
  listed=$(sed 's/^[0-9a-f]*  //' "$share/SHA256SUMS" | LC_ALL=C sort)
  installed=$(cd "$share" && find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort)
  [ "$listed" = "$installed" ] || fail "SHA256SUMS lists $listed, the data folder holds $installed"
fi
# The help documents of the other languages, each in the folder of its language.
for file in "$source"/data/*/*.doc; do
  name=${file#"$source"/data/}
  cmp -s "$file" "$share/$name" || fail "$datadir/kinelab/$name is missing or differs from $file"
done
# Every language's catalog, in the locale folder, as the build compiled it.
for po in "$source"/po/*.po; do
  code=$(basename "$po" .po)
  mo="$localedir/$code/LC_MESSAGES/kinelab.mo"
  cmp -s "$build/$localedir/$code/LC_MESSAGES/kinelab.mo" "$root/$mo" ||
    fail "$mo is missing or is not the build's"
done
[ -e "$root/$localedir/pseudo" ] && fail "the pseudo-language of the tests is installed"

# Nothing outside the install folders: a path fixed in the build would show up here.
while IFS= read -r file; do
  case "${file#"$root"/}" in
    "$bindir"/* | "$datadir"/kinelab/* | "$datarootdir"/applications/* | \
      "$datarootdir"/icons/hicolor/* | "$datarootdir"/metainfo/* | "$mandir"/man1/* | "$docdir"/* | \
      "$localedir"/*/LC_MESSAGES/kinelab.mo) ;;
    *) fail "installed outside the install folders: ${file#"$root"/}" ;;
  esac
done < <(find "$root" -type f -o -type l)

# --- The desktop entry, the icon and the metainfo.
desktop="$root/$datarootdir/applications/org.kinelab.kinelab.desktop"
if [ ! -f "$desktop" ]; then
  fail "$datarootdir/applications/org.kinelab.kinelab.desktop is missing"
else
  # No error, warning or hint (two main categories would give one).
  if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
    fail "desktop-file-validate: $out"
  fi
  grep -qx 'Exec=kinelab-launch' "$desktop" || fail "the desktop entry does not start the launcher"
  grep -qx 'Icon=kinelab' "$desktop" || fail "the desktop entry names no icon kinelab"
  grep -qx 'Terminal=false' "$desktop" || fail "the desktop entry asks for a terminal"
  # The windows' class is the program's ID, which names the entry.
  grep -qx 'StartupWMClass=org.kinelab.kinelab' "$desktop" ||
    fail "the desktop entry names no StartupWMClass of the program's ID"
fi
icons="$root/$datarootdir/icons/hicolor"
[ -f "$icons/scalable/apps/kinelab.svg" ] || fail "no scalable icon"
for size in 48 128 256; do
  icon="$icons/${size}x${size}/apps/kinelab.png"
  if [ ! -f "$icon" ]; then
    fail "no ${size}x${size} icon"
  else
    got=$(identify -format '%wx%h' "$icon" 2>&1)
    [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
    # The PNG is the SVG drawn at that size (packaging/make-icon.py makes both).
    rsvg-convert -w "$size" -h "$size" "$icons/scalable/apps/kinelab.svg" >"$scratch/icon.png"
    differing=$(compare -metric AE -fuzz 2% "$scratch/icon.png" "$icon" null: 2>&1)
    [ "$differing" = 0 ] || fail "the ${size}x${size} icon is not the SVG's picture ($differing pixels)"
  fi
done
metainfo="$root/$datarootdir/metainfo/org.kinelab.kinelab.metainfo.xml"
if [ ! -f "$metainfo" ]; then
  fail "$datarootdir/metainfo/org.kinelab.kinelab.metainfo.xml is missing"
else
  # Without network and with it (where it reaches no address, there is none to reach: what the
  # build was given no address for is left out).
  out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) ||
    fail "appstreamcli validate --pedantic --no-net: $out"
  out=$(timeout 120 appstreamcli validate --pedantic "$metainfo" 2>&1) ||
    fail "appstreamcli validate --pedantic: $out"
  grep -q '<launchable type="desktop-id">org.kinelab.kinelab.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not name the installed desktop entry"
  grep -q '<icon type="stock">kinelab</icon>' "$metainfo" || fail "the metainfo names another icon"
  grep -q '<p xml:lang="it">' "$metainfo" || fail "the metainfo has no Italian description"
  for control in keyboard pointing; do
    grep -q "<control>$control</control>" "$metainfo" ||
      fail "the metainfo does not say that the program supports the $control"
  done
  [ -n "$tracker" ] || ! grep -q '<url type="bugtracker">' "$metainfo" ||
    fail "the metainfo names a tracker the build was given none of"
  [ -n "$screenshots" ] || ! grep -q '<screenshot' "$metainfo" ||
    fail "the metainfo has screenshots the build was given no address for"
fi
# The metainfo of a build given both addresses: the tracker's, escaped, and each screenshot at
# the pictures' address.
addressed="$build/tests/metainfo-with-addresses.xml"
out=$(appstreamcli validate --pedantic --no-net "$addressed" 2>&1) ||
  fail "appstreamcli validate --pedantic --no-net of the metainfo with addresses: $out"
grep -qF '<url type="bugtracker">https://tracker.example.org/kinelab/issues?new&amp;lang=it</url>' \
  "$addressed" || fail "the metainfo with addresses names no tracker, or unescaped"
images=$(grep -c '<image type="source"' "$addressed")
[ "$images" -ge 1 ] || fail "the metainfo with addresses has no screenshot"
pictures=$(grep -o '>https://shots.example.org/kinelab/[^/<]*</image>' "$addressed" |
  sed 's|</image>$||; s|.*/||')
[ "$(wc -w <<<"$pictures")" -eq "$images" ] ||
  fail "not every screenshot of the metainfo with addresses is at the pictures' address"
for picture in $pictures; do
  [ -f "$source/docs/shots/$picture" ] || fail "the metainfo's screenshot $picture is no picture of the manual"
done

# --- The documentation: licence, notice, the manual and every picture it shows.
docs="$root/$docdir"
for file in LICENSE NOTICE manual.md; do
  cmp -s "$source/${file/manual.md/docs/manual.md}" "$docs/$file" || fail "$docdir/$file is missing or differs"
done
while IFS= read -r picture; do
  [ -f "$docs/$picture" ] || fail "$docdir/$picture, shown by the manual, is not installed"
done < <(grep -o '](shots/[^)]*)' "$source/docs/manual.md" | sed 's/^](//; s/)$//' | sort -u)
# The release the metainfo names is the newest of the package's changelog.
version=$("$bin/kinelab-curves" --version | head -n 1 | grep -oE '[0-9]+\.[0-9]+[^ ]*$')
date=$(date -u -d "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Date)" +%F)
[ "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)" = "$version" ] ||
  fail "debian/changelog does not begin with this version ($version)"
grep -q "<release version=\"$version\" date=\"$date\"/>" "$metainfo" ||
  fail "the metainfo names no release $version of $date, as debian/changelog does"

# --- Man pages: each renders without a warning, and explains every option of --help.
man_page() {
  case "$1" in
    kinelabd | kineintro) echo kinelab ;;
    *) echo "$1" ;;
  esac
}
for program in "${programs[@]}"; do
  # Compressed, as Debian's policy has them.
  page="$root/$mandir/man1/$program.1.gz"
  if [ ! -f "$page" ]; then
    fail "$mandir/man1/$program.1.gz is missing"
    continue
  fi
  gzip -t "$page" 2>/dev/null || fail "$mandir/man1/$program.1.gz is not compressed"
  # A page that includes another (.so) is read from the top of the man folder, as man does.
  rendered="$scratch/$program.man"
  if ! (cd "$root/$mandir" && MANWIDTH=100 man --warnings -l "man1/$program.1.gz") \
    >"$rendered" 2>"$scratch/man.err"; then
    fail "man -l $program.1.gz failed: $(cat "$scratch/man.err")"
  fi
  [ -s "$scratch/man.err" ] && fail "man -l $program.1.gz warns: $(cat "$scratch/man.err")"
  if ! grep -q '^NAME' "$rendered" || ! grep -q '^SYNOPSIS' "$rendered"; then
    fail "man -l $program.1.gz shows no NAME and SYNOPSIS"
  fi
done
[ -z "$(find "$root/$mandir" -type f ! -name '*.gz')" ] ||
  fail "uncompressed man pages: $(find "$root/$mandir" -type f ! -name '*.gz')"

# --- --help and --version: exit code 0, to standard output, nothing else said or started.
empty="$scratch/empty"
mkdir -p "$empty"
for program in "${programs[@]}"; do
  for option in --help --version; do
    out="$scratch/$program$option.out"
    (cd "$empty" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$scratch/nohome" \
      timeout 20 "$bin/$program" "$option") >"$out" 2>"$scratch/err"
    code=$?
    [ "$code" -eq 0 ] || fail "$program $option: exit code $code"
    [ -s "$out" ] || fail "$program $option printed nothing"
    [ -s "$scratch/err" ] && fail "$program $option wrote to standard error: $(cat "$scratch/err")"
  done
  head -n 1 "$scratch/$program--version.out" | grep -Eq "^$program( \(kinelab\))? [0-9]+\.[0-9]+" ||
    fail "$program --version does not start with its name and version"
  # Where to report a problem, when the build was told.
  if [ -n "$tracker" ]; then
    grep -qF "Report problems at $tracker" "$scratch/$program--version.out" ||
      fail "$program --version does not say where to report a problem"
  else
    grep -q 'Report problems' "$scratch/$program--version.out" &&
      fail "$program --version names a tracker the build was given none of"
  fi
  case "$program" in
    kinelab | kinelabd | kineintro | kinelab-run)
      if ! grep -q 'Dr. A. V. Hershey' "$scratch/$program--version.out" ||
        ! grep -q 'Uni2-VGA16' "$scratch/$program--version.out"; then
        fail "$program carries the fonts, and its --version does not show their notice"
      fi
      ;;
  esac
  # Every option the help lists is explained by the man page.
  page_text="$scratch/$(man_page "$program").man"
  while read -r option; do
    grep -q -- "$option" "$page_text" || fail "$program --help lists $option, its man page does not"
  done < <(grep -oE -- '--[a-z][a-z-]+' "$scratch/$program--help.out" | sort -u)
done
[ -z "$(ls -A "$empty")" ] || fail "--help or --version started a program: $(ls -A "$empty")"
[ -e "$scratch/nohome" ] && fail "--help or --version of the launcher touched the home folder"

# --- The installed launcher, run where the staged tree is, in a fresh home.
home="$scratch/home"
mkdir -p "$home"
work=$(cd "$scratch" && env -u XDG_DATA_HOME -u KINELAB_WORKDIR -u DISPLAY HOME="$home" \
  PATH=/usr/bin:/bin "$bin/kinelab-launch" --where 2>"$scratch/launch.err")
[ "$work" = "$home/.local/share/kinelab" ] ||
  fail "the launcher's working folder is '$work': $(cat "$scratch/launch.err")"
# check_prepared FOLDER WHO: FOLDER holds every shipped file as installed (those of the
# languages' folders in the same folders), and not their list.
check_prepared() {
  local name
  while IFS= read -r name; do
    cmp -s "$share/$name" "$1/$name" || fail "$2 did not bring $name into $1"
  done < <(cd "$share" && find . -type f ! -name SHA256SUMS -printf '%P\n')
  [ -e "$1/SHA256SUMS" ] && fail "$2 copied the list of the shipped files into $1"
}
check_prepared "$work" "the launcher"

# The example of man kinelab-run, as a user types it with the installed programs: it ends with
# exit code 0 and leaves its shot.
MANWIDTH=200 LC_ALL=C man -l "$root/$mandir/man1/kinelab-run.1.gz" 2>/dev/null |
  sed -n '/^EXAMPLE/,/^EXIT STATUS/p' | sed -n 's/^           //p' >"$scratch/example.sh"
[ "$(wc -l <"$scratch/example.sh")" -ge 2 ] ||
  fail "man kinelab-run shows no example: $(cat "$scratch/example.sh")"
mkdir -p "$scratch/example"
(cd "$scratch/example" && env -u XDG_DATA_HOME -u KINELAB_WORKDIR -u DISPLAY HOME="$scratch/example-home" \
  PATH="$bin:/usr/bin:/bin" bash "$scratch/example.sh") >"$scratch/example.out" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "the example of man kinelab-run ends with exit code $code: $(cat "$scratch/example.out")"
[ -f "$scratch/example/tour.png" ] || fail "the example of man kinelab-run left no tour.png"

# The tour menu of that folder, through the installed runner: every case is offered (no grey
# row). The same menu in a folder without the tour's files shows them grey, so the count
# means what it says.
cat >"$scratch/tour.keys" <<'KEYS'
key Enter
key Enter
key Down
key Down
key Enter
shot tour.png
key Esc
key Alt-X
KEYS
grey_rows() {
  convert "$1" -crop 430x156+105+66 +repage -fill black +opaque '#AAAAAA' -fill white \
    -opaque '#AAAAAA' -format '%[fx:round(mean*w*h)]' info:
}
(cd "$scratch" && "$bin/kinelab-run" --dir="$work" --log=tour.log tour.keys) >/dev/null 2>&1 ||
  fail "the installed kinelab-run could not show the tour menu: $(tail -n 3 "$scratch/tour.log")"
grey=$(grey_rows "$scratch/tour.png")
[ "$grey" = 0 ] || fail "the tour menu of the prepared folder greys out cases ($grey grey pixels)"
mkdir -p "$scratch/bare"
(cd "$scratch" && "$bin/kinelab-run" --dir=bare --log=bare.log tour.keys) >/dev/null 2>&1
grey=$(grey_rows "$scratch/tour.png")
[ "$grey" -gt 1000 ] 2>/dev/null || fail "the grey count does not see missing cases ($grey)"

# --- kinelab and kinelabd typed in a terminal, in a folder of the user's, by a new user:
# installed, they start in the user's working folder, prepared from the data as the launcher
# prepares it, and leave the folder they were typed in as it was; with --here they run there,
# as they always did. Without a display each counts its run and then says that it lacks one.
# run_typed PROGRAM FOLDER HOME ARGUMENT...: the program typed in FOLDER by the user of HOME.
run_typed() {
  local program=$1 folder=$2 user_home=$3
  shift 3
  (cd "$folder" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME \
    -u KINELAB_WORKDIR HOME="$user_home" PATH=/usr/bin:/bin timeout 20 "$bin/$program" "$@" \
    </dev/null) >"$scratch/typed.out" 2>&1
}
for program in kinelab kinelabd; do
  typed="$scratch/typed-$program"
  typed_home="$scratch/home-$program"
  typed_work="$typed_home/.local/share/kinelab"
  mkdir -p "$typed" "$typed_home"
  run_typed "$program" "$typed" "$typed_home"
  code=$?
  [ "$code" -eq 0 ] || fail "$program typed in a folder: exit code $code: $(cat "$scratch/typed.out")"
  [ -z "$(ls -A "$typed")" ] || fail "$program typed in a folder left there: $(ls -A "$typed")"
  [ "$(cat "$typed_work/num.uty" 2>/dev/null)" = 2 ] ||
    fail "$program typed in a folder did not run in the working folder: $(cat "$scratch/typed.out")"
  check_prepared "$typed_work" "$program typed in a folder"
  cp "$source/data/cubo.dwg" "$typed/"
  run_typed "$program" "$typed" "$typed_home" --here
  [ "$(cat "$typed/num.uty" 2>/dev/null)" = 2 ] ||
    fail "$program --here did not run in the folder it was typed in: $(cat "$scratch/typed.out")"
  [ "$(cat "$typed_work/num.uty")" = 2 ] || fail "$program --here counted its run in the working folder"
done
# The installed programs find the installed catalogs from where they stand (a catalog not
# found is said on standard error), in the staged tree as in the place it was made for.
(cd "$scratch" && "$bin/kinelab-run" --lang=en --dir=bare --log=english.log tour.keys) \
  >/dev/null 2>"$scratch/english.err"
[ -s "$scratch/english.err" ] && fail "the installed kinelab-run --lang=en: $(cat "$scratch/english.err")"
"$bin/kinelab-curves" --lang=en --help >/dev/null 2>"$scratch/english.err"
[ -s "$scratch/english.err" ] && fail "the installed kinelab-curves --lang=en: $(cat "$scratch/english.err")"

finish
