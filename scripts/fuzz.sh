#!/usr/bin/env bash
# Build the fuzz build (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and
# run every fuzz target for a bounded time on corpora seeded from data/. A crash, a hang, a
# leak or a sanitizer report in any target makes the exit code non-zero. One line per
# target, then "fuzz: N passed, N failed".
#
#   FUZZ_SECONDS    time per target (default 60)
#   FUZZ_JOBS       targets run at once (default: the number of processors)
#   FUZZ_TARGETS    the targets to run, blank-separated (default: all of them)
#   FUZZ_BUILD_DIR  the build folder (default build-fuzz/ in the repository, ignored by git)
#   FUZZ_WORK       corpora, logs and crash inputs (default FUZZ_BUILD_DIR/work); the corpora
#                   grow there from one run to the next, the source tree is never written
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
# The targets are the fuzz/fuzz_NAME.cpp files, as in fuzz/CMakeLists.txt.
all_targets=()
for source in "$root"/fuzz/fuzz_*.cpp; do
  name=${source##*/fuzz_}
  all_targets+=("${name%.cpp}")
done
read -r -a targets <<<"${FUZZ_TARGETS:-${all_targets[*]}}"

if ! command -v clang++ >/dev/null || ! command -v clang >/dev/null; then
  echo "fuzz: clang and clang++ are needed for the fuzz build" >&2
  echo "fuzz: 0 passed, ${#targets[@]} failed"
  exit 1
fi

echo "== fuzz build in $build"
mkdir -p "$build"
build=$(cd "$build" && pwd)
work=${FUZZ_WORK:-$build/work}
mkdir -p "$work"
# The targets change into a scratch directory of their own before they read their corpus,
# so every path handed to them is absolute.
work=$(cd "$work" && pwd)

# build_failed MESSAGE: every target counts as failed.
build_failed() {
  echo "fuzz: $1" >&2
  echo "fuzz: 0 passed, ${#targets[@]} failed"
  exit 1
}
if ! cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DKINELAB_FUZZ=ON \
  -DKINELAB_TESTS=OFF -DKINELAB_BENCHMARKS=OFF -DKINELAB_WARNINGS_AS_ERRORS=ON \
  -DKINELAB_ASSERTIONS=ON >"$build/configure.log" 2>&1; then
  cat "$build/configure.log" >&2
  build_failed "configuring failed"
fi
# The build runs instrumented tools (the resource generator), whose leaks are not our finding.
if ! ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" --target kl_fuzz_all -j "$jobs"; then
  build_failed "the build failed"
fi

# ---- seed corpora ------------------------------------------------------------------

seeds="$work/seeds"
rm -rf "$seeds"
for target in "${all_targets[@]}"; do mkdir -p "$seeds/$target" "$work/corpus/$target"; done

# seed TARGET NAME FORMAT [ARGS...]: one seed written with printf.
seed() {
  local target=$1 name=$2
  shift 2
  [ -d "$seeds/$target" ] || build_failed "seeds for a fuzz target that does not exist: $target"
  # shellcheck disable=SC2059
  printf "$@" >"$seeds/$target/$name"
}

for f in "$root"/data/*.dwg; do
  cp "$f" "$seeds/read_solid/"
  cp "$f" "$seeds/archive_text/"
done
for f in "$root"/data/*.fct; do
  cp "$f" "$seeds/read_motion/"
  cp "$f" "$seeds/archive_text/"
done
for f in "$root"/data/*.doc; do cp "$f" "$seeds/help_document/"; done

# The graphics files take: the file, then a byte for the text size and last a byte for which
# of the five files it is, in the order of kGraphicsFileNames in platform/fonts.h (0 the
# driver, 1 to 4 the fonts in their numbers' order).
file_number=0
for name in $(sed -n '/kGraphicsFileNames = {/,/}/p' "$root/platform/fonts.h" |
  grep -o '"[^"]*"' | tr -d '"'); do
  { cat "$build/resources/$name"; printf '\003%b' "\\0$(printf '%03o' "$file_number")"; } \
    >"$seeds/graphics_files/$name"
  file_number=$((file_number + 1))
done

# Numbers at the ends of what a double holds, which the mutations seldom reach by chance.
seed read_motion extremes 'Barx\r\nAt+B\r\n1.7976931348623157E+308\r\n-4.9E-324\r\nBary\r\nAt^2+Bt+C\r\n1e-310\r\n2.2250738585072014E-308\r\n-1.797693134862315E+308\r\n'
seed read_solid extremes '2\r\n1.7976931348623157E+308 0 0\r\n-4.9E-324 1e-310 -1.797693134862315E+308\r\n1\r\nvertice\r\n1.7976931348623157E+308 0 0\r\nlegami_\r\n1\r\n-4.9E-324 1e-310 -1.797693134862315E+308\r\n'

# The session counter takes: the settings text, "\" and one more byte, the counter text, and
# last a byte that says which of the two files exist (1 settings, 2 counter).
heading='File di controllo della finestra di memoria libera'
seed session_counter shipped '%s\\x%s\003' "$(cat "$root/data/cmem.uty")" '41'
seed session_counter on '%s\r\nMem-On\r\nNum-On\r\n\\x  17  \r\n\003' "$heading"
seed session_counter last '%s\nMem-Off\nNum-On\\x2147483647\003' "$heading"
seed session_counter none 'x\\x\000'
seed session_counter bad 'Mem-On\r\nNum-On\\x-12abc\003'

# The graphics path search takes: the path file, "\" and one more byte, the typed answer,
# and last a byte whose low bit says whether cfont.uty exists.
pathHeading='File di controllo del path dei fonts'
seed graphics_path found '%s\r\nGrafica\r\n\\x\001' "$pathHeading"
seed graphics_path lower '%s\ngrafica\n\\x\001' "$pathHeading"
seed graphics_path onlydriver '%s\r\nsolodriver\r\n\\xC:\\KINELAB\r\001' "$pathHeading"
seed graphics_path wrongheading 'File di controllo\r\nGrafica\r\n\\xGrafica\r\001'
seed graphics_path typed '\\xgra\010\010\010Grafica\r\000'

# A dollar sign starts a hexadecimal number as typed.
# shellcheck disable=SC2016
for text in '1.5' '-2.50000000000000E+0003' ' 0.00000000000000E+0000' '+.5e-3' '1e-400' \
  '1.8e308' '1.7976931348623157E+308' '$7FFF' '$-1' '32768' '-32769' '  -12' '5.' '1e' \
  '1 2 3' '1  2   3' ' 1 2 3' '1.5e2 -3 .25 9' '-1.5E+0001 2.5E-0001 3'; do
  printf '%s' "$text" >"$seeds/parse_numbers/$(printf '%s' "$text" | md5sum | cut -c1-12)"
done

# The console reader takes: the kinds of the reads (low bit set: a real), the typed keys,
# and last the number of kind bytes.
# shellcheck disable=SC2016 # $1F is a hexadecimal number as typed
seed console_numbers mixed '\001\000\001\00112 3.5\r-7 $1F\r2e3\r\004'
seed console_numbers edited '\001\0011.25\010\0106 \000\110x\r\t 8\r\002'
seed console_numbers long '%s\r4\r\000' "$(printf '9%.0s' {1..140})"

# archive_text takes: the reads (one byte each), the text, and last the number of reads.
seed archive_text reads '\001\001\001\000\002\004\003\0043\r\n 1.0E+0000  2 x\r\nvertice\r\n\010'
seed archive_text extremes '\001\001\001\001\0011.7976931348623157E+308 4.9E-324\r\n1e-400 -1.797693134862315E+308 2.2250738585072014E-308\r\n\005'

# ---- runs --------------------------------------------------------------------------

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# run_target TARGET: fuzz one target; its verdict goes to work/fuzz_TARGET.result.
run_target() {
  local target=$1
  local binary="$build/fuzz/fuzz_$target"
  local corpus="$work/corpus/$target"
  local artifacts="$work/artifacts/$target"
  local log="$work/fuzz_$target.log"
  local result="$work/fuzz_$target.result"
  # The target's scratch directory goes under the work folder too, so that a run that
  # stops on a finding leaves nothing behind elsewhere.
  local scratch="$work/tmp/$target"
  rm -rf "$artifacts" "$scratch"
  mkdir -p "$artifacts" "$scratch"
  if [ ! -x "$binary" ]; then
    echo "fuzz_$target: FAILED (not built)" >"$result"
    return
  fi
  # New inputs go to the corpus of the work folder; the seeds are only read. Standard output
  # is closed: the console mirror of the program would flood the log. The outer timeout is a
  # last resort for a run that libFuzzer itself cannot stop.
  TMPDIR="$scratch" timeout -k 10 $((seconds + 120)) "$binary" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -detect_leaks=1 -close_fd_mask=1 -artifact_prefix="$artifacts/" \
    "$corpus" "$seeds/$target" >"$log" 2>&1
  local code=$?
  local runs entries
  runs=$(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#')
  entries=$(find "$corpus" -type f | wc -l)
  local found
  found=$(find "$artifacts" -type f | head -n 1)
  if [ "$code" -ne 0 ] || [ -n "$found" ] ||
    grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|fuzz check failed' "$log"; then
    local finding artifact
    finding=$(grep -m1 -E 'ERROR: |runtime error:|fuzz check failed' "$log")
    artifact=$(grep -m1 -oE 'Test unit written to [^ ]+' "$log" | sed 's/Test unit written to //')
    [ "$code" -eq 124 ] && finding="no end within $((seconds + 120)) s"
    echo "fuzz_$target: FAILED after ${runs:-0} runs: ${finding:-exit code $code} (input: ${artifact:-${found:-none}}, log: $log)" >"$result"
  else
    echo "fuzz_$target: ok (${runs:-0} runs in ${seconds} s, corpus of $entries inputs)" >"$result"
  fi
}

echo "== fuzzing ${#targets[@]} targets for $seconds s each, $jobs at a time"
running=0
for target in "${targets[@]}"; do
  rm -f "$work/fuzz_$target.result"
  run_target "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

passed=0
failed=0
for target in "${targets[@]}"; do
  result="$work/fuzz_$target.result"
  if [ -f "$result" ]; then
    cat "$result"
  else
    echo "fuzz_$target: FAILED (no verdict)"
  fi
  if [ -f "$result" ] && grep -q "^fuzz_$target: ok " "$result"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
