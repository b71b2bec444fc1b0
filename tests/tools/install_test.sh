#!/usr/bin/env bash
# Install the build into a scratch prefix and check what lands where, then start the installed
# launcher twice with XDG_DATA_HOME pointing into the scratch folder: the first start fills the
# working folder from the installed data, the second must leave the user's changed and added
# files alone while putting back a shipped file the user deleted.
#
#   install_seed_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build=$1
source=$2
scratch=$(mktemp -d /tmp/kinelab-install-XXXXXX)
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

finish() {
  if [ "$failures" -eq 0 ]; then
    rm -rf "$scratch"
    echo "install layout and seeding: all checks passed"
    exit 0
  fi
  echo "install layout and seeding: $failures check(s) failed; files kept in $scratch"
  exit 1
}

prefix="$scratch/prefix"
if ! cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log"
  fail "cmake --install failed"
  finish
fi

# The programs.
for program in kinelab kinelabd kineintro kinelab-launch kinelab-curves; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is missing or not executable"
done
[ -e "$prefix/bin/kinelab-run" ] && fail "the scripted runner is a build tool and is not installed"

# Every shipped data file and every generated driver and font file, byte for byte.
share="$prefix/share/kinelab"
shopt -s nullglob
shipped=("$source"/data/*.dwg "$source"/data/*.fct "$source"/data/*.doc "$source"/data/*.uty)
[ "${#shipped[@]}" -ge 20 ] || fail "only ${#shipped[@]} data files found in $source/data"
for file in "${shipped[@]}" "$build"/resources/egavga.bgi "$build"/resources/{trip,litt,sans,goth}.chr; do
  name=$(basename "$file")
  if [ ! -f "$share/$name" ]; then
    fail "share/kinelab/$name is missing"
  elif ! cmp -s "$file" "$share/$name"; then
    fail "share/kinelab/$name differs from $file"
  fi
done
[ -e "$share/generate.py" ] && fail "the data generator is not data and is not installed"

# The menu entry starts the launcher.
desktop="$prefix/share/applications/kinelab.desktop"
if [ ! -f "$desktop" ]; then
  fail "share/applications/kinelab.desktop is missing"
else
  grep -qx 'Type=Application' "$desktop" || fail "the desktop entry is not an application"
  grep -qx 'Exec=kinelab-launch' "$desktop" || fail "the desktop entry does not start the launcher"
  grep -qx 'Terminal=false' "$desktop" || fail "the desktop entry asks for a terminal"
fi

# Seeding. The programs are replaced by stand-ins that record the folder they run in, so the
# launcher runs without a display; the real programs run from an installed prefix in the
# window test.
started="$scratch/started.log"
for program in kineintro kinelab; do
  cat >"$prefix/bin/$program" <<STANDIN
#!/bin/sh
echo "$program \$(pwd)" >>"$started"
STANDIN
  chmod +x "$prefix/bin/$program"
done

data_home="$scratch/data home"  # a blank in the path must not split it
work="$data_home/kinelab"
launch() {
  (cd "$scratch" && env -u KINELAB_WORKDIR XDG_DATA_HOME="$data_home" HOME="$scratch/home" \
    PATH=/usr/bin:/bin "$prefix/bin/kinelab-launch" "$@") >"$scratch/launch.out" 2>&1
}

launch || fail "first start: the launcher failed: $(cat "$scratch/launch.out")"
expected="kineintro $work
kinelab $work"
[ "$(cat "$started" 2>/dev/null)" = "$expected" ] ||
  fail "first start: the programs ran as '$(cat "$started" 2>/dev/null)', not in $work"
for file in "$share"/*; do
  name=$(basename "$file")
  if ! cmp -s "$file" "$work/$name"; then
    fail "first start: $name was not copied into the working folder"
  elif [ ! -w "$work/$name" ]; then
    fail "first start: the copy of $name is not writable"
  fi
done

# What a user does between two runs: edits a shipped body, saves a motion of their own, lets
# the counter advance, and deletes a shipped motion.
printf 'my own body\n' >"$work/cubo.dwg"
printf 'my own motion\n' >"$work/mio.fct"
printf '42\n' >"$work/num.uty"
rm -f "$work/trasla.fct"

: >"$started"
launch --no-intro || fail "second start: the launcher failed: $(cat "$scratch/launch.out")"
[ "$(cat "$started")" = "kinelab $work" ] || fail "second start: ran as '$(cat "$started")'"
[ "$(cat "$work/cubo.dwg")" = "my own body" ] || fail "second start: the user's cubo.dwg was overwritten"
[ "$(cat "$work/mio.fct")" = "my own motion" ] || fail "second start: the user's mio.fct was changed"
[ "$(cat "$work/num.uty")" = "42" ] || fail "second start: the run counter was reset"
cmp -s "$share/trasla.fct" "$work/trasla.fct" || fail "second start: the deleted trasla.fct was not put back"

# Without XDG_DATA_HOME the working folder is ~/.local/share/kinelab.
: >"$started"
(cd "$scratch" && env -u XDG_DATA_HOME HOME="$scratch/home" PATH=/usr/bin:/bin \
  "$prefix/bin/kinelab-launch" --no-intro) >"$scratch/launch.out" 2>&1 ||
  fail "default folder: the launcher failed: $(cat "$scratch/launch.out")"
[ "$(cat "$started")" = "kinelab $scratch/home/.local/share/kinelab" ] ||
  fail "default folder: ran as '$(cat "$started")'"
[ -f "$scratch/home/.local/share/kinelab/cubo.dwg" ] || fail "default folder: not seeded"

# A working folder that cannot be made is reported, and nothing is started.
: >"$started"
touch "$scratch/not-a-folder"
if (cd "$scratch" && XDG_DATA_HOME="$scratch/not-a-folder" PATH=/usr/bin:/bin \
  "$prefix/bin/kinelab-launch") >"$scratch/launch.out" 2>&1; then
  fail "an unusable working folder was not reported"
fi
grep -q 'cannot prepare the working folder' "$scratch/launch.out" ||
  fail "no message for an unusable working folder: $(cat "$scratch/launch.out")"
[ -s "$started" ] && fail "a program was started without a working folder"

finish
