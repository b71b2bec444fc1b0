#!/usr/bin/env bash
# The real kinelab in a real window: installed into a scratch prefix, started through the
# installed launcher on a virtual X display of our own, driven by keys typed through XTEST as
# a user's keyboard would type them, and watched through screenshots of the display.
#
#   window_test.sh BUILD_DIR
#
# Each screen of a whole session (both title pages, the main menu with its bar, the tour menu
# with every case available, the previews, the plan and axonometric animations of a tour case,
# both axodes, both polhodes, the end question and the closing page) is awaited by polling the
# display until it shows what the headless runner draws for the same keys; the animation must
# also be seen moving. The run must end with exit code 0.
# Exit code 77 (a skip) when Xvfb, xdotool or ImageMagick is missing.
set -uo pipefail

build=${1:?usage: window_test.sh BUILD_DIR}
for tool in Xvfb xdotool import convert compare; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (the test command installs xvfb, xdotool and imagemagick)"
    exit 77
  fi
done

scratch=$(mktemp -d /tmp/kinelab-window-XXXXXX)
xvfb_pid=
program_pid=
status=1

cleanup() {
  # The window turns a TERM into a close request, which a program stuck without its display
  # may never read: after five seconds it is killed.
  if [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null; then
    for _ in $(seq 1 50); do
      kill -0 "$program_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$program_pid" 2>/dev/null
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  if [ "$status" -eq 0 ]; then
    rm -rf "$scratch"
  else
    echo "window test: screenshots and logs kept in $scratch"
  fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# --- Install, as a user would, and make the headless references from the same data.
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$scratch/install.log")"
runner="$build/tools/kinelab-run"
[ -x "$runner" ] || fail "$runner is not built"

# The stages of the session: a name, the keys (xdotool names) that lead to it from the stage
# before, and the part of the 640x350 screen (WxH+X+Y) that must match the reference. Moving
# pictures are compared only where they hold fixed text: the view's name, the title line, the
# question.
stages=(
  "title1||640x350+0+0"
  "title2|space|640x350+0+0"
  "menu|space|640x350+0+0"
  "tourmenu|Down Down Return|640x350+0+0"
  "solid|2|640x350+0+0"
  "motion|Return|640x350+0+0"
  "plan|Return|200x14+0+88"
  "axonometric|Escape|200x14+0+88"
  "fixed_axode|Escape|640x10+0+0"
  "moving_axode|Escape|640x10+0+0"
  "fixed_polhode|Escape|640x10+0+0"
  "moving_polhode|Escape|640x10+0+0"
  "question|Escape|200x16+40+286"
  "closing|s|640x350+0+0"
)

# The same keys in the headless runner's words, a shot at each stage; moving pictures run a
# while first so that they have something drawn.
script="$scratch/reference.script"
: >"$script"
for stage in "${stages[@]}"; do
  IFS='|' read -r name keys _ <<<"$stage"
  for key in $keys; do
    case "$key" in
      space) echo "key Space" ;;
      Return) echo "key Enter" ;;
      Escape) echo "key Esc" ;;
      Down) echo "key Down" ;;
      *) echo "type $key" ;;
    esac
  done >>"$script"
  case "$name" in
    plan | axonometric | *_axode | *_polhode) echo "wait 2" >>"$script" ;;
  esac
  echo "shot ref-$name.png" >>"$script"
done
echo "key Enter" >>"$script"
# The reference folder is prepared by the installed launcher, as the window's will be.
KINELAB_WORKDIR="$scratch/reference-work" "$prefix/bin/kinelab-launch" --where >/dev/null ||
  fail "the installed launcher could not prepare a working folder"
(cd "$scratch" && "$runner" --dir reference-work --log reference.log reference.script) \
  >"$scratch/reference.out" 2>&1 || fail "the headless reference run failed: $(cat "$scratch/reference.log")"

