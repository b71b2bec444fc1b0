#!/usr/bin/env bash
# What the real window costs: the installed kinelab on a virtual display of its own
# (1280x1024x24, no GPU: the OpenGL renderers run on the software rasteriser), driven through
# a fixed session by typed keys, with the CPU time the process uses per second of wall time
# measured on each screen, for each renderer; beside it the same figure for a minimal SDL
# program that shows a new 640x350 picture every 30 ms (kinelab-window-peer), through each
# renderer as a texture and, once, enlarged into the window surface as kinelab does without a
# graphics processor.
#
#   scripts/window-bench.sh [--seconds S] [--animation-seconds S] [--renderers "LIST"] BUILD_DIR
#
#   --seconds S            how long each screen is measured (default 20)
#   --animation-seconds S  how long the tour animation is measured (default 60)
#   --renderers "LIST"     auto (the program's own choice) and SDL render drivers by name,
#                          NAME+gpu or NAME+cpu for a renderer made to scale on the renderer
#                          or on the processor (KINELAB_SCALING); default
#                          "auto opengl opengles2 software"
#
# The screens: the main menu, the tour's "Solido utilizzato" preview (which waits for a key),
# the plan animation of tour case 2, the fixed axode and the fixed polhode, each measured from
# a second after it appears; then, in a second cycle, the axonometric animation of tour case 3
# with the rolling picture (R) from its start: 10 s at t = 10 to 20 s, 10 s without it at
# t = 21 to 31 s and 10 s with it at t = 60 to 70 s and at t = 200 to 210 s, to show whether
# its cost grows with the rulings swept. The renderers' yardstick runs once as it is and once
# with Mesa's software rasteriser on one thread (LP_NUM_THREADS=1), as kinelab runs it. Over
# each animation the time label is read off the window five times at the start and five times
# at the end, and the mean label against the mean wall time of the reads at each end gives how
# far the label kept to the wall clock (a single read is off by up to the label's 0.1 s). The
# figures are CPU seconds per second (utime + stime of the process over the interval); the X
# server's own time is given beside them in parentheses, since the window's pictures are
# copied there. Build with -DCMAKE_BUILD_TYPE=Release for figures worth recording.
set -uo pipefail

seconds=20
animation_seconds=60
renderers="auto opengl opengles2 software"
while [ $# -gt 1 ]; do
  case "$1" in
    --seconds) seconds=$2 ;;
    --animation-seconds) animation_seconds=$2 ;;
    --renderers) renderers=$2 ;;
    *)
      echo "window-bench: unknown option '$1'" >&2
      exit 2
      ;;
  esac
  shift 2
done
build=$(cd "${1:?usage: window-bench.sh [options] BUILD_DIR}" && pwd) || exit 1
peer="$build/bench/kinelab-window-peer"
[ -x "$peer" ] || { echo "window-bench: $peer is not built" >&2; exit 1; }

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=tests/e2e/window_support.sh
source "$root/tests/e2e/window_support.sh"
missing=$(window_tools_missing)
[ -z "$missing" ] || { echo "window-bench: $missing is not installed" >&2; exit 1; }

scratch=$(mktemp -d /tmp/kinelab-window-bench-XXXXXX)
status=1
trap 'window_cleanup $status' EXIT

# The window test's tour session (tour_session_stages in window_support.sh) up to the end
# question, answered "n" for a second cycle that goes on to the axonometric animation of tour
# case 3, where the rolling picture (R) is measured.
stages=("${tour_session_stages[@]:0:13}"
  "menu3|n|640x350+0+0"
  "tourmenu3|Down Down Return|640x350+0+0"
  "solid3|3|640x350+0+0"
  "motion3|Return|640x350+0+0"
  "plan3|Return|200x14+0+88"
  "axonometric3|Escape|200x14+0+88")
# The screens measured, with their names in the report.
declare -A measured=([menu]="main menu" [solid]="\"press a key\" preview"
  [plan]="tour animation" [fixed_axode]="axodes" [fixed_polhode]="polhodes"
  [rolling_off]="case 3 axonometric, plain (t = 21 to 31 s)"
  [rolling_10]="case 3 axonometric, rolling picture, t = 10 to 20 s"
  [rolling_60]="case 3 axonometric, rolling picture, t = 60 to 70 s"
  [rolling_200]="case 3 axonometric, rolling picture, t = 200 to 210 s")
order=(menu solid plan fixed_axode fixed_polhode rolling_off rolling_10 rolling_60 rolling_200)

install_program "$build"
stage_script "${stages[@]}" >"$scratch/reference.script"
reference_run reference.script

