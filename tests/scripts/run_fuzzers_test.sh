#!/usr/bin/env bash
# run-fuzzers.sh over a build folder of stand-in targets: every program runs once, and the
# fuzz_*_autogen folders that AUTOMOC puts beside them are not taken for targets.
# Usage: run_fuzzers_test.sh RUN_FUZZERS_SH SCRATCH_DIR
set -euo pipefail
script=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/tree/scripts" "$scratch/tree/fuzz/corpus" "$scratch/build/fuzz"
cp "$script" "$scratch/tree/scripts/run-fuzzers.sh"
for name in alpha beta; do
  target="$scratch/build/fuzz/fuzz_$name"
  printf '#!/bin/sh\necho ran >> "%s/ran-%s"\n' "$scratch" "$name" > "$target"
  chmod +x "$target"
  mkdir "$scratch/build/fuzz/fuzz_${name}_autogen"
done

status=0
bash "$scratch/tree/scripts/run-fuzzers.sh" "$scratch/build" 1 > "$scratch/run.log" 2>&1 ||
  status=$?
fail() {
  echo "run_fuzzers_test: $1" >&2
  cat "$scratch/run.log" >&2
  exit 1
}
[[ $status -eq 0 ]] || fail "run-fuzzers.sh exited with $status"
for name in alpha beta; do
  [[ "$(cat "$scratch/ran-$name" 2>/dev/null)" == ran ]] || fail "fuzz_$name did not run once"
done
if grep -q autogen "$scratch/run.log"; then fail "an _autogen folder was taken for a target"; fi
# No crash folder is left for a target that found nothing.
[[ -z "$(ls -A "$scratch/tree/fuzz/crashes" 2>/dev/null)" ]] || fail "crash folders left behind"
rm -rf "$scratch"
