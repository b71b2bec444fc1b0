#!/usr/bin/env bash
# The web version against the headless one: each key script runs through kinelab-run and
# through scripts/web-run.sh (the built page in headless Chromium), and both runs must write
# the same log (console lines, beeps, shots, end) and the same picture files, pixel for pixel
# and byte for byte. Then the runner's own errors, and the page's archive buttons.
#
#   tests/web/web_test.sh NATIVE_BUILD WEB_SITE
#
# Ends with "web: N passed, N failed"; the exit code is non-zero when anything failed.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
native=${1:?usage: web_test.sh NATIVE_BUILD WEB_SITE}
site=${2:?usage: web_test.sh NATIVE_BUILD WEB_SITE}
native=$(cd "$native" && pwd)
export KINELAB_WEB_SITE
KINELAB_WEB_SITE=$(cd "$site" && pwd)
run=$native/tools/kinelab-run
web_run=$root/scripts/web-run.sh

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kinelab-web-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

passed=0
failed=0
pass() {
  echo "PASS $1"
  passed=$((passed + 1))
}
fail() {
  echo "FAIL $1: $2"
  failed=$((failed + 1))
}

# shipped DIR: DIR holds what the page seeds its working folder with, the shipped data and
# the graphics files.
shipped() {
  mkdir -p "$1"
  cp "$root"/data/*.dwg "$root"/data/*.fct "$root"/data/*.doc "$root"/data/*.uty \
    "$native"/resources/* "$1"/
}

# same_run NAME NATIVE_DIR WEB_DIR: the two runs wrote the same log and the same pictures.
same_run() {
  local name=$1 a=$2 b=$3 shot why=""
  if ! diff -u "$a/log.txt" "$b/log.txt" >"$a/log.diff"; then
    why="the logs differ: $(head -n 12 "$a/log.diff" | tr '\n' ' ')"
  fi
  local shots=0
  for shot in "$a"/*.png; do
    [ -f "$shot" ] || continue
    shots=$((shots + 1))
    local other
    other=$b/$(basename "$shot")
    if [ ! -f "$other" ]; then
      why="$why; $(basename "$shot") missing from the browser run"
      continue
    fi
    local count
    count=$(compare -metric AE "$shot" "$other" null: 2>&1)
    if [ "$count" != "0" ]; then
      compare "$shot" "$other" "$b/diff-$(basename "$shot")" 2>/dev/null
      why="$why; $(basename "$shot") differs in $count pixels"
    fi
  done
  # Pictures, recordings and figures are the same bytes: the page encodes them with the same
  # libraries as the programs of the machine.
  for picture in "$a"/*.png "$a"/*.gif "$a"/*.svg; do
    [ -f "$picture" ] || continue
    if ! cmp -s "$picture" "$b/$(basename "$picture")"; then
      why="$why; $(basename "$picture") is not the same file in the browser run"
    fi
  done
  if [ "$shots" -eq 0 ]; then why="$why; the headless run made no picture"; fi
  if [ -z "$why" ]; then pass "$name"; else fail "$name" "$why"; fi
}

# compare_script NAME PROGRAM SCRIPT [OPTION...]: one script through both runners, each in a
# working folder that starts with the shipped files (the browser's from a fresh storage), with
# the same further options of kinelab-run.
compare_script() {
  local name=$1 program=$2 script=$3
  shift 3
  local a=$scratch/$name/native b=$scratch/$name/web
  mkdir -p "$a" "$b"
  shipped "$a/work"
  (cd "$a" && "$run" --program "$program" --dir work --log log.txt --final final.png "$@" \
    "$script" >stdout.txt 2>stderr.txt)
  echo "exit status $?" >>"$a/log.txt"
  (cd "$b" && "$web_run" --program "$program" --log log.txt --final final.png "$@" "$script" \
    >stdout.txt 2>stderr.txt)
  echo "exit status $?" >>"$b/log.txt"
  same_run "$name" "$a" "$b"
}

compare_script intro_title_pages kineintro "$root/tests/web/intro.keys"
compare_script tour_case_with_animation_and_polhodes kinelab "$root/docs/shots/tour.keys"
compare_script help_pages kinelab "$root/docs/shots/help.keys"
# In English: the texts and the catalog the page's programs carry, as the native ones find.
compare_script help_pages_in_english kinelab "$root/docs/shots/help.keys" --lang=en
compare_script typed_motion_on_the_text_form kinelab "$root/docs/shots/entry.keys"
compare_script disk_build_title_and_menu kinelabd "$root/tests/web/disk.keys"
compare_script archive_browsers kinelab "$root/docs/shots/browse.keys"
compare_script perspective_view kinelab "$root/docs/shots/perspective.keys"
compare_script rolling_motion kinelab "$root/docs/shots/rolling.keys"
compare_script rolling_picture kinelab "$root/docs/shots/overlay.keys"
compare_script recording_and_figure kinelab "$root/tests/web/pictures.keys"
# kinelab-run's options of the machine: too little free memory, no usable display.
compare_script too_little_memory kinelab "$root/tests/web/intro.keys" --heap=60000
compare_script no_display kinelab "$root/tests/web/intro.keys" --no-display
compare_script intro_without_a_display kineintro "$root/tests/web/intro.keys" --no-display

# A motion typed and saved in one run, found by the motion browser in the next: natively in
# one folder, in the browser through its storage, the page loaded anew by a new browser on the
# same profile. The first browser run also has its working folder from --dir, and leaves the
# saved archive there.
save_and_reload() {
  local a=$scratch/reload/native b=$scratch/reload/web
  mkdir -p "$a/1" "$a/2" "$b/1" "$b/2"
  shipped "$a/work"
  shipped "$b/work"
  (cd "$a/1" && "$run" --dir ../work --log log.txt "$root/tests/web/save_motion.keys" >/dev/null 2>&1)
  echo "exit status $?" >>"$a/1/log.txt"
  (cd "$a/2" && "$run" --dir ../work --log log.txt "$root/tests/web/browse_saved.keys" >/dev/null 2>&1)
  echo "exit status $?" >>"$a/2/log.txt"
  (cd "$b/1" && "$web_run" --profile ../profile --dir ../work --log log.txt \
    "$root/tests/web/save_motion.keys" >/dev/null 2>stderr.txt)
  echo "exit status $?" >>"$b/1/log.txt"
  (cd "$b/2" && "$web_run" --profile ../profile --log log.txt \
    "$root/tests/web/browse_saved.keys" >/dev/null 2>stderr.txt)
  echo "exit status $?" >>"$b/2/log.txt"
  same_run saved_motion_typed_and_saved "$a/1" "$b/1"
  same_run saved_motion_listed_after_a_reload "$a/2" "$b/2"
  if [ -f "$a/work/salvata.fct" ] && cmp -s "$a/work/salvata.fct" "$b/work/salvata.fct"; then
    pass saved_motion_copied_back_into_the_runners_folder
  else
    fail saved_motion_copied_back_into_the_runners_folder "salvata.fct is not the native one"
  fi
}
save_and_reload

# Storage that refuses the writes. A full quota aborts every write of the page (the shipped
# files at the start, the counter, the save): the save says what the native save says when its
# file cannot be written (a folder of that name in its way here) and takes the next key, and the
# session goes on to its end alike. Storage blocked from the start: the saves live in the page's
# memory, and the session is the native one that saves.
refused_storage() {
  local a=$scratch/refused/native b=$scratch/refused/web c=$scratch/blocked/web
  mkdir -p "$a" "$b" "$c"
  shipped "$a/work"
  mkdir "$a/work/salvata.fct"
  sed -e 's/^line salvata$/line salvata\nshot write_error.png\nkey Esc/' \
    "$root/tests/web/save_motion.keys" >"$scratch/refused/save.keys"
  grep -q '^shot write_error.png$' "$scratch/refused/save.keys" || echo "the refused save's script lost its shot"
  (cd "$a" && "$run" --dir work --log log.txt "$scratch/refused/save.keys" >/dev/null 2>&1)
  echo "exit status $?" >>"$a/log.txt"
  (cd "$b" && "$web_run" --storage full --log log.txt "$scratch/refused/save.keys" \
    >/dev/null 2>stderr.txt)
  echo "exit status $?" >>"$b/log.txt"
  same_run a_save_that_the_full_storage_refuses_says_so "$a" "$b"
  (cd "$c" && "$web_run" --storage=blocked --log log.txt "$root/tests/web/save_motion.keys" \
    >/dev/null 2>stderr.txt)
  echo "exit status $?" >>"$c/log.txt"
  same_run saves_without_storage_work_in_memory "$scratch/reload/native/1" "$c"
}
refused_storage

# The runner's own files inside the working folder: the log, a shot and the final picture
# written into DIR during the run stay as the run wrote them, with the same log and pictures as
# kinelab-run's, and an older picture of a shot's name is replaced, not copied back over it.
runner_files_in_the_folder() {
  local a=$scratch/own/native b=$scratch/own/web side
  for side in "$a" "$b"; do
    shipped "$side/work"
    printf 'shot work/title.png\nkey Enter\nkey Enter\nkey Alt-X\n' >"$side/run.keys"
    cp "$root/docs/shots/raw/main_menu.png" "$side/work/title.png"
  done
  (cd "$a" && "$run" --dir work --log work/log.txt --final work/final.png run.keys >/dev/null 2>&1)
  echo "exit status $?" >>"$a/work/log.txt"
  (cd "$b" && "$web_run" --dir work --log work/log.txt --final work/final.png run.keys \
    >/dev/null 2>"$b/stderr.txt")
  echo "exit status $?" >>"$b/work/log.txt"
  if [ ! -s "$b/work/log.txt" ] || ! grep -q '^shot ' "$b/work/log.txt"; then
    fail runner_files_in_the_working_folder_are_kept "the log in the folder holds: $(head -c 300 "$b/work/log.txt")"
    return
  fi
  same_run runner_files_in_the_working_folder_are_kept "$a/work" "$b/work"
}
runner_files_in_the_folder

# The runner's refusals: a bad option or program, no script, a script it cannot read or with
# an unknown command; each with exit code 2 and a message naming the fault.
runner_refusals() {
  local dir=$scratch/refusals
  mkdir -p "$dir"
  printf 'key Enter\nfly away\n' >"$dir/bad.keys"
  local cases=(
    "unknown option|--frobnicate $dir/bad.keys"
    "unknown program|--program kinelabx $dir/bad.keys"
    "--heap needs a number of bytes, not '-5'|--heap=-5 $dir/bad.keys"
    "no script|"
    "cannot read|$dir/missing.keys"
    "script line 2: unknown command \"fly\"|$dir/bad.keys"
  )
  local entry expected args output code ok=yes
  for entry in "${cases[@]}"; do
    expected=${entry%%|*}
    args=${entry#*|}
    # shellcheck disable=SC2086
    output=$(cd "$dir" && "$web_run" $args 2>&1)
    code=$?
    if [ "$code" -ne 2 ] || ! grep -qF -- "$expected" <<<"$output"; then
      echo "  web-run $args: exit $code, said: $output"
      ok=no
    fi
  done
  if [ "$ok" = yes ]; then pass web_run_refuses_bad_arguments; else fail web_run_refuses_bad_arguments "see above"; fi
}
runner_refusals

# The page itself: its buttons, its start, its storage and embedding (page_test.mjs), and the
# page on a touch screen (touch_test.mjs).
page_tests() {
  local name=$1 out=$scratch/$1
  mkdir -p "$out"
  NODE_PATH="$(bash -c "source '$root/scripts/packages.sh'; kinelab_npm_dir")/node_modules" \
    node "$root/tests/web/$name.mjs" "$KINELAB_WEB_SITE" "$out" >"$out/output.txt" 2>&1
  local code=$?
  cat "$out/output.txt"
  local p f
  p=$(grep -c '^PASS ' "$out/output.txt")
  f=$(grep -c '^FAIL ' "$out/output.txt")
  if [ "$code" -ne 0 ] && [ "$f" -eq 0 ]; then f=1; fi
  passed=$((passed + p))
  failed=$((failed + f))
}
page_tests page_test
page_tests touch_test

echo "web: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
