#!/usr/bin/env bash
# Runs each fuzz target built in BUILD_DIR for SECONDS, from the seeds in fuzz/corpus plus what
# earlier runs found (kept in BUILD_DIR/fuzz-corpus, out of the tree). An input that crashes a
# target is kept as a file in fuzz/crashes/<target>/, where the replay test finds it.
# Usage: run-fuzzers.sh BUILD_DIR SECONDS [TARGET...]
set -uo pipefail

build_dir=$1
seconds=$2
shift 2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
if [[ $# -gt 0 ]]; then
  targets=("$@")
else
  targets=()
  # Only the programs: AUTOMOC's fuzz_*_autogen folders match the pattern too.
  for program in "$build_dir"/fuzz/fuzz_*; do
    [[ -f "$program" && -x "$program" ]] && targets+=("${program##*/fuzz_}")
  done
fi

failed=()
for name in "${targets[@]}"; do
  work="$build_dir/fuzz-corpus/$name"
  crashes="$source_dir/fuzz/crashes/$name"
  mkdir -p "$work" "$crashes"
  # A legal 25-megapixel picture takes tens of seconds to decode under the sanitizers on a busy
  # machine (0.5 s in the release build); a real hang still stops the run.
  options=(-max_total_time="$seconds" -timeout=120 -rss_limit_mb=3072 -print_final_stats=1
           -artifact_prefix="$crashes/")
  [[ -f "$source_dir/fuzz/dict/$name.dict" ]] && options+=(-dict="$source_dir/fuzz/dict/$name.dict")
  echo "== $name ($seconds s)"
  if ! "$build_dir/fuzz/fuzz_$name" "${options[@]}" "$work" "$source_dir/fuzz/corpus/$name" \
       > "$build_dir/fuzz-$name.log" 2>&1; then
    failed+=("$name")
  fi
  grep -E "^stat::(number_of_executed_units|new_units_added)|cov: " "$build_dir/fuzz-$name.log" | tail -3
  # A slow input is no failure (on a shared machine every input is slow now and then); a hang
  # still stops the run at the timeout and is kept.
  rm -f "$crashes"/slow-unit-*
  rmdir --ignore-fail-on-non-empty "$crashes"
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz: ${failed[*]} stopped on an input; see $build_dir/fuzz-<target>.log and fuzz/crashes/" >&2
  exit 1
fi