# --- Reading the animation's time label "[t=12.3 s]" off a 640x350 picture: the label is in
# the 8x8 font, centred on x=50 with its cells from y=42; its digits are matched against those
# of the tour menu (rows 1 to 10 show "1)" to "9)" and "0)" at x=141).
# cell_bits PICTURE X Y: the 8x8 cell as 64 characters, 1 where the pixel is bright.
cell_bits() {
  convert "$1" -crop "8x8+$2+$3" +repage -colorspace gray -threshold 40% -negate \
    -compress none pbm:- | tail -n +3 | tr -d ' \n'
}
# lit BITS: how many pixels of a cell are bright.
lit() {
  tr -cd 1 <<<"$1" | wc -c
}
declare -A digit_bits
for d in 1 2 3 4 5 6 7 8 9 0; do
  row=$((d == 0 ? 10 : d))
  digit_bits[$d]=$(cell_bits "$scratch/ref-tourmenu.png" 141 $((73 + 15 * (row - 1))))
done
# nearest_digit BITS: the digit whose cell differs from BITS in the fewest pixels.
nearest_digit() {
  local best='' best_distance=65 d i distance
  for d in "${!digit_bits[@]}"; do
    distance=0
    for ((i = 0; i < 64; i++)); do
      [ "${1:i:1}" = "${digit_bits[$d]:i:1}" ] || distance=$((distance + 1))
    done
    if [ "$distance" -lt "$best_distance" ]; then
      best=$d
      best_distance=$distance
    fi
  done
  echo "$best"
}
# read_label PICTURE: the label's number. With n digits before the point the label has n + 8
# cells: "[t=", the digits, the point, one digit, " s]"; the n that puts the point where a
# point is and a blank after the last digit is the one.
read_label() {
  local n x0 k text
  for ((n = 1; n <= 5; n++)); do
    x0=$((50 - 4 * (n + 8)))
    [ "$(lit "$(cell_bits "$1" $((x0 + 8 * (n + 3))) 42)")" -le 6 ] || continue
    [ "$(lit "$(cell_bits "$1" $((x0 + 8 * (n + 5))) 42)")" -eq 0 ] || continue
    text=
    for ((k = 3; k < n + 5; k++)); do
      if [ "$k" -eq $((n + 3)) ]; then
        text+=.
      else
        text+=$(nearest_digit "$(cell_bits "$1" $((x0 + 8 * k)) 42)")
      fi
    done
    echo "$text"
    return
  done
  echo "?"
}
label=$(read_label "$scratch/ref-plan.png")
[[ "$label" =~ ^[0-9]+\.[0-9]$ ]] || window_fail "the label of the reference reads '$label'"

# cpu_ticks PID: utime + stime of a process, in clock ticks.
cpu_ticks() {
  awk '{print $14 + $15}' "/proc/$1/stat"
}
ticks_per_second=$(getconf CLK_TCK)
# measure SECONDS: CPU seconds per second of the program and of the X server over SECONDS,
# as "PROGRAM (SERVER)".
measure() {
  local p0 x0 p1 x1 t0 t1
  p0=$(cpu_ticks "$program_pid") x0=$(cpu_ticks "$xvfb_pid") t0=$(date +%s.%N)
  sleep "$1"
  p1=$(cpu_ticks "$program_pid") x1=$(cpu_ticks "$xvfb_pid") t1=$(date +%s.%N)
  awk -v p="$((p1 - p0))" -v x="$((x1 - x0))" -v t0="$t0" -v t1="$t1" -v hz="$ticks_per_second" \
    'BEGIN { printf "%.3f (%.3f)", p / hz / (t1 - t0), x / hz / (t1 - t0) }'
}
# grab_label: the label the window shows now and the wall time of the grab, as "LABEL TIME".
grab_label() {
  local before after
  before=$(date +%s.%N)
  grab "$scratch/label.png" || window_fail "cannot read the display"
  after=$(date +%s.%N)
  echo "$(read_label "$scratch/label.png") $(awk -v a="$before" -v b="$after" 'BEGIN { printf "%.3f", (a + b) / 2 }')"
}
# read_labels: five labels read one after the other, as the mean label and the mean wall time
# of the reads, "LABEL TIME": the label changes every 0.1 s, so each read is late by up to a
# tenth, and the mean of reads that fall at different points of a tenth is nearer the truth.
read_labels() {
  local i label time all=
  for ((i = 0; i < 5; i++)); do
    read -r label time <<<"$(grab_label)"
    [[ "$label" =~ ^[0-9]+\.[0-9]$ ]] || window_fail "a time label reads '$label'"
    all+="$label $time "
  done
  awk -v all="$all" 'BEGIN { n = split(all, v, " "); for (i = 1; i < n; i += 2) { l += v[i]; t += v[i + 1] }
    printf "%.3f %.3f", l / (n / 2), t / (n / 2) }'
}

