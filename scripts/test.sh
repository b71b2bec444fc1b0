#!/usr/bin/env bash
# Check that the C++ sources are formatted (clang-format, one entry) and that the scripts give
# no finding to shellcheck (one entry), then build and run every test twice: a normal build
# (build-test/) and one with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/,
# without the benchmarks), both with warnings as errors and assertions on; then build the web
# version (build-web/, scripts/web.sh) and run key scripts through kinelab-run and the browser
# runner, comparing their logs and pictures (tests/web/); then fuzz the readers for a bounded
# time (build-fuzz/, scripts/fuzz.sh; one entry per fuzz target, KINELAB_FUZZ_SECONDS each, 60
# by default).
# Ends with the line "N passed, N failed" over all of them, and a non-zero exit code when
# a build, a test or a fuzz target failed.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"

if ! kinelab_ensure_packages "${KINELAB_PACKAGES[@]}" "${KINELAB_TEST_PACKAGES[@]}" \
  "${KINELAB_DEB_PACKAGES[@]}" "${KINELAB_WEB_PACKAGES[@]}" "${KINELAB_WEB_TEST_PACKAGES[@]}" ||
  ! kinelab_ensure_puppeteer; then
  echo "kinelab: could not install the packages the tests need" >&2
  exit 1
fi

jobs=$(nproc 2>/dev/null || echo 2)
total_passed=0
total_failed=0
status=0

# add_counts NAME PASSED FAILED EXIT_CODE: report one part of the run and add it to the
# totals. A part whose exit code says it failed counts one failure at least (ctest also fails
# when a test program could not even be listed).
add_counts() {
  local name=$1 passed=$2 failed=$3 code=$4
  if [ "$code" -ne 0 ]; then
    status=1
    if [ "$failed" -eq 0 ]; then failed=1; fi
  fi
  echo "== $name: $passed passed, $failed failed"
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
}

# add_summary NAME LOG EXIT_CODE: add the figures of a part whose LOG ends with the line
# "NAME: N passed, N failed"; a part without that line failed.
add_summary() {
  local name=$1 log=$2 code=$3 summary passed=0 failed=1
  summary=$(grep -E "^$name: [0-9]+ passed, [0-9]+ failed\$" "$log" | tail -n 1)
  if [ -n "$summary" ]; then
    passed=$(sed -E 's/^[^:]*: ([0-9]+) passed.*/\1/' <<<"$summary")
    failed=$(sed -E 's/.* ([0-9]+) failed$/\1/' <<<"$summary")
  fi
  add_counts "$name" "$passed" "$failed" "$code"
}

# run_build NAME FOLDER CMAKE_OPTIONS...: configure, build (going on past errors so that
# every test that can be built runs) and run the tests of one build.
run_build() {
  local name=$1 folder=$2
  shift 2
  echo "== $name build in $folder"
  if ! cmake -S "$root" -B "$folder" -G Ninja "$@"; then
    echo "== $name: configuring failed"
    add_counts "$name" 0 1 1
    return
  fi
  local build_status=0
  if ! cmake --build "$folder" -- -k 0; then
    echo "== $name: the build failed; running the tests that were built"
    build_status=1
    # A program that depends on what failed is still there from the last build and would
    # pass on old code: remove every program and build again, so that only what builds now
    # runs, and the tests of the rest count as failed.
    local programs
    mapfile -t programs < <(ninja -C "$folder" -t targets all |
      sed -nE 's/^([^:]+): CXX_EXECUTABLE_LINKER__.*/\1/p' | grep -v '_tests\.cmake$')
    (cd "$folder" && rm -f -- "${programs[@]}")
    cmake --build "$folder" -- -k 0 >"$folder/rebuild.log" 2>&1
  fi
  local log="$folder/ctest.log"
  ctest --test-dir "$folder" --output-on-failure -j"$jobs" 2>&1 | tee "$log"
  local ctest_status=${PIPESTATUS[0]}
  local summary passed=0 failed=0
  summary=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$summary" ]; then
    local count
    failed=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$summary")
    count=$(sed -E 's/.*failed out of ([0-9]+).*/\1/' <<<"$summary")
    passed=$((count - failed))
  elif grep -q 'No tests were found' "$log"; then
    echo "== $name: no tests found"
    status=1
  fi
  add_counts "$name" "$passed" "$failed" $((ctest_status | build_status))
}

