#!/usr/bin/env bash
# The real kinelab in a real window: installed into a scratch prefix, started through the
# installed launcher on a virtual X display of our own, driven by keys typed through XTEST as
# a user's keyboard would type them, and watched through screenshots of the display.
#
#   window_test.sh BUILD_DIR [VAR=VALUE...]
#
# The assignments go into the program's environment: SDL_RENDER_DRIVER and KINELAB_SCALING
# choose how the window presents (by default the program picks by itself).
#
# Each screen of a whole session (both title pages, the main menu with its bar, the tour menu
# with every case available, the previews, the plan and axonometric animations of a tour case,
# both axodes, both polhodes, the end question and the closing page) is awaited by polling the
# display until it shows what the headless runner draws for the same keys; the animation must
# also be seen moving, and, paused, turned by a mouse drag, zoomed by the wheel and given back
# exactly by Home. The run must end with exit code 0.
# Exit code 77 (a skip) when Xvfb, xdotool, ImageMagick or the keyboard tools are missing.
set -uo pipefail

build=$(cd "${1:?usage: window_test.sh BUILD_DIR [VAR=VALUE...]}" && pwd) || exit 1
shift
presenting=("$@")
# shellcheck source=tests/e2e/window_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_support.sh"
window_skip_without_tools

scratch=$(mktemp -d /tmp/kinelab-window-XXXXXX)
status=1
trap 'window_cleanup $status' EXIT
fail() { window_fail "$@"; }

# --- Install, as a user would, and make the headless references from the same data.
install_program "$build"

# The whole tour session (tour_session_stages in window_support.sh).
stages=("${tour_session_stages[@]}")

# The same keys in the headless runner's words, a shot at each stage; then the answer to the
# last question.
{
  stage_script "${stages[@]}"
  echo "key Enter"
} >"$scratch/reference.script"
reference_run reference.script

start_display 1600x1200x24
start_program SDL_AUDIODRIVER=dummy "${presenting[@]}" -- "$prefix/bin/kinelab-launch" --no-intro
await_window kinelab
# The window carries the menu entry's class and icon, so that a taskbar ties the two. A window
# that a renderer replaces right after it first shows is gone when its properties are read
# (xprop's BadWindow): the window of that title is looked up again, a few times.
for attempt in 1 2 3 4 5; do
  problem=$(window_identity_problem "$window" \
    "$prefix/share/applications/org.kinelab.kinelab.desktop" \
    "$prefix/share/icons/hicolor/128x128/apps/kinelab.png")
  [ -z "$problem" ] && break
  [ "$attempt" -lt 5 ] && sleep 1 && await_window kinelab
done
[ -z "$problem" ] || fail "$problem"
echo "ok: the window's class and icon are the menu entry's"

# Where the animation shows that it is paused: the right end of the top row.
status_corner=88x10+552+0
# await_view NAME REF same|other|paused: poll until the picture has settled as REF exactly, as
# a picture that differs from REF in more than 100 pixels, or (REF empty) as one that shows
# the paused status; 40 s at most. The picture is kept as window-NAME.png.
await_view() {
  local shot="$scratch/window-$1.png" deadline=$((SECONDS + 40)) d=
  while [ "$SECONDS" -lt "$deadline" ]; do
    if settled_grab "$shot"; then
      case $3 in
        same | other) d=$(differing "$2" "$shot" 640x350+0+0 0) ;;
        paused) d=$(count "$shot" "$status_corner" FFFF55) ;;
      esac
      if [[ "$d" =~ ^[0-9]+$ ]]; then
        case $3 in
          same) [ "$d" -eq 0 ] && return 0 ;;
          other) [ "$d" -gt 100 ] && return 0 ;;
          paused) [ "$d" -gt 10 ] && return 0 ;;
        esac
      fi
    fi
    sleep 0.2
  done
  fail "the $1 picture did not come in 40 s (last measure: ${d:-no settled picture})"
}

for stage in "${stages[@]}"; do
  IFS='|' read -r name keys region <<<"$stage"
  [ -n "$keys" ] && press "$keys"
  await_screen "$name" "$region"
  echo "ok: $name"
  case "$name" in
    menu)
      # The bar lies on the first row, light blue, and the other rows are green text.
      bar=$(count "$scratch/window-menu.png" 430x22+105+68 5555FF)
      [ "$bar" -gt 5000 ] || fail "the main menu has no bar on its first row ($bar light-blue pixels)"
      rows=$(count "$scratch/window-menu.png" 430x110+105+95 00AA00)
      [ "$rows" -gt 1000 ] || fail "the main menu rows are not shown ($rows green pixels)"
      ;;
    tourmenu)
      # Every case is offered: all ten rows green, none grey.
      grey=$(count "$scratch/window-tourmenu.png" 360x160+171+70 AAAAAA)
      [ "$grey" -eq 0 ] || fail "a tour case is missing its files ($grey grey pixels)"
      ;;
    plan | axonometric)
      # A frame of the animation: the fixed frame (light cyan), the body (white) and the
      # screw axis (light green), and a later frame that is not the same picture.
      frame="$scratch/window-$name.png"
      for colour in 55FFFF FFFFFF 55FF55; do
        n=$(count "$frame" 640x240+0+105 "$colour")
        [ "$n" -gt 5 ] || fail "the $name animation frame has $n pixels of #$colour"
      done
      moved=0
      for _ in $(seq 1 50); do
        sleep 0.2
        grab "$scratch/window-$name-later.png" || continue
        d=$(differing "$frame" "$scratch/window-$name-later.png" 640x240+0+105)
        if [[ "$d" =~ ^[0-9]+$ ]] && [ "$d" -gt 10 ]; then
          moved=1
          break
        fi
      done
      [ "$moved" -eq 1 ] || fail "the $name animation does not move"
      ;;&
    axonometric)
      # The mouse turns the view: paused with Space (the status shows), a left-button drag
      # turns the picture, a wheel notch zooms it, and Home gives back the paused one exactly.
      [ "$(count "$scratch/window-axonometric.png" "$status_corner" FFFF55)" -eq 0 ] ||
        fail "the running animation shows a status"
      press space
      await_view paused "" paused
      IFS='x+' read -r pw ph px py <<<"$(picture_geometry)"
      xdotool mousemove $((px + pw / 2)) $((py + ph / 2)) && sleep 0.2 && xdotool mousedown 1 &&
        sleep 0.2 && xdotool mousemove_relative 120 40 && sleep 0.2 && xdotool mouseup 1
      await_view turned "$scratch/window-paused.png" other
      xdotool click 5
      await_view zoomed "$scratch/window-turned.png" other
      press Home
      await_view home "$scratch/window-paused.png" same
      echo "ok: a drag turned the paused animation, the wheel zoomed it, Home gave it back"
      ;;
    closing)
      n=$(count "$scratch/window-closing.png" 439x179+101+51 55FFFF)
      [ "$n" -gt 1000 ] || fail "the closing page has no title ($n light-cyan pixels)"
      ;;
  esac
done

press Return
await_exit 30
[ -n "$exit_code" ] || fail "kinelab did not end within 30 s of the last key"
[ "$exit_code" -eq 0 ] || fail "kinelab ended with exit code $exit_code: $(cat "$scratch/program.out")"
[ -f "$scratch/data-home/kinelab/num.uty" ] || fail "the run did not count itself in the working folder"
echo "window test: the whole session ran in the window and ended with exit code 0"
status=0
