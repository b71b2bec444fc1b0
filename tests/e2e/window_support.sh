# What the scripts that drive the real program in a window share: a virtual X display of their
# own, the installed program started in a fresh home, keys typed through XTEST as a user's
# keyboard types them, and the picture in the window read back as 640x350 screen pixels.
# Sourced, not run. The caller sets `scratch` (a folder of its own) first and calls
# window_cleanup when it ends.

xvfb_pid=
program_pid=
window=

# window_tools_missing: print the first tool of the window scripts that is not installed.
window_tools_missing() {
  local tool
  for tool in Xvfb xdotool xprop import convert compare xkbcomp setxkbmap; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$tool"
      return
    fi
  done
}

# window_skip_without_tools: end a window test as skipped (exit code 77, as ctest expects)
# when a tool of the window scripts is not installed.
window_skip_without_tools() {
  local missing
  missing=$(window_tools_missing)
  if [ -n "$missing" ]; then
    echo "SKIP: $missing is not installed (the test command installs xvfb, xdotool, x11-utils, imagemagick and x11-xkb-utils)"
    exit 77
  fi
}

# window_fail MESSAGE: end the script with a failure.
window_fail() {
  echo "FAIL: $*"
  exit 1
}

# install_program BUILD_DIR: install the build into $scratch/prefix, as a user would.
install_program() {
  prefix="$scratch/prefix"
  cmake --install "$1" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
    window_fail "cmake --install failed: $(cat "$scratch/install.log")"
}

# The guided tour's session, from the title pages to the closing page, as stages
# "NAME|KEYS|REGION": a name, the keys (xdotool names) that lead to it from the stage before,
# and the part of the 640x350 screen (WxH+X+Y) that must match the reference. Moving pictures
# are compared only where they hold fixed text: the view's name, the title line, the question.
tour_session_stages=(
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

# stage_script STAGE...: the headless runner's script for stages "NAME|KEYS|REGION|SCRIPT":
# the keys (xdotool names) in the runner's words, or SCRIPT (lines separated by ";") where the
# keys have no word of their own there ("none" for keys that must do nothing); a shot
# ref-NAME.png at each stage, after a while for the moving pictures.
stage_script() {
  local stage name keys region lines key
  for stage in "$@"; do
    IFS='|' read -r name keys region lines <<<"$stage"
    if [ -n "$lines" ]; then
      [ "$lines" = none ] || tr ';' '\n' <<<"$lines"
    else
      for key in $keys; do
        case "$key" in
          space) echo "key Space" ;;
          Return) echo "key Enter" ;;
          Escape) echo "key Esc" ;;
          Down) echo "key Down" ;;
          *) echo "type $key" ;;
        esac
      done
    fi
    case "$name" in
      plan* | axonometric* | *_axode | *_polhode) echo "wait 2" ;;
    esac
    echo "shot ref-$name.png"
  done
}

# reference_run SCRIPT_FILE: run the headless runner on the installed data in $scratch, so that
# the shots ref-*.png show what the window must show.
reference_run() {
  local runner="$build/tools/kinelab-run"
  [ -x "$runner" ] || window_fail "$runner is not built"
  # The reference folder is prepared by the installed launcher, as the window's will be.
  KINELAB_WORKDIR="$scratch/reference-work" "$prefix/bin/kinelab-launch" --where >/dev/null ||
    window_fail "the installed launcher could not prepare a working folder"
  (cd "$scratch" && "$runner" --dir reference-work --log reference.log "$1") \
    >"$scratch/reference.out" 2>&1 ||
    [ $? -eq 3 ] || window_fail "the headless reference run failed: $(cat "$scratch/reference.log")"
}