# The tree's one style: every C++ source and header as clang-format writes it (.clang-format).
# Counts once; the files it would change are named.
check_format() {
  echo "== format check"
  if ! command -v clang-format >/dev/null; then
    echo "== format: clang-format is not installed"
    add_counts format 0 1 1
    return
  fi
  local files=() file listed=()
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' listed < <(git -C "$root" ls-files -z --cached --others --exclude-standard \
      -- '*.cpp' '*.h')
  else
    mapfile -d '' listed < <(cd "$root" && find . -path './build*' -prune -o -type f \
      \( -name '*.cpp' -o -name '*.h' \) -print0)
  fi
  for file in "${listed[@]}"; do
    [ -f "$root/$file" ] && files+=("$file")
  done
  local report code
  report=$(cd "$root" && clang-format --dry-run --Werror "${files[@]}" 2>&1)
  code=$?
  if [ "$code" -ne 0 ]; then
    grep -oE '^[^ :]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u |
      sed 's/^/== format: not in the tree'"'"'s style (clang-format -i puts it right): /'
    add_counts format 0 1 "$code"
  else
    echo "== format: ${#files[@]} files in the tree's style"
    add_counts format 1 0 0
  fi
}

# Every shell script of the tree (a file whose first line runs bash or sh) as the shellcheck
# of Debian sees it, following the files the scripts source. Counts once; the findings are
# shown.
check_shellcheck() {
  echo "== shellcheck"
  if ! command -v shellcheck >/dev/null; then
    echo "== shellcheck: shellcheck is not installed"
    add_counts shellcheck 0 1 1
    return
  fi
  local listed=() scripts=() file first
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' listed < <(git -C "$root" ls-files -z --cached --others --exclude-standard)
  else
    mapfile -d '' listed < <(cd "$root" && find . -path './build*' -prune -o -type f -print0)
  fi
  for file in "${listed[@]}"; do
    [ -f "$root/$file" ] || continue
    first=$(head -n 1 "$root/$file" 2>/dev/null | tr -d '\0')
    [[ "$first" =~ ^\#!.*(/|env\ )(ba)?sh([[:space:]]|$) ]] && scripts+=("$file")
  done
  local report code
  report=$(cd "$root" && shellcheck -x "${scripts[@]}" 2>&1)
  code=$?
  if [ "$code" -ne 0 ]; then
    echo "$report"
    add_counts shellcheck 0 1 "$code"
  else
    echo "== shellcheck: ${#scripts[@]} scripts without a finding"
    add_counts shellcheck 1 0 0
  fi
}

check_format
check_shellcheck
# Warnings stop these builds, and assertions stay on in their optimised build type.
strict=(-DKINELAB_WARNINGS_AS_ERRORS=ON -DKINELAB_ASSERTIONS=ON)
# The normal build installs its data under share/games, as a games package does, so that the
# install tests check a layout other than the default one; the sanitized build keeps it.
run_build normal "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${strict[@]}" \
  -DCMAKE_INSTALL_DATADIR=share/games
# Leaks are errors too; halt_on_error keeps a failing test's report short.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
run_build sanitized "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKINELAB_SANITIZE=ON \
  -DKINELAB_BENCHMARKS=OFF "${strict[@]}"

# The web version: the site built as a user builds it, then the same key scripts through both
# runners (the normal build's kinelab-run against the page in headless Chromium).
echo "== web build and browser runs in $root/build-web"
mkdir -p "$root/build-web"
web_log="$root/build-web/web-test.log"
{
  if KINELAB_WEB_STRICT=1 KINELAB_WEB_JOBS=$jobs bash "$root/scripts/web.sh" --build-only; then
    bash "$root/tests/web/web_test.sh" "$root/build-test" "$root/build-web/site"
  else
    echo "== web: the build failed"
    false
  fi
} 2>&1 | tee "$web_log"
add_summary web "$web_log" "${PIPESTATUS[0]}"

# The fuzz targets, run side by side; each counts once, and a crash, hang, leak or sanitizer
# report in any of them fails the run.
echo "== fuzz build and runs in $root/build-fuzz"
mkdir -p "$root/build-fuzz"
fuzz_log="$root/build-fuzz/fuzz-run.log"
FUZZ_SECONDS=${KINELAB_FUZZ_SECONDS:-60} FUZZ_BUILD_DIR="$root/build-fuzz" \
  bash "$root/scripts/fuzz.sh" 2>&1 | tee "$fuzz_log"
add_summary fuzz "$fuzz_log" "${PIPESTATUS[0]}"

echo "$total_passed passed, $total_failed failed"
exit "$status"