# --- A display of our own: Xvfb picks a free number and tells it through a descriptor.
Xvfb -displayfd 5 -screen 0 1600x1200x24 -nolisten tcp 5>"$scratch/display" \
  >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 300); do
  [ -s "$scratch/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
  sleep 0.1
done
[ -s "$scratch/display" ] || fail "Xvfb gave no display number in 30 s"
export DISPLAY=":$(head -n 1 "$scratch/display")"

# --- The installed program through the installed launcher, in a fresh home.
# In the sanitized build the leak check is left out for this one process: the system
# libraries of a window (D-Bus, the X11 and GL drivers SDL loads and unloads again) keep
# blocks to the end that the checker reports from modules it can no longer name. Address
# errors still stop the run, and the headless runs of the same code check for leaks.
(
  cd "$scratch" || exit 1
  exec env -u KINELAB_WORKDIR XDG_DATA_HOME="$scratch/data-home" HOME="$scratch/home" SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$prefix/bin/kinelab-launch" --no-intro
) >"$scratch/program.out" 2>&1 &
program_pid=$!

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^kinelab$' 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no kinelab window appeared in 60 s: $(cat "$scratch/program.out")"

# The picture inside the window: the widest centred 4:3 rectangle.
picture_geometry() {
  local WIDTH HEIGHT X Y SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local w=$WIDTH h=$((WIDTH * 3 / 4))
  if [ "$h" -gt "$HEIGHT" ]; then
    h=$HEIGHT
    w=$((HEIGHT * 4 / 3))
  fi
  echo "${w}x${h}+$((X + (WIDTH - w) / 2))+$((Y + (HEIGHT - h) / 2))"
}

# grab FILE: what the display shows of the picture, sampled back to 640x350 screen pixels.
grab() {
  import -window root "$scratch/root.png" 2>/dev/null &&
    convert "$scratch/root.png" -crop "$(picture_geometry)" +repage -filter point \
      -resize '640x350!' "$1"
}

# differing A B REGION: pixels of REGION that differ between two 640x350 pictures.
differing() {
  convert "$1" -crop "$3" +repage "$scratch/crop-a.png" &&
    convert "$2" -crop "$3" +repage "$scratch/crop-b.png" &&
    compare -metric AE -fuzz 10% "$scratch/crop-a.png" "$scratch/crop-b.png" null: 2>&1 |
    sed 's/ .*//'
}

# count PICTURE REGION RRGGBB: pixels of that colour in REGION.
count() {
  convert "$1" -crop "$2" +repage -fuzz 10% -fill black +opaque "#$3" -fill white -opaque "#$3" \
    -format '%[fx:round(mean*w*h)]' info:
}

press() {
  xdotool windowfocus --sync "$window" >/dev/null 2>&1 || fail "cannot focus the window"
  # shellcheck disable=SC2086
  xdotool key --delay 150 $1
}

# await NAME REGION: poll the display until REGION matches the reference of NAME (a few
# pixels may differ where the window's filtering blends edges); 40 s at most.
await() {
  local name=$1 region=$2 shot="$scratch/window-$1.png" diff=
  local area=$(($(cut -dx -f1 <<<"$region") * $(cut -dx -f2 <<<"$region" | cut -d+ -f1)))
  local allowed=$((area / 200 + 2)) deadline=$((SECONDS + 40))
  while [ "$SECONDS" -lt "$deadline" ]; do
    kill -0 "$program_pid" 2>/dev/null || fail "kinelab ended before the $name screen"
    if grab "$shot"; then
      diff=$(differing "$shot" "$scratch/ref-$name.png" "$region")
      [[ "$diff" =~ ^[0-9]+$ ]] && [ "$diff" -le "$allowed" ] && return 0
    fi
    sleep 0.2
  done
  fail "the $name screen did not appear in 40 s ($diff of $area pixels differ from the reference)"
}

for stage in "${stages[@]}"; do
  IFS='|' read -r name keys region <<<"$stage"
  [ -n "$keys" ] && press "$keys"
  await "$name" "$region"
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
      ;;
    closing)
      n=$(count "$scratch/window-closing.png" 439x179+101+51 55FFFF)
      [ "$n" -gt 1000 ] || fail "the closing page has no title ($n light-cyan pixels)"
      ;;
  esac
done

press Return
code=
for _ in $(seq 1 300); do
  if ! kill -0 "$program_pid" 2>/dev/null; then
    wait "$program_pid"
    code=$?
    break
  fi
  sleep 0.1
done
program_pid_was=$program_pid
program_pid=
[ -n "$code" ] || {
  program_pid=$program_pid_was
  fail "kinelab did not end within 30 s of the last key"
}
[ "$code" -eq 0 ] || fail "kinelab ended with exit code $code: $(cat "$scratch/program.out")"
[ -f "$scratch/data-home/kinelab/num.uty" ] || fail "the run did not count itself in the working folder"
echo "window test: the whole session ran in the window and ended with exit code 0"
status=0