# pace_line RENDERER WHAT LABEL0 TIME0 LABEL1 TIME1: how far the time label kept to the wall
# clock between two grabs.
pace_line() {
  awk -v r="$1" -v what="$2" -v l0="$3" -v t0="$4" -v l1="$5" -v t1="$6" \
    'BEGIN { printf "%s: %s, the label went from %.2f to %.2f (mean of five reads) in %.2f s of wall time (%+.2f %%)", r, what, l0, l1, t1 - t0, ((l1 - l0) / (t1 - t0) - 1) * 100 }'
}
# await_motion_time T: sleep until the animation's time, reckoned from the label grabbed on
# arrival (label0 at time0), is T.
await_motion_time() {
  sleep "$(awk -v t="$1" -v l0="$label0" -v t0="$time0" -v now="$(date +%s.%N)" \
    'BEGIN { d = t - l0 - (now - t0); printf "%.3f", (d > 0 ? d : 0) }')"
}
# measure_rolling RENDERER: R at once on arrival, 10 s with it at t = 10 s, R again at 20 s
# and 10 s without it from 21 s, R at 31 s and 10 s with it at 60 s and at 200 s.
measure_rolling() {
  read -r label0 time0 <<<"$(read_labels)"
  press r
  await_motion_time 10
  figures[$1,rolling_10]=$(measure 10)
  press r
  await_motion_time 21
  figures[$1,rolling_off]=$(measure 10)
  press r
  await_motion_time 60
  figures[$1,rolling_60]=$(measure 10)
  await_motion_time 200
  figures[$1,rolling_200]=$(measure 10)
  read -r label1 time1 <<<"$(read_labels)"
  realtime+=("$(pace_line "$1" "case 3 with R" "$label0" "$time0" "$label1" "$time1")")
  echo "${realtime[-1]}"
  for name in rolling_off rolling_10 rolling_60 rolling_200; do
    echo "$1: ${measured[$name]} ${figures[$1,$name]}"
  done
}

start_display 1280x1024x24
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
declare -A figures
realtime=()
# The yardstick of the window surface, which takes no renderer.
for threads in default 1; do
  peer_environment=(SDL_AUDIODRIVER=dummy)
  [ "$threads" = default ] || peer_environment+=(LP_NUM_THREADS="$threads")
  start_program "${peer_environment[@]}" -- "$peer" 1120 840 surface
  await_window kinelab-window-peer
  sleep 1
  figures[surface,peer$threads]=$(measure "$seconds")
  stop_program
  echo "window surface: peer ($threads rasteriser threads) ${figures[surface,peer$threads]}"
done
for renderer in $renderers; do
  environment=(SDL_AUDIODRIVER=dummy)
  driver=${renderer%+*}
  [ "$driver" = auto ] || environment+=(SDL_RENDER_DRIVER="$driver")
  [ "$driver" = "$renderer" ] || environment+=(KINELAB_SCALING="${renderer#*+}")

  # The yardstick, in a window of the size kinelab opens on this display.
  for threads in default 1; do
    peer_environment=("${environment[@]}")
    [ "$threads" = default ] || peer_environment+=(LP_NUM_THREADS="$threads")
    start_program "${peer_environment[@]}" -- "$peer" 1120 840
    await_window kinelab-window-peer
    sleep 1
    figures[$renderer,peer$threads]=$(measure "$seconds")
    stop_program
    echo "$renderer: peer ($threads rasteriser threads) ${figures[$renderer,peer$threads]}"
  done

  start_program "${environment[@]}" -- "$prefix/bin/kinelab-launch" --no-intro
  await_window kinelab
  for stage in "${stages[@]}"; do
    IFS='|' read -r name keys region <<<"$stage"
    [ -n "$keys" ] && press "$keys"
    await_screen "$name" "$region"
    if [ "$name" = axonometric3 ]; then
      measure_rolling "$renderer"
      continue
    fi
    [ -n "${measured[$name]:-}" ] || continue
    sleep 1
    if [ "$name" = plan ]; then
      read -r label0 time0 <<<"$(read_labels)"
      figures[$renderer,$name]=$(measure "$animation_seconds")
      read -r label1 time1 <<<"$(read_labels)"
      realtime+=("$(pace_line "$renderer" "tour animation" "$label0" "$time0" "$label1" "$time1")")
      echo "${realtime[-1]}"
    else
      figures[$renderer,$name]=$(measure "$seconds")
    fi
    echo "$renderer: ${measured[$name]} ${figures[$renderer,$name]}"
  done
  stop_program
done

echo
echo "CPU seconds per second of kinelab (of the X server in parentheses), Xvfb 1280x1024x24,"
echo "window 1120x840; $seconds s per screen, $animation_seconds s of animation, 10 s per case 3 row:"
echo
header="| Screen |"
rule="|---|"
for renderer in $renderers; do
  header+=" $renderer |"
  rule+="---:|"
done
echo "$header"
echo "$rule"
for name in "${order[@]}"; do
  line="| ${measured[$name]} |"
  for renderer in $renderers; do line+=" ${figures[$renderer,$name]} |"; done
  echo "$line"
done
for threads in default 1; do
  line="| minimal SDL peer, one copy every 30 ms ($threads rasteriser threads) |"
  for renderer in $renderers; do line+=" ${figures[$renderer,peer$threads]} |"; done
  echo "$line"
done
echo
echo "The minimal SDL peer enlarging a new picture into the window surface every 30 ms (the way"
echo "kinelab presents without a graphics processor): ${figures[surface,peerdefault]}, with"
echo "LP_NUM_THREADS=1 ${figures[surface,peer1]}"
echo
printf '%s\n' "${realtime[@]}"
echo "load average (1, 5, 15 min) $load_before at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end"
status=0