# launch_xvfb SIZE [XKB_DIR]: start Xvfb, which picks a free display number and tells it
# through a descriptor; DISPLAY is exported.
launch_xvfb() {
  local options=(-screen 0 "$1" -nolisten tcp)
  [ -n "${2:-}" ] && options+=(-xkbdir "$2")
  : >"$scratch/display"
  Xvfb -displayfd 5 "${options[@]}" 5>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local _
  for _ in $(seq 1 300); do
    [ -s "$scratch/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || window_fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
    sleep 0.1
  done
  [ -s "$scratch/display" ] || window_fail "Xvfb gave no display number in 30 s"
  export DISPLAY=":$(head -n 1 "$scratch/display")"
}

# keyboard_layout: the symbols the display's keyboard was built from, as "pc+us+inet(evdev)".
keyboard_layout() {
  xkbcomp "$DISPLAY" - 2>/dev/null | sed -n 's/^xkb_symbols "\(.*\)".*/\1/p'
}

# start_display SIZE [LAYOUT]: a virtual display of our own of SIZE (WxHxD); with LAYOUT its
# keyboard has that layout, set by setxkbmap. Some Xvfb builds take no keymap sent to them
# (setxkbmap says nothing and the keyboard stays as it was): the display then starts again
# with LAYOUT as the keyboard it builds at start, from a private copy of the keyboard data
# whose "us" symbols are those of LAYOUT.
start_display() {
  launch_xvfb "$1"
  local layout=${2:-}
  [ -n "$layout" ] || return 0
  setxkbmap "$layout" 2>"$scratch/setxkbmap.log"
  [[ "$(keyboard_layout)" == *"+$layout+"* ]] && return 0
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  local data=/usr/share/X11/xkb xkb="$scratch/xkb" entry
  [ -f "$data/symbols/$layout" ] || window_fail "no keyboard layout $layout in $data"
  mkdir -p "$xkb/symbols"
  for entry in "$data"/*; do
    [ "$(basename "$entry")" = symbols ] || ln -s "$entry" "$xkb/"
  done
  ln -s "$data"/symbols/* "$xkb/symbols/"
  rm "$xkb/symbols/us"
  cp "$data/symbols/$layout" "$xkb/symbols/us"
  launch_xvfb "$1" "$xkb"
}

# start_program ENV... -- COMMAND...: start the program in $scratch in a fresh home, with the
# given environment; program_pid is set and its output goes to $scratch/program.out.
# In the sanitized build the leak check is left out for this one process: the system libraries
# of a window (D-Bus, the X11 and GL drivers SDL loads and unloads again) keep blocks to the
# end that the checker reports from modules it can no longer name. Address errors still stop
# the run, and the headless runs of the same code check for leaks.
start_program() {
  local environment=()
  while [ "$1" != -- ]; do
    environment+=("$1")
    shift
  done
  shift
  (
    cd "$scratch" || exit 1
    exec env -u KINELAB_WORKDIR XDG_DATA_HOME="$scratch/data-home" HOME="$scratch/home" \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "${environment[@]}" "$@"
  ) >"$scratch/program.out" 2>&1 &
  program_pid=$!
}

# await_window TITLE: the window of that title, once it shows (60 s at most).
await_window() {
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
  [ -n "$window" ] || window_fail "no $1 window appeared in 60 s: $(cat "$scratch/program.out")"
}

# window_identity_problem WINDOW ENTRY ICON: what is wrong with the way the window presents
# itself to a taskbar, or nothing: both names of its class (WM_CLASS) must be the menu ENTRY's
# StartupWMClass, and its icon (_NET_WM_ICON) the picture of the PNG file ICON, pixel for pixel.
window_identity_problem() {
  local class got expected
  class=$(sed -n 's/^StartupWMClass=//p' "$2")
  if [ -z "$class" ]; then
    echo "the menu entry $2 names no StartupWMClass"
    return
  fi
  got=$(xprop -id "$1" WM_CLASS 2>&1)
  if [ "$got" != "WM_CLASS(STRING) = \"$class\", \"$class\"" ]; then
    echo "the window's class is not the entry's $class: $got"
    return
  fi
  # Width, height and one ARGB value a pixel, as the window system holds the icon.
  got=$(xprop -id "$1" -notype 32c _NET_WM_ICON 2>&1 | sed 's/^_NET_WM_ICON = //' | tr -d ' ' |
    tr ',' '\n' | md5sum)
  expected=$({
    identify -format '%w\n%h\n' "$3"
    convert "$3" -depth 8 rgba:- | od -An -v -tu1 |
      awk '{ for (i = 1; i <= NF; i++) { b[n++] = $i; if (n == 4) {
               printf "%.0f\n", b[3] * 16777216 + b[0] * 65536 + b[1] * 256 + b[2]; n = 0 } } }'
  } | md5sum)
  [ "$got" = "$expected" ] || echo "the window's icon is not the picture of $3"
}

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

# differing A B REGION [FUZZ]: pixels of REGION that differ between two 640x350 pictures by
# more than FUZZ (10% unless given; 0 counts every difference).
differing() {
  convert "$1" -crop "$3" +repage "$scratch/crop-a.png" &&
    convert "$2" -crop "$3" +repage "$scratch/crop-b.png" &&
    compare -metric AE -fuzz "${4:-10%}" "$scratch/crop-a.png" "$scratch/crop-b.png" null: 2>&1 |
    sed 's/ .*//'
}

# settled_grab FILE: grab until two grabs a moment apart are the same picture, so that a
# drawing under way has ended (20 s at most; fails when the picture keeps changing).
settled_grab() {
  local deadline=$((SECONDS + 20))
  grab "$1" || return 1
  while [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.3
    grab "$scratch/settling.png" || continue
    [ "$(differing "$1" "$scratch/settling.png" 640x350+0+0 0)" = 0 ] && return 0
    mv "$scratch/settling.png" "$1"
  done
  return 1
}

# count PICTURE REGION RRGGBB: pixels of that colour in REGION.
count() {
  convert "$1" -crop "$2" +repage -fuzz 10% -fill black +opaque "#$3" -fill white -opaque "#$3" \
    -format '%[fx:round(mean*w*h)]' info:
}

# press KEYS: type the keys (xdotool names) into the window.
press() {
  xdotool windowfocus --sync "$window" >/dev/null 2>&1 || window_fail "cannot focus the window"
  # shellcheck disable=SC2086
  xdotool key --delay 150 $1
}

# await_screen NAME REGION: poll the display until REGION matches ref-NAME.png (a few pixels
# may differ where the window's filtering blends edges); 40 s at most. The last grab is kept as
# window-NAME.png.
await_screen() {
  local name=$1 region=$2 shot="$scratch/window-$1.png" diff=
  local area=$(($(cut -dx -f1 <<<"$region") * $(cut -dx -f2 <<<"$region" | cut -d+ -f1)))
  local allowed=$((area / 200 + 2)) deadline=$((SECONDS + 40))
  while [ "$SECONDS" -lt "$deadline" ]; do
    kill -0 "$program_pid" 2>/dev/null || window_fail "the program ended before the $name screen"
    if grab "$shot"; then
      diff=$(differing "$shot" "$scratch/ref-$name.png" "$region")
      [[ "$diff" =~ ^[0-9]+$ ]] && [ "$diff" -le "$allowed" ] && return 0
    fi
    sleep 0.2
  done
  window_fail "the $name screen did not appear in 40 s ($diff of $area pixels differ from the reference)"
}

# await_exit SECONDS: wait for the program to end; exit_code is its code, or empty when it
# still runs after SECONDS.
await_exit() {
  local _
  exit_code=
  for _ in $(seq 1 $(($1 * 10))); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
      wait "$program_pid"
      exit_code=$?
      program_pid=
      return
    fi
    sleep 0.1
  done
}

# stop_program: end the program. The window turns a TERM into a close request, which a
# program stuck without its display may never read: after five seconds it is killed.
stop_program() {
  if [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null; then
    local _
    for _ in $(seq 1 50); do
      kill -0 "$program_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
  fi
  program_pid=
}

# window_cleanup STATUS: stop the program and the display; the scratch folder goes when
# STATUS is 0 and stays for a look otherwise.
window_cleanup() {
  stop_program
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  if [ "$1" -eq 0 ]; then
    rm -rf "$scratch"
  else
    echo "screenshots and logs kept in $scratch"
  fi
}
