#!/usr/bin/env bash
# AltGr is not Alt: the installed kinelab in a window on a virtual display whose keyboard has
# the Italian layout, where AltGr (the right Alt key) with x types "»" and with e the euro
# sign, which code page 437 lacks.
#
#   altgr_test.sh BUILD_DIR
#
# In the main menu AltGr+X leaves the menu as it is (Alt-X would end the program); in the
# solid's file name field AltGr+x types "»" and AltGr+e nothing, and neither sounds the beep
# of a refused key. A second run shows that the left Alt with X still ends the program from
# the main menu, with its farewell.
# Exit code 77 (a skip) when Xvfb, xdotool, ImageMagick or the keyboard tools are missing.
set -uo pipefail

build=$(cd "${1:?usage: altgr_test.sh BUILD_DIR}" && pwd) || exit 1
# shellcheck source=tests/e2e/window_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_support.sh"
window_skip_without_tools

scratch=$(mktemp -d /tmp/kinelab-altgr-XXXXXX)
status=1
trap 'window_cleanup $status' EXIT

install_program "$build"

# Stages as in the window test; where the window gets AltGr, the headless runner gets what
# the keys must type ("none": nothing). In the field only the cell of the first character is
# compared: the cursor blinks beside it.
cell=8x6+323+187
stages=(
  "title1||640x350+0+0"
  "title2|space|640x350+0+0"
  "menu|space|640x350+0+0"
  "menu_altgr|ISO_Level3_Shift+x ISO_Level3_Shift+shift+x|640x350+0+0|none"
  "field|Down Down Down Return e Return|640x350+0+0"
  "field_altgr|ISO_Level3_Shift+x ISO_Level3_Shift+e|$cell|type »"
)
stage_script "${stages[@]}" >"$scratch/reference.script"
reference_run reference.script
glyph=$(count "$scratch/ref-field_altgr.png" "$cell" FFFFFF)
[ "$glyph" -ge 10 ] || window_fail "the reference shows no » in the field ($glyph white pixels)"

start_display 1280x1024x24 it
# Sound goes to a file: a refused key's beep would leave its samples there.
sound="$scratch/sound.raw"
run_to_menu() {
  start_program SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$sound" -- \
    "$prefix/bin/kinelab-launch" --no-intro
  await_window kinelab
}

run_to_menu
for stage in "${stages[@]}"; do
  IFS='|' read -r name keys region _ <<<"$stage"
  [ -n "$keys" ] && press "$keys"
  await_screen "$name" "$region"
  echo "ok: $name"
done
# Give a late "-", a second character or a beep time to show.
sleep 1
grab "$scratch/window-field_altgr-later.png" || window_fail "cannot read the display"
d=$(differing "$scratch/window-field_altgr-later.png" "$scratch/ref-field_altgr.png" "$cell")
[ "$d" -le 2 ] || window_fail "the field's first character is not » ($d pixels differ)"
# AltGr+e typed nothing: the next cell holds at most the cursor, below the letters.
n=$(count "$scratch/window-field_altgr-later.png" 8x6+331+187 FFFFFF)
[ "$n" -eq 0 ] || window_fail "a second character was typed ($n white pixels beside the »)"
stop_program
# The sound file is complete once the program has ended.
if [ -s "$sound" ] && od -An -v -tx1 "$sound" | grep -qv '^[ 0]*$'; then
  window_fail "a beep sounded"
fi
echo "ok: AltGr typed its character or nothing, and did not act as Alt"

rm -f "$sound"
run_to_menu
press space
press space
await_screen menu 640x350+0+0
press alt+x
await_exit 30
[ -n "$exit_code" ] || window_fail "left Alt+X in the main menu did not end kinelab within 30 s"
[ "$exit_code" -eq 0 ] || window_fail "kinelab ended with exit code $exit_code"
grep -q "Goodbye" "$scratch/program.out" || window_fail "no farewell: $(cat "$scratch/program.out")"
echo "ok: left Alt+X ended kinelab from the main menu"
status=0
