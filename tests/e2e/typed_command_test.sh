#!/usr/bin/env bash
# kinelab typed in a terminal on an installed system, by a new user, in an empty folder of
# theirs, on a virtual X display of our own: it starts the whole program as the menu entry does
# (the intro, then kinelab in the user's working folder prepared from the installed data), the
# tour menu offers all ten cases, and the folder it was typed in stays empty. Then kinelab
# --here, typed in a folder holding one body of the user's, runs there: the tour menu lacks the
# cases whose files that folder does not hold, and the run is counted there.
#
#   typed_command_test.sh BUILD_DIR
#
# Exit code 77 (a skip) when Xvfb, xdotool, ImageMagick or the keyboard tools are missing.
set -uo pipefail

build=$(cd "${1:?usage: typed_command_test.sh BUILD_DIR}" && pwd) || exit 1
# shellcheck source=tests/e2e/window_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_support.sh"
window_skip_without_tools

scratch=$(mktemp -d /tmp/kinelab-typed-XXXXXX)
status=1
trap 'window_cleanup $status' EXIT
fail() { window_fail "$@"; }

install_program "$build"
# From the title pages to the tour menu (tour_session_stages in window_support.sh), and back
# to the main menu to end there.
stages=("${tour_session_stages[@]:0:4}")
{
  stage_script "${stages[@]}"
  echo "key Esc"
  echo "key Alt-X"
} >"$scratch/reference.script"
reference_run reference.script
start_display 1280x1024x24

# typed FOLDER ARGUMENT...: kinelab typed in FOLDER, as a terminal starts it.
typed() {
  local folder=$1
  shift
  # shellcheck disable=SC2016 # the inner shell expands its own arguments
  start_program SDL_AUDIODRIVER=dummy -- sh -c 'cd "$1" && shift && exec "$@"' sh "$folder" \
    "$prefix/bin/kinelab" "$@"
}
# to_tour_menu: from the title pages to the tour menu, each screen awaited as the reference
# shows it up to the main menu; grey is then the count of grey pixels in the tour menu's rows.
to_tour_menu() {
  local stage name keys region
  for stage in "${stages[@]:0:3}"; do
    IFS='|' read -r name keys region <<<"$stage"
    [ -n "$keys" ] && press "$keys"
    await_screen "$name" "$region"
  done
  IFS='|' read -r name keys region <<<"${stages[3]}"
  press "$keys"
  # The rows are drawn at once: a settled picture holds them all.
  sleep 1
  settled_grab "$scratch/window-tourmenu.png" || fail "the tour menu did not settle"
  grey=$(count "$scratch/window-tourmenu.png" 360x160+171+70 AAAAAA)
}
# end_from_tour_menu: back to the main menu, Alt-X there, and exit code 0.
end_from_tour_menu() {
  press "Escape alt+x"
  await_exit 30
  [ -n "$exit_code" ] || fail "kinelab did not end within 30 s of Alt-X"
  [ "$exit_code" -eq 0 ] || fail "kinelab ended with exit code $exit_code: $(cat "$scratch/program.out")"
}

mkdir -p "$scratch/empty"
typed "$scratch/empty"
await_window kineintro
# A key ends the intro's wait; on a busy machine a key typed as its window opens can be lost,
# so it is typed again while the intro is on and the program's window has not come.
intro=$window
for _ in $(seq 1 30); do
  xdotool search --onlyvisible --name '^kinelab$' >/dev/null 2>&1 && break
  xdotool windowfocus --sync "$intro" key space >/dev/null 2>&1 || break
  sleep 2
done
await_window kinelab
to_tour_menu
[ "$(differing "$scratch/window-tourmenu.png" "$scratch/ref-tourmenu.png" 640x350+0+0)" -le 1120 ] ||
  fail "the tour menu is not the reference's"
[ "$grey" -eq 0 ] || fail "the tour menu of kinelab typed in a terminal greys out cases ($grey grey pixels)"
end_from_tour_menu
[ -z "$(ls -A "$scratch/empty")" ] || fail "kinelab left files where it was typed: $(ls -A "$scratch/empty")"
[ "$(cat "$scratch/data-home/kinelab/num.uty" 2>/dev/null)" = 2 ] ||
  fail "the run did not count itself in the working folder"
echo "ok: kinelab typed in an empty folder started the intro and the whole program in the working folder"

mkdir -p "$scratch/mine"
cp "$scratch/reference-work/cubo.dwg" "$scratch/mine/"
typed "$scratch/mine" --here
await_window kinelab
to_tour_menu
[ "$grey" -gt 1000 ] ||
  fail "the tour menu of kinelab --here shows the cases of another folder ($grey grey pixels)"
end_from_tour_menu
[ "$(cat "$scratch/mine/num.uty" 2>/dev/null)" = 2 ] || fail "kinelab --here did not count its run where it was typed"
[ "$(cat "$scratch/data-home/kinelab/num.uty")" = 2 ] || fail "kinelab --here counted its run in the working folder"
echo "ok: kinelab --here ran in the folder it was typed in"
status=0
