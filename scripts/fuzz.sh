#!/usr/bin/env bash
# Builds the reader fuzzers (clang, libFuzzer, AddressSanitizer + UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs each for SECONDS_PER_TARGET seconds (default 7) on its seed corpus.
# Any crash, leak or undefined behaviour fails the script; the input is kept in build-fuzz/findings/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-7}
build=${TONVELLE_FUZZ_BUILD_DIR:-$root/build-fuzz}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTONVELLE_BUILD_FUZZERS=ON -DTONVELLE_BUILD_TESTS=OFF -DTONVELLE_BUILD_BENCHMARKS=OFF \
  -DTONVELLE_BUILD_GUI=OFF >/dev/null
cmake --build "$build" --target fuzzers --parallel "$(nproc)"
mkdir -p "$build/findings"
status=0
for fuzzer in "$build"/fuzz/fuzz_*; do
  [[ -f $fuzzer && -x $fuzzer ]] || continue
  ext=${fuzzer##*/fuzz_}
  # New inputs go to a scratch corpus; the seeds in the repository stay as they are.
  work="$build/corpus/$ext"
  mkdir -p "$work"
  echo "== $ext: ${seconds} s"
  if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$ext-" "$work" "$root/fuzz/corpus/$ext" 2>"$build/$ext.log"; then
    tail -n 60 "$build/$ext.log"
    echo "FUZZ FINDING in $ext (log: $build/$ext.log)"
    status=1
  else
    grep -E '^stat::number_of_executed_units' "$build/$ext.log" || true
  fi
done
exit $status
