#!/usr/bin/env bash
# The cost of recording a GIF beside PIL's encoder of the same frames: the recorder's benchmark
# (ten seconds of tour case 3's rolling cones, bench/recorder_bench.cpp) with its processor
# time a frame and the GIF's size, then PIL writing the frames of that very GIF.
#
#   scripts/gif-bench.sh [BUILD]
#
# BUILD is a build folder with the benchmarks (default build-test, as the test command makes
# it); PIL is Debian's python3-pil.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-test}
bench=$build/bench/kinelab-bench
if [ ! -x "$bench" ]; then
  echo "gif-bench: no $bench (build the benchmarks first)" >&2
  exit 2
fi
# The interpreter that has PIL: the system's, whatever an environment puts first.
python=""
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c 'import PIL' 2>/dev/null; then
    python=$candidate
    break
  fi
done
if [ -z "$python" ]; then
  echo "gif-bench: no python3 with PIL (apt-get install python3-pil)" >&2
  exit 2
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kinelab-gif-bench-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
KINELAB_BENCH_GIF=$scratch/kinelab.gif "$bench" --benchmark_filter=BM_RecordRollingCones \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
echo "kinelab's GIF: $(stat -c %s "$scratch/kinelab.gif") bytes"
"$python" "$root/bench/pil_gif.py" "$scratch/kinelab.gif" "$scratch/pil.gif"
